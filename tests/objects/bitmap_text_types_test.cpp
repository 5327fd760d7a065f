// The bitmap-text types: the Text Generator's starting request with its
// parameter string and 97-character set, the glyph sprite's two glyph sets
// (frame k is character k, drawn by a picture whose action point x is the
// character's advance), and the hidden layout state.
#include "objects/bitmap_text_types.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "graphics/image_table.h"
#include "objects/object_registry.h"
#include "runtime/active.h"
#include "runtime/ini.h"
#include "tools/picture_set.h"

namespace {

// Creates the type at the origin and takes ownership. The dynamic_cast yields null when the
// created object is not an Active, which callers then assert against.
std::unique_ptr<Active> make_active(int id) {
    return std::unique_ptr<Active>(
        dynamic_cast<Active*>(object_registry().create(id, 0, 0).object));
}

// Scans the type's animation records for the first one matching both animation and direction. On a
// miss it adds a non-fatal failure and returns a static empty record, so the calling test keeps
// running.
const AnimationRecord& record_of(int id, int animation, int direction) {
    for (const AnimationRecord& r : object_registry().find(id)->active.animations) {
        if (r.animation == animation && r.direction == direction) {
            return r;
        }
    }
    ADD_FAILURE() << "no record " << animation << " " << direction << " in type " << id;
    static const AnimationRecord none{};
    return none;
}

// This prefix is 81 characters long, and the character set follows directly after "Character
// Set=".
const std::string kMetrics =
    "Letter Spacing=1 Word Spacing=3 Line Height=17 Separator Height=30 Character Set=";

TEST(BitmapTextTypes, TheGeneratorStartsWithTheDefaultRequest) {
    const auto generator = make_active(type::TextGenerator);
    ASSERT_NE(generator, nullptr);
    EXPECT_FALSE(generator->visible);
    EXPECT_EQ(generator->get_image(), get_table_image(1393));

    const std::string parameters = generator->alterable_strings->get(text_generator::kParameters);
    // 178 is the 81-character prefix plus the 97-character set.
    EXPECT_EQ(parameters.size(), 178u);
    // The next string slot holds an identical copy of the request.
    EXPECT_EQ(generator->alterable_strings->get(text_generator::kParameters + 1), parameters);
    ASSERT_EQ(parameters.substr(0, kMetrics.size()), kMetrics);
    const std::string set = parameters.substr(kMetrics.size());
    EXPECT_EQ(set.size(), 97u);
    EXPECT_EQ(set.substr(0, 4), "!#$%");
    EXPECT_EQ(set.substr(set.size() - 5), "\xC9\xE9\"\xDA\xFA");
    // Space and backslash are left out of the set, but the backtick is in it.
    EXPECT_EQ(set.find_first_of(" \\"), std::string::npos);
    EXPECT_NE(set.find('`'), std::string::npos);

    EXPECT_EQ(generator->alterable_strings->get(text_generator::kHorizontalAlign), "Left");
    EXPECT_EQ(generator->alterable_strings->get(text_generator::kVerticalAlign), "Top");
    // Every listed string slot is empty. Of the 26 values, only the line width is nonzero.
    for (int s : {0, 3, 4, 7, 8, 9}) {
        EXPECT_EQ(generator->alterable_strings->get(unsigned(s)), "") << "string " << s;
    }
    for (int v = 0; v < 26; ++v) {
        EXPECT_EQ(generator->alterables->get(unsigned(v)),
                  v == text_generator::kLineWidth ? 176 : 0)
            << "value " << v;
    }
}

// Advance widths of the font, by character.
int advance_of(unsigned char c) {
    // Groups characters by advance width. The loop returns the first width whose string holds c.
    // It returns -1 for an unlisted character, which then fails the action point check.
    static const std::map<int, std::string> widths = {
        {1, "'|"},
        {2, ",./:;ijl"},
        {3, "!()-I[]`frt"},
        {4, "?Jacegsx\xE9\""},
        {5, "#$*0123456789S^_bdhknoquvz{}~"},
        {6, "+<=>EFLPpy\xC9\xFA"},
        {7, "BCRTVYZ"},
        {8, "&ADGHKNOQUXmw\xDA"},
        {9, "%"},
        {10, "@W"},
        {11, "M"},
    };
    for (const auto& [width, characters] : widths) {
        if (characters.find(static_cast<char>(c)) != std::string::npos) {
            return width;
        }
    }
    return -1;
}

TEST(BitmapTextTypes, GlyphFramesFollowTheCharacterSetWithTheirAdvances) {
    const auto generator = make_active(type::TextGenerator);
    const std::string set =
        generator->alterable_strings->get(text_generator::kParameters).substr(kMetrics.size());
    const std::vector<picture_set::Spec> specs = picture_set::resolve_specs();
    const AnimationRecord& set0 = record_of(type::TextBlitter, 12, 0);
    const AnimationRecord& set1 = record_of(type::TextBlitter, 13, 0);
    for (const AnimationRecord* glyphs : {&set0, &set1}) {
        // 98 frames are the blank at frame 0 plus one frame for each of the 97 characters.
        ASSERT_EQ(glyphs->frames.size(), 98);
        EXPECT_EQ(glyphs->speed, 0);
        EXPECT_FALSE(glyphs->loop);
        // Frame 0: the shared blank for a character outside the set.
        EXPECT_EQ(glyphs->frames.picture(0), 2421);
        for (int k = 0; k <= 97; ++k) {
            // The frame's picture number indexes the resolved spec table, and its rule gives the
            // hot spot and action point.
            const picture_set::Rule& row = specs[size_t(glyphs->frames.picture(k))].rule;
            // Frame k shows set[k - 1], so frame 1 shows '!' and expects advance 3. The blank
            // frame 0 expects 4.
            const int advance = k == 0 ? 4 : advance_of(static_cast<unsigned char>(set[k - 1]));
            EXPECT_EQ(row.hot_x, 0) << "frame " << k;
            EXPECT_EQ(row.hot_y, 0) << "frame " << k;
            EXPECT_EQ(row.action_x, advance) << "frame " << k << " '" << set[k - 1] << "'";
            EXPECT_EQ(row.action_y, 0) << "frame " << k;
            if (k > 0) {
                // The picture's glyph character must match the set entry at the same offset.
                EXPECT_EQ(specs[size_t(glyphs->frames.picture(k))].glyph_char,
                          static_cast<unsigned char>(set[k - 1]))
                    << "frame " << k;
            }
        }
    }
    // Apart from the shared blank, each character uses a different picture in each of the two
    // sets.
    for (int k = 1; k <= 97; ++k) {
        EXPECT_NE(set0.frames.picture(k), set1.frames.picture(k)) << "frame " << k;
    }
}

TEST(BitmapTextTypes, GlyphLayoutStateAndTextMemoryStartEmpty) {
    const auto glyph = make_active(type::TextBlitter);
    EXPECT_TRUE(glyph->visible);
    EXPECT_EQ(glyph->get_image(), get_table_image(2177));
    glyph->set_animation(13);
    // The set's last five bytes sit at indices 92 to 96, and the quote is at index 94, so it is
    // shown by frame 95.
    glyph->force_frame(95);  // the double quote
    EXPECT_EQ(glyph->get_image(),
              get_table_image(record_of(type::TextBlitter, 13, 0).frames.picture(95)));
    // Any direction still resolves to the direction-0 glyph record.
    glyph->force_direction(20);  // every direction shows the glyph
    EXPECT_EQ(glyph->get_image(),
              get_table_image(record_of(type::TextBlitter, 13, 0).frames.picture(95)));

    const auto info = make_active(type::LastTextInfo);
    EXPECT_FALSE(info->visible);
    EXPECT_EQ(info->get_image(), get_table_image(2176));

    // This type is created as an INI object rather than an Active, so it is cast and deleted by
    // hand.
    const NewObject memory = object_registry().create(type::AutoBlitter, 0, 0);
    const auto* ini = dynamic_cast<INI*>(memory.object);
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(ini->shared_key, "");
    delete memory.object;
}

}  // namespace

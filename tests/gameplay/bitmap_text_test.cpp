// Bitmap text in the "Gameplay" frame, through the gameplay harness: requests
// laid out by "Blit Text", "Blit Word" and "Blit Letter" with the exact glyph
// positions, frames and advances of the placeholder font, the parameter
// string's fall-backs, the glyph cap, and the pass at the end of every tick
// over the frame's text objects. The glyph advances are the pictures' action
// points, so the placeholder picture set is generated once for the program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/values.h"
#include "gameplay/effects/bitmap_text.h"
#include "graphics/image.h"
#include "graphics/image_table.h"
#include "objects/bitmap_text_types.h"
#include "objects/object_registry.h"
#include "objects/picture_manifest.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/ini.h"
#include "runtime/text.h"
#include "support/gameplay_harness.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"
#include "tools/picture_set.h"

namespace {

using ::testing::HasSubstr;
using Positions = std::vector<std::pair<int, int>>;

// The placeholder pictures with their table, for every test of the program.
class GlyphPictures : public testing::Environment {
public:
    // The picture set is built once and its archive and table are written into the temporary
    // folder. The image table is reset before the archive is pointed at the new file, so nothing
    // from an earlier load stays. The load's printed output is captured and kept out of the log.
    void SetUp() override {
        const picture_set::Output out = picture_set::build();
        dir_.write("Sprites.dat", std::string(out.archive.begin(), out.archive.end()));
        dir_.write("Sprites.table", out.table);
        reset_image_table();
        set_sprite_archive(dir_.at("Sprites.dat"));
        capture_stdout([] { load_image_table(); });
    }
    // Resetting here drops the loaded table before dir_ and its files go away with the
    // environment.
    void TearDown() override { reset_image_table(); }

private:
    // Owns the folder the sprite archive is read from. Keeping it in the environment makes it
    // outlive every test of the program.
    TempDir dir_;
};
// Registering during static initialisation makes SetUp run before the first test. Google Test
// takes ownership of the environment; the constant exists only to make the call.
const testing::Environment* const kPictures = testing::AddGlobalTestEnvironment(new GlyphPictures);

// Every request object made by lay_out is placed on this layer.
constexpr unsigned kRequestLayer = 7;
// Glyphs are told apart only by their owner string. Each case below therefore gives its own owner,
// keeping its glyphs separate from earlier ones in the same frame.
const std::string kOwner = "owner";

// A started visit (no tick yet): the frame with Last Text Info, on which a
// test makes requests of its own.
class Layout : public testing::Test {
protected:
    void SetUp() override { game.start(); }

    // Aggregate order is text, x, y, width, horizontal, vertical, style, owner, so {"AB CD", 5, 0,
    // 20} only narrows the line. The defaults give a 790-pixel line starting 5 pixels in.
    struct Request {
        std::string text;
        int x = 5, y = 0;
        double width = 790;
        const char* horizontal = "Left";
        const char* vertical = "Top";
        int style = 0;
        std::string owner = kOwner;
    };
    // Makes the request and lays it out; the request object (finished, queued
    // for destruction at the end of the tick).
    FrameObject& lay_out(const Request& r, const std::string& parameters = "") {
        FrameObject& request =
            *place_object(game.frame(), type::TextGenerator, r.x, r.y, kRequestLayer);
        request.alterables->set(text_generator::kStyle, r.style);
        request.alterables->set(text_generator::kLineWidth, r.width);
        request.alterable_strings->set(text_generator::kText, r.text);
        request.alterable_strings->set(text_generator::kHorizontalAlign, r.horizontal);
        request.alterable_strings->set(text_generator::kVerticalAlign, r.vertical);
        request.alterable_strings->set(text_generator::kOwner, r.owner);
        // An empty string leaves the parameter slot untouched, so the default parameter string
        // supplies the metrics. Each style reads its own slot, kParameters + style.
        if (!parameters.empty()) {
            request.alterable_strings->set(text_generator::kParameters + r.style, parameters);
        }
        // Runs "Blit Text" once, so the glyphs and Last Text Info are ready when lay_out returns.
        game.frame().loop("Blit Text", 1, &Frame5::loop_blit_text);
        return request;
    }
    // Only glyphs not already destroyed are kept, in instance order. That order is what the
    // expected positions and frames are compared against.
    std::vector<Active*> glyphs(const std::string& owner = kOwner) {
        std::vector<Active*> found;
        for (FrameObject* g : game.instances(type::TextBlitter)) {
            if (g->alterable_strings->get(text_blitter::kOwner) == owner && !g->destroyed) {
                found.push_back(static_cast<Active*>(g));
            }
        }
        return found;
    }
    Positions positions(const std::string& owner = kOwner) {
        Positions out;
        for (const Active* g : glyphs(owner)) {
            out.emplace_back(g->x, g->y);
        }
        return out;
    }
    // Reads what the latest layout wrote; after two requests in one tick, only the second's values
    // remain.
    double measured(unsigned index) { return game.values(type::LastTextInfo).get(index); }

    GameplayHarness game;
};

TEST_F(Layout, WordsLinesBreaksAndAlignment) {
    struct Case {
        const char* what;
        Request request;
        Positions expected;
        double widest, advance;
    };
    // With letter spacing 1 and word spacing 3, A at 5 advances 8, so B is at 14; B advances 7, so
    // C is at 14 + 7 + 1 + 3 = 25. " A  B" puts A at 5 + 3 = 8 and B at 8 + 8 + 1 + 3 + 3 = 23,
    // each blank adding a word spacing. Widest counts the letter spacing after the last glyph, so
    // "AB" is 8 + 1 + 7 + 1 = 17.
    const Case cases[] = {
        {"one line", {"AB CD"}, {{5, 0}, {14, 0}, {25, 0}, {33, 0}}, 37, 0},
        {"a word reaching the line's end wraps",
         {"AB CD", 5, 0, 20},
         {{5, 0}, {14, 0}, {5, 17}, {13, 17}},
         17,
         17},
        {"a word ending exactly at the line's end wraps",
         {"AB", 5, 0, 17},
         {{5, 17}, {14, 17}},
         17,
         17},
        {"a word too long for any line still moves once",
         {"ABAB AB", 5, 0, 10},
         {{5, 17}, {14, 17}, {22, 17}, {31, 17}, {5, 34}, {14, 34}},
         34,
         34},
        {"centred",
         {"AB CD", 5, 0, 790, "Center"},
         {{382, 0}, {391, 0}, {401, 0}, {409, 0}},
         37,
         0},
        {"two blanks, and a leading one", {" A  B"}, {{8, 0}, {23, 0}}, 26, 0},
        {"a line break", {"A\\B"}, {{5, 0}, {5, 17}}, 9, 17},
        {"a section break", {"A|B"}, {{5, 0}, {5, 30}}, 9, 30},
        {"every word ending in one run", {"A \\|B"}, {{5, 0}, {5, 47}}, 12, 47},
        {"middle, one line", {"AB", 5, 487, 790, "Left", "Middle"}, {{5, 487}, {14, 487}}, 17, 0},
        {"middle, two lines", {"A\\B", 5, 487, 790, "Left", "Middle"}, {{5, 478}, {5, 495}}, 9, 17},
        {"style 1 places alike",
         {"AB CD", 5, 0, 790, "Left", "Top", 1},
         {{5, 0}, {14, 0}, {25, 0}, {33, 0}},
         37,
         0},
        {"an empty text", {""}, {}, 0, 0},
    };
    // Centred "AB CD" starts at 5 + (790 − 37) / 2 = 381.5, placed at 382. A section break adds
    // the separator height 30, so "A \\|B" moves 17 + 30 = 47. The owner becomes the case's name,
    // keeping each case's glyphs apart in the shared frame.
    for (const Case& c : cases) {
        Request r = c.request;
        r.owner = c.what;
        FrameObject& request = lay_out(r);
        EXPECT_EQ(positions(c.what), c.expected) << c.what;
        EXPECT_EQ(measured(last_text_info::kWidestLine), c.widest) << c.what;
        EXPECT_EQ(measured(last_text_info::kLineAdvance), c.advance) << c.what;
        // Each layout marks its request finished and destroys it. Every glyph uses animation 12 +
        // style and carries both placed flags.
        EXPECT_EQ(request.alterables->get(text_generator::kFinished), 1) << c.what;
        EXPECT_TRUE(request.destroyed) << c.what;
        for (const Active* g : glyphs(c.what)) {
            EXPECT_EQ(g->get_animation(), 12 + r.style) << c.what;
            EXPECT_EQ(g->alterables->get(text_blitter::kWordPlaced), 1) << c.what;
            EXPECT_EQ(g->alterables->get(text_blitter::kTextFinished), 1) << c.what;
        }
    }
}

// With no parameter string the request is filled with letter spacing 1, line height 17, word
// spacing 3, separator height 30 and the 97-character glyph set.
TEST_F(Layout, TheDefaultParameterStringGivesTheMetricsAndTheCharacterSet) {
    const FrameObject& request = lay_out({"A"});
    EXPECT_EQ(request.alterables->get(text_generator::kLetterSpacing), 1);
    EXPECT_EQ(request.alterables->get(text_generator::kLineHeight), 17);
    EXPECT_EQ(request.alterables->get(text_generator::kWordSpacing), 3);
    EXPECT_EQ(request.alterables->get(text_generator::kSeparatorHeight), 30);
    EXPECT_EQ(request.alterable_strings->get(text_generator::kCharacterSet),
              std::string(picture_manifest::kGlyphCharacters));
    EXPECT_EQ(request.alterable_strings->get(text_generator::kCharacterSet).size(), 97u);
}

// Each character is followed by "A", whose place shows the first one's
// advance plus the letter spacing.
TEST_F(Layout, GlyphFramesAndAdvances) {
    struct Case {
        const char* text;
        int frame;
        int advance;
    };
    // A glyph's frame is its character's place in the set plus one. Frame 0, with an advance of 4,
    // stands for a character outside the set, as the tab and the byte \xDC show.
    const Case cases[] = {
        {"MA", 44, 11},
        {"WA", 54, 10},
        {"iA", 71, 2},
        {"1A", 16, 5},
        {"AA", 32, 8},
        {"'A", 6, 1},
        {"\"A", 95, 4},
        {"\xE9"
         "A",
         94, 4},
        {"~A", 92, 5},
        {"!A", 1, 3},
        {"\tA", 0, 4},
        {"\xDC"
         "A",
         0, 4},
    };
    for (const Case& c : cases) {
        // The text doubles as the owner, so each case finds exactly its own two glyphs.
        lay_out({c.text, 5, 0, 790, "Left", "Top", 0, c.text});
        const std::vector<Active*> made = glyphs(c.text);
        ASSERT_EQ(made.size(), 2u) << c.text;
        EXPECT_EQ(made[0]->get_frame(), c.frame) << c.text;
        EXPECT_EQ(made[0]->get_action_x() - made[0]->x, c.advance) << c.text;
        // The second glyph sits at 5 + the first glyph's advance + a letter spacing of 1; for "MA"
        // that is 5 + 11 + 1 = 17.
        EXPECT_EQ(made[1]->x, 5 + c.advance + 1) << c.text;
        EXPECT_EQ(made[1]->get_frame(), 32) << c.text;
    }
}

// "AB" centred alone starts at 5 + (790 − 17) / 2 = 391.5, placed at 392. The second request, in
// style 1, uses animation 13, and its widest line "C" is 7 + 1 = 8.
TEST_F(Layout, TwoRequestsOfOneTickAreLaidOutApart) {
    lay_out({"AB", 5, 0, 790, "Center", "Top", 0, "first"});
    lay_out({"C", 100, 200, 790, "Left", "Top", 1, "second"});
    EXPECT_EQ(positions("first"), (Positions{{392, 0}, {400, 0}}));
    EXPECT_EQ(positions("second"), (Positions{{100, 200}}));
    EXPECT_EQ(glyphs("second")[0]->get_animation(), 13);
    EXPECT_EQ(measured(last_text_info::kWidestLine), 8);  // the second request's
}

TEST_F(Layout, ALetterSpacingPastTheIntRangeStopsThePenAtItsEnd) {
    // The pen saturates at the largest position, and so does the advance of a
    // glyph placed there.
    const std::string parameters =
        std::string("Letter Spacing=1e12 Character Set=") + picture_manifest::kGlyphCharacters;
    // A line width of 1e15 keeps all three glyphs on one line, so only the pen's saturation
    // decides their places.
    lay_out({"AAA", 5, 0, 1e15, "Left", "Top", 0, "far"}, parameters);
    const std::vector<Active*> made = glyphs("far");
    ASSERT_EQ(made.size(), 3u);
    constexpr int kEnd = std::numeric_limits<int>::max();
    EXPECT_EQ(made[0]->x, 5);
    EXPECT_EQ(made[1]->x, kEnd);
    EXPECT_EQ(made[2]->x, kEnd);
    EXPECT_EQ(made[2]->get_action_x(), kEnd);
}

TEST_F(Layout, ASpacingOrHeightThatIsNoPositiveNumberTakesTheDefault) {
    const std::string set = picture_manifest::kGlyphCharacters;
    struct Case {
        const char* parameters;
        double letter, word, line, separator;
        const char* printed;
    };
    // Zero, negative, non-numeric and NaN values each fall back and print one line. The lines come
    // as Word Spacing, Line Height, Letter Spacing, Separator Height, whatever their order in the
    // string. Positive values are taken as given and print nothing.
    const Case cases[] = {
        {"Letter Spacing=0 Word Spacing=-2 Line Height=abc Separator Height=nan Character Set=", 1,
         3, 17, 30,
         "Bitmap text: Word Spacing=-2 is not a positive number; using 3\n"
         "Bitmap text: Line Height=abc is not a positive number; using 17\n"
         "Bitmap text: Letter Spacing=0 is not a positive number; using 1\n"
         "Bitmap text: Separator Height=nan is not a positive number; using 30\n"},
        {"Letter Spacing=2 Word Spacing=5 Line Height=20 Separator Height=40 Character Set=", 2, 5,
         20, 40, ""},
    };
    for (const Case& c : cases) {
        FrameObject* request = nullptr;
        const std::string printed = capture_stdout([&] {
            // The glyph set is appended after "Character Set=", so only the four metrics vary; the
            // parameter text also serves as the owner.
            request = &lay_out({"A B\\C|D", 5, 0, 790, "Left", "Top", 0, c.parameters},
                               c.parameters + set);
        });
        EXPECT_EQ(printed, c.printed) << c.parameters;
        EXPECT_EQ(request->alterables->get(text_generator::kLetterSpacing), c.letter);
        EXPECT_EQ(request->alterables->get(text_generator::kWordSpacing), c.word);
        EXPECT_EQ(request->alterables->get(text_generator::kLineHeight), c.line);
        EXPECT_EQ(request->alterables->get(text_generator::kSeparatorHeight), c.separator);
        // B follows A's advance of 8 plus letter and word spacing: 5 + 8 + 1 + 3 = 17 with the
        // defaults, 5 + 8 + 2 + 5 = 20 in the second case. C is one line height down, and D a
        // further separator height.
        const int b = 5 + 8 + static_cast<int>(c.letter + c.word);
        EXPECT_EQ(positions(c.parameters), (Positions{{5, 0},
                                                      {b, 0},
                                                      {5, static_cast<int>(c.line)},
                                                      {5, static_cast<int>(c.line + c.separator)}}))
            << c.parameters;
    }
}

// A visit after its first tick: the text objects and the Auto Blitter, whose
// current group is "General".
class TextPass : public Layout {
protected:
    // One tick sets up the frame's text objects, their glyphs and the Auto Blitter's memory, which
    // every TextPass test starts from.
    void SetUp() override {
        Layout::SetUp();
        game.tick();
    }
    Text& text(int type_id, std::size_t n = 0) {
        return *static_cast<Text*>(game.instances(type_id)[n]);
    }
    // The object's reference as a string is both the owner of its glyphs and its key in the Auto
    // Blitter INI.
    static std::string key(const FrameObject& object) { return object.get_ref().to_string(); }
    // Turns each glyph's frame back into its character, frame n being set[n − 1], with '?' for
    // frame 0.
    std::string frames(const std::string& owner) {
        std::string shown;
        const std::string set = picture_manifest::kGlyphCharacters;
        for (const Active* g : glyphs(owner)) {
            shown += g->get_frame() == 0 ? '?' : set[static_cast<std::size_t>(g->get_frame() - 1)];
        }
        return shown;
    }
    // Holds, under each object's key, the text last laid out for it.
    INI& memory() { return game.ini(type::AutoBlitter); }
};

TEST_F(TextPass, AChangedTextIsLaidOutAgainInTheSameTickAndAnUnchangedOneIsLeftAlone) {
    Text& items = text(type::PlayerItems);
    items.set_text("AB");
    game.tick();
    // At the object's place plus its margin and offset, on its layer.
    EXPECT_EQ(positions(key(items)), (Positions{{436, 69}, {445, 69}}));
    EXPECT_EQ(glyphs(key(items))[0]->layer, items.layer);
    EXPECT_EQ(memory().get_string(key(items), "-"), "AB");

    // The same glyph pointers and count after a tick with no change, and no request left over,
    // show that an unchanged text is not laid out again.
    const std::vector<Active*> before = glyphs(key(items));
    const std::size_t all = game.instances(type::TextBlitter).size();
    game.tick();
    EXPECT_EQ(glyphs(key(items)), before);
    EXPECT_EQ(game.instances(type::TextBlitter).size(), all);
    EXPECT_TRUE(game.instances(type::TextGenerator).empty());

    items.set_text("CD EF GHIJKLMNOPQR");  // wraps at 127 pixels
    game.tick();
    EXPECT_EQ(frames(key(items)), "CDEFGHIJKLMNOPQR");
    // The two old glyphs go and 16 new ones come, one per letter, with the blanks making none;
    // "GHIJ..." wraps to 69 + 17 = 86.
    EXPECT_EQ(game.instances(type::TextBlitter).size(), all - 2 + 16);
    EXPECT_EQ(glyphs(key(items))[4]->y, 86);  // "GHIJ..." on the second line

    // An empty text removes the glyphs but stores "" under the key rather than removing it.
    items.set_text("");
    game.tick();
    EXPECT_TRUE(glyphs(key(items)).empty());
    EXPECT_EQ(memory().get_string(key(items), "-"), "");
}

// Each of the 30 Items shows "Item" under its own key; changing item 7 leaves the other 29 with
// the same glyph objects.
TEST_F(TextPass, EveryTextObjectHasItsOwnKeyAndGlyphs) {
    const ObjectList& items = game.instances(type::Item);
    ASSERT_EQ(items.size(), 30u);
    std::vector<std::vector<Active*>> before;
    for (FrameObject* item : items) {
        EXPECT_EQ(frames(key(*item)), "Item");
        before.push_back(glyphs(key(*item)));
    }
    text(type::Item, 7).set_text("Salt");
    game.tick();
    for (std::size_t n = 0; n < items.size(); ++n) {
        if (n == 7) {
            EXPECT_EQ(frames(key(*items[n])), "Salt");
        } else {
            EXPECT_EQ(glyphs(key(*items[n])), before[n]) << n;
        }
    }
}

TEST_F(TextPass, TheMapCaptionIsCentredInStyleOne) {
    // At (0, 480): 5 pixels in, 7 down, a 790-pixel line, one line in the middle.
    Text& caption = text(type::TextObject);
    caption.set_text("AB CD");
    // Style 1 gives animation 13, and the glyphs take the caption's layer.
    game.tick();
    EXPECT_EQ(positions(key(caption)), (Positions{{382, 487}, {391, 487}, {401, 487}, {409, 487}}));
    for (const Active* g : glyphs(key(caption))) {
        EXPECT_EQ(g->get_animation(), 13);
        EXPECT_EQ(g->layer, caption.layer);
    }
}

TEST_F(TextPass, TheBitmapFlagShowsAndHidesTheGlyphs) {
    Text& items = text(type::PlayerItems);
    items.set_text("AB");
    game.tick();
    // Turning the bitmap flag off removes the glyphs and the memory entry, and a further tick does
    // not bring them back.
    items.set_style_flag(0);
    game.tick();
    EXPECT_TRUE(glyphs(key(items)).empty());
    EXPECT_FALSE(memory().has_item(key(items)));
    EXPECT_EQ(game.globals().get(global_value::kLoadDefaultSavegame), 0);  // the last Item is on
    game.tick();
    EXPECT_TRUE(glyphs(key(items)).empty());

    // With the memory entry gone, turning the flag on lays the unchanged text out again.
    items.set_style_flag(1);
    game.tick();
    EXPECT_EQ(frames(key(items)), "AB");

    // A text object that is off never shows, whatever its text.
    Text& usage = text(type::ItemUsageInfo);
    usage.set_text("Burns");
    game.tick();
    EXPECT_TRUE(glyphs(key(usage)).empty());
    EXPECT_FALSE(memory().has_item(key(usage)));
}

TEST_F(TextPass, CapitalsTurnOnlyAToZUpperAndOnlyWhileTheBitmapFlagIsOn) {
    Text& container = text(type::ContainerItems);  // capitals flag on, bitmap flag off
    // While the bitmap flag is off nothing shows. Once it is on, only a to z become capitals; the
    // byte \xE9 and "!" are kept. The memory holds the text as set, so setting the same text again
    // leaves the glyphs alone.
    container.set_text("ab \xE9z!");
    game.tick();
    EXPECT_TRUE(glyphs(key(container)).empty());
    container.set_style_flag(1);
    game.tick();
    EXPECT_EQ(frames(key(container)), "AB\xE9Z!");
    EXPECT_EQ(memory().get_string(key(container), "-"), "ab \xE9z!");
    const std::vector<Active*> before = glyphs(key(container));
    container.set_text("ab \xE9z!");
    game.tick();
    EXPECT_EQ(glyphs(key(container)), before);

    // Without the capitals flag the lower-case glyphs are used.
    Text& items = text(type::PlayerItems);
    items.set_text("ab");
    game.tick();
    EXPECT_EQ(frames(key(items)), "ab");
}

TEST_F(TextPass, AnOverlongTextIsCutAtTheGlyphCapOnce) {
    Text& items = text(type::PlayerItems);
    // This is 1000 over the cap, which the message gives as 4800. Only that many glyphs are made,
    // while the memory keeps the whole text.
    const std::string huge(bitmap_text::kMaxTextGlyphs + 1000, 'i');
    items.set_text(huge);
    std::string printed = capture_stdout([&] { game.tick(); });
    EXPECT_THAT(printed, HasSubstr("Bitmap text of 5800 characters cut to 4800\n"));
    EXPECT_EQ(glyphs(key(items)).size(), std::size_t(bitmap_text::kMaxTextGlyphs));
    EXPECT_EQ(memory().get_string(key(items), ""), huge);
    // The second tick finds the same text in memory, so it prints nothing and keeps the glyph
    // count.
    printed = capture_stdout([&] { game.tick(); });
    EXPECT_EQ(printed.find("cut"), std::string::npos);
    EXPECT_EQ(glyphs(key(items)).size(), std::size_t(bitmap_text::kMaxTextGlyphs));
}

}  // namespace

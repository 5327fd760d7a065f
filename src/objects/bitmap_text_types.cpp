// The records of the bitmap-text types (see bitmap_text_types.h). The glyph
// sprite's two glyph sets take their pictures from the picture manifest, in
// the order of its character set; each glyph picture's action point x is the
// character's advance width. Depends on objects/families.h,
// objects/picture_manifest.h and objects/type_ids.h.
#include "objects/bitmap_text_types.h"

#include <array>
#include <cstddef>

#include "objects/families.h"
#include "objects/type_ids.h"

namespace {

using namespace picture_manifest;

// Two literals joined at compile time, without the first one's terminator.
template <std::size_t A, std::size_t B>
constexpr std::array<char, A + B - 1> join(const char (&a)[A], const char (&b)[B]) {
    std::array<char, A + B - 1> out{};
    for (std::size_t i = 0; i + 1 < A; ++i) {
        out[i] = a[i];
    }
    for (std::size_t i = 0; i < B; ++i) {
        out[A - 1 + i] = b[i];
    }
    return out;
}

// The parameter string of both glyph sets: the metrics, then the character set
// to the end of the string (178 bytes).
constexpr auto kParameters =
    join("Letter Spacing=1 Word Spacing=3 Line Height=17 Separator Height=30 Character Set=",
         kGlyphCharacters);

// Frame 0: the blank glyph of a character outside the set; frame k: the
// set's picture of character k.
constexpr std::array<int, kGlyphCount + 1> glyph_frames(const PictureRange& set) {
    std::array<int, kGlyphCount + 1> frames{};
    frames[0] = kBlankGlyph.first;
    for (int k = 1; k <= kGlyphCount; ++k) {
        frames[static_cast<std::size_t>(k)] = picture_at(set, k - 1);
    }
    return frames;
}
constexpr auto kGlyphFrames0 = glyph_frames(kGlyphSet0);
constexpr auto kGlyphFrames1 = glyph_frames(kGlyphSet1);

constexpr AnimationRecord kBlitterRecords[] = {
    once(0, 0, 50, image(2177)),
    once(text_blitter::kGlyphAnimation, 0, 0, {.indices = kGlyphFrames0}),
    once(text_blitter::kGlyphAnimation + 1, 0, 0, {.indices = kGlyphFrames1}),
};
constexpr AnimationRecord kGeneratorRecords[] = {once(0, 0, 50, image(1393))};
constexpr AnimationRecord kLastTextInfoRecords[] = {once(0, 0, 50, image(2176))};

constexpr ValueInit kGeneratorValues[] = {{text_generator::kLineWidth, 176}};
constexpr StringInit kGeneratorStrings[] = {
    {text_generator::kParameters, kParameters.data()},
    {text_generator::kParameters + 1, kParameters.data()},
    {text_generator::kHorizontalAlign, "Left"},
    {text_generator::kVerticalAlign, "Top"},
};

// The glyph's and Last Text Info's values and the glyph's owner start at their
// defaults (0 and ""), so their records set none.
constexpr ObjectType kTypes[] = {
    {.class_name = "TextGenerator_141",
     .display_name = "Text Generator",
     .id = type::TextGenerator,
     .kind = ObjectKind::Active,
     .hidden = true,
     .values = kGeneratorValues,
     .strings = kGeneratorStrings,
     .active = {.box_only = false, .animations = kGeneratorRecords}},
    {.class_name = "LastTextInfo_142",
     .display_name = "Last Text Info",
     .id = type::LastTextInfo,
     .kind = ObjectKind::Active,
     .hidden = true,
     .active = {.box_only = false, .animations = kLastTextInfoRecords}},
    {.class_name = "TextBlitter_143",
     .display_name = "Text Blitter",
     .id = type::TextBlitter,
     .kind = ObjectKind::Active,
     .active = {.box_only = false, .animations = kBlitterRecords}},
    // In memory only: no shared key, empty at each visit.
    {.class_name = "AutoBlitter_144",
     .display_name = "Auto Blitter",
     .id = type::AutoBlitter,
     .kind = ObjectKind::INI},
};

}  // namespace

std::span<const ObjectType> bitmap_text_types() {
    return kTypes;
}

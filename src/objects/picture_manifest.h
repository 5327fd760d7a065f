// The picture manifest: where in the image table each object type finds the
// pictures its records leave open (multi-frame animations and stamp sets).
// Both the object-type catalogue (the family files of objects/) and the
// placeholder picture generator (tools/picture_set.h) read these ranges, so a
// type and the pictures it shows cannot drift apart.
//
// A PictureRange names a run of `count` consecutive image-table indices from
// `first`. A record takes frames from a range by position: frame k of a record
// that starts at position s shows picture_at(range, s + k). Positions past the
// end wrap to the range's start, which is the reuse rule for a type with more
// frames than pictures.
//
// Adding an entry: one constant below, then one rule in tools/picture_set.h
// that draws the range (its size, hot spot and look), and records that refer
// to it. tests/objects/picture_manifest_test.cpp checks that ranges stay inside
// the table and never overlap.
//
// Data only, no dependencies: the generator includes it without the runtime.
#pragma once

namespace picture_manifest {

struct PictureRange {
    const char* name;
    int first;  // image-table index of position 0
    int count;  // at least 1
};

// Image-table index of position `position` (0 or more) of the range.
constexpr int picture_at(const PictureRange& range, int position) {
    return range.first + position % range.count;
}

// ---- The player ----------------------------------------------------------
// The alchemist's animations, each direction 0 then 16, in this order:
// 1 (36 frames), 2 (12), 7 (7), 8 (13), 9 (12), 14 (15), 15 (27).
inline constexpr PictureRange kAlchemistAnimations{"alchemist animations", 1472, 244};

// ---- Terrain stamps --------------------------------------------------------
inline constexpr PictureRange kTilePasterInitial{"tile paster, initial", 127, 1};
// Animation 12 by direction 0, 1, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31.
inline constexpr PictureRange kTilePasterGround{"tile paster ground tiles", 128, 12};
// Animation 13 by direction 0, 8, 16, 24.
inline constexpr PictureRange kTilePasterEdges{"tile paster edge pieces", 140, 4};
// Animations 14 (0, 8, 16, 24), 15 (0, 16), 16 (0), 17 (0, 8, 16),
// 18 (0, 8, 16, 24) and 19 (0 to 7), in this order.
inline constexpr PictureRange kTilePasterSpecial{"tile paster special tiles", 144, 22};
// The level builder's value holders: one picture each, never meant to be seen.
inline constexpr PictureRange kSceneryGeneratorVariablesPicture{"scenery generator variables", 172,
                                                                1};
inline constexpr PictureRange kSceneryGeneratorConstantsPicture{"scenery generator constants", 173,
                                                                1};
// Obstacle stamps by direction 0 (initial), 4, 12, 16 (the solid cell), 20, 28.
inline constexpr PictureRange kObstacleStamps{"obstacle stamps", 166, 6};

// ---- Inventory ---------------------------------------------------------------
// Item Marker: animation 0; animation 1 directions 0, 16; animation 2
// directions 0, 16.
inline constexpr PictureRange kItemMarker{"item marker", 174, 5};
// Container Items Background, direction 16.
inline constexpr PictureRange kContainerColumnBusy{"container column, reaction under way", 1054,
                                                   18};

// ---- Created during play ---------------------------------------------------
inline constexpr PictureRange kWaterBubbleRising{"water bubble rising", 265, 24};
inline constexpr PictureRange kBulletCrumbling{"bullet crumbling", 1020, 24};
inline constexpr PictureRange kDropRowFalling{"drop row falling", 1272, 2};

// ---- Bitmap text -----------------------------------------------------------
// The bitmap font's 97 characters in frame order (Windows-1252 bytes): the
// printable ASCII characters 0x21 to 0x7E without the double quote and the
// backslash, then \xC9, \xE9, the double quote, \xDA and \xFA. The Text
// Generator's parameter string ends with them and the picture set draws them,
// so a glyph and the character the layout looks up stay the same.
inline constexpr char kGlyphCharacters[] =
    "!#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`"
    "abcdefghijklmnopqrstuvwxyz{|}~\xC9\xE9\"\xDA\xFA";
inline constexpr int kGlyphCount = sizeof kGlyphCharacters - 1;
// Frame k (1 to 97) of the Text Blitter's animation 12 (set 0) and 13 (set 1)
// is position k - 1 of its set; frame 0 of both is the blank glyph, shown for
// a character outside the set.
inline constexpr PictureRange kGlyphSet0{"glyph set 0", 2180, kGlyphCount};
inline constexpr PictureRange kGlyphSet1{"glyph set 1", 2277, kGlyphCount};
inline constexpr PictureRange kBlankGlyph{"blank glyph", 2421, 1};

// ---- Level decorations and creatures (pictures the set already holds) -------
inline constexpr PictureRange kAnimatedDecoration{"animated decoration", 309, 31};
inline constexpr PictureRange kAnimatedDecorationCompanion{"animated decoration companion", 340,
                                                           30};
inline constexpr PictureRange kStreamLeft{"stream to the left", 464, 60};
inline constexpr PictureRange kStreamRight{"stream to the right", 524, 60};
inline constexpr PictureRange kPersonContainerDisplays{"animated container displays", 1161, 97};
// The fish display has 138 frames over these 94 pictures: frame k shows
// position k, wrapping, so frames 94 to 137 repeat the first 44 pictures.
inline constexpr PictureRange kFish{"fish", 1938, 94};
inline constexpr PictureRange kWalkerWalking{"walker walking", 733, 122};
inline constexpr PictureRange kExploderComingOut{"exploder coming out", 855, 70};
inline constexpr PictureRange kExploderAttacking{"exploder attacking", 925, 70};
inline constexpr PictureRange kBirdFlying{"bird flying", 1072, 89};
inline constexpr PictureRange kEffectPlaying{"effect playing", 1716, 161};
// People: person p (1 to 13) is People animation 11 + p, 73 frames over the
// 24 pictures of its range: frame k shows position k, wrapping, so frames k,
// k + 24 and k + 48 share a picture and the last frame (72) shows the first
// frame's picture, as every person's animation asks.
inline constexpr PictureRange kPerson1{"person 1", 584, 24};
inline constexpr PictureRange kPerson2{"person 2", 608, 24};
inline constexpr PictureRange kPerson3{"person 3", 683, 24};
inline constexpr PictureRange kPerson4{"person 4", 707, 24};
inline constexpr PictureRange kPerson5{"person 5", 1312, 24};
inline constexpr PictureRange kPerson6{"person 6", 1399, 24};
inline constexpr PictureRange kPerson7{"person 7", 1424, 24};
inline constexpr PictureRange kPerson8{"person 8", 1877, 24};
inline constexpr PictureRange kPerson9{"person 9", 1901, 24};
inline constexpr PictureRange kPerson10{"person 10", 2037, 24};
inline constexpr PictureRange kPerson11{"person 11", 2076, 24};
inline constexpr PictureRange kPerson12{"person 12", 2100, 24};
inline constexpr PictureRange kPerson13{"person 13", 2374, 24};

// Every range, for the checks over the whole manifest and for the generator.
inline constexpr const PictureRange* kAllRanges[] = {
    &kAlchemistAnimations,
    &kTilePasterInitial,
    &kTilePasterGround,
    &kTilePasterEdges,
    &kTilePasterSpecial,
    &kObstacleStamps,
    &kSceneryGeneratorVariablesPicture,
    &kSceneryGeneratorConstantsPicture,
    &kItemMarker,
    &kContainerColumnBusy,
    &kWaterBubbleRising,
    &kBulletCrumbling,
    &kDropRowFalling,
    &kGlyphSet0,
    &kGlyphSet1,
    &kBlankGlyph,
    &kAnimatedDecoration,
    &kAnimatedDecorationCompanion,
    &kStreamLeft,
    &kStreamRight,
    &kPersonContainerDisplays,
    &kFish,
    &kWalkerWalking,
    &kExploderComingOut,
    &kExploderAttacking,
    &kBirdFlying,
    &kEffectPlaying,
    &kPerson1,
    &kPerson2,
    &kPerson3,
    &kPerson4,
    &kPerson5,
    &kPerson6,
    &kPerson7,
    &kPerson8,
    &kPerson9,
    &kPerson10,
    &kPerson11,
    &kPerson12,
    &kPerson13,
};

}  // namespace picture_manifest

// The game's placeholder picture set: 2,440 pictures for the image table,
// drawn from a table of rules, plus "Data/Blank Item.png".
//
// Each rule covers a range of image-table indices and gives their size, hot
// spot, action point, shape, colour and stored PNG form. Rules are applied in
// order and a later rule overrides an earlier one, so a new object type's
// pictures are one more line in kRules. The ranges of the object types'
// open frames come from the picture manifest (objects/picture_manifest.h),
// which the catalogue reads too; a rule for such a range names the manifest
// entry, never its numbers. Sizes and points that the game's
// rules depend on (collision shapes, screen faders, inventory columns, glyph
// advance widths, ...) are fixed here; everything else only has to look
// plausible and tell pictures apart. Some pictures are stored as palette,
// gray, tRNS, 16-bit and interlaced streams so that every decoder path runs
// on real data.
//
// Header-only so that the generator program and its tests share it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "objects/picture_manifest.h"
#include "picture_words.h"
#include "png_encode.h"

namespace picture_set {

using png_encode::Form;
using png_encode::Rgba;
using png_encode::rgba;

constexpr int kPictureCount = 2440;

// The two looks of the bitmap font: frame k (1 to 97) of the Text Blitter's
// animation 12 (set 0) and 13 (set 1) is entry first + k - 1. Frame 0 of
// both is the blank glyph.
constexpr int kGlyphSet0First = picture_manifest::kGlyphSet0.first;
constexpr int kGlyphSet1First = picture_manifest::kGlyphSet1.first;
constexpr int kBlankGlyph = picture_manifest::kBlankGlyph.first;
constexpr int kGlyphHeight = 14;

enum class Shape {
    Box,         // filled rectangle with a darker rim, opaque
    Outline,     // transparent inside, opaque two-pixel rim (panels, cursors)
    Panel,       // translucent fill with an opaque rim
    Page,        // light, nearly opaque fill with an opaque darker rim: a panel under text
    Label,       // words on a plate (picture_words.h says which and how)
    Disc,        // filled circle, with a mark that tells an animation's frames apart
    Dot,         // filled circle alone: a one-picture mark (the menu cursor)
    Glow,        // round soft light, alpha falling to the rim
    Gradient,    // white, alpha rising from top to bottom
    Figure,      // a standing figure: head, body, legs
    Plant,       // a stem with leaves, rooted at the bottom centre
    Ground,      // opaque earth with speckles
    Grass,       // grass tufts on the bottom half, clear above
    LowerLeft,   // solid triangle in the lower left corner, its long side "\"
    LowerRight,  // solid triangle in the lower right corner, its long side "/"
    UpperLeft,   // solid triangle in the upper left corner
    UpperRight,  // solid triangle in the upper right corner
    LowerHalf,   // solid lower half
    Spikes,      // a row of spikes pointing up
    Dunes,       // sky clear, dunes rising from the bottom
    Water,       // opaque water body with a bright surface line
    Blank,       // fully transparent
    Glyph,       // a letter of the bitmap font (drawn by the glyph rules)
};

constexpr int kHotIsCentre = -100000;  // hot spot at the picture's centre
constexpr int kActionIsHot = -100001;  // action point equal to the hot spot

struct Rule {
    int first, last;  // image-table indices, inclusive
    const char* what;
    int width, height;
    int hot_x, hot_y;
    int action_x, action_y;
    Shape shape;
    uint32_t colour;
    Form form;
    bool interlaced = false;
};

// Shorthands for the table.
constexpr Rule one(int index, const char* what, int w, int h, int hx, int hy, int ax, int ay,
                   Shape s, uint32_t c, Form f = Form::Rgba8, bool interlaced = false) {
    return {index, index, what, w, h, hx, hy, ax, ay, s, c, f, interlaced};
}
constexpr Rule range(int first, int last, const char* what, int w, int h, int hx, int hy, Shape s,
                     uint32_t c, Form f = Form::Rgba8) {
    return {first, last, what, w, h, hx, hy, kActionIsHot, kActionIsHot, s, c, f};
}
// Every picture of a manifest range.
constexpr Rule range(const picture_manifest::PictureRange& r, int w, int h, int hx, int hy, Shape s,
                     uint32_t c, Form f = Form::Rgba8) {
    return range(r.first, r.first + r.count - 1, r.name, w, h, hx, hy, s, c, f);
}
// The picture at one position of a manifest range.
constexpr Rule one(const picture_manifest::PictureRange& r, int position, const char* what, int w,
                   int h, int hx, int hy, int ax, int ay, Shape s, uint32_t c,
                   Form f = Form::Rgba8) {
    return one(picture_manifest::picture_at(r, position), what, w, h, hx, hy, ax, ay, s, c, f);
}

constexpr uint32_t kTitleInk = rgba(60, 40, 90);
constexpr uint32_t kMenuInk = rgba(90, 60, 140);
constexpr uint32_t kLinkInk = rgba(40, 90, 170);
constexpr uint32_t kLinkHover = rgba(90, 160, 240);
constexpr uint32_t kHolder = rgba(128, 128, 128);
constexpr uint32_t kWhite = rgba(255, 255, 255);
constexpr uint32_t kBlack = rgba(0, 0, 0);
constexpr uint32_t kPaper = rgba(238, 228, 204);

// clang-format off
inline const std::vector<Rule> kRules = {
    // Every entry starts as a spare picture; the rules below give each its use.
    range(0, 2439, "spare", 32, 32, 16, 16, Shape::Box, 0, Form::Rgba8),
    one(0, "first stream, never shown", 8, 8, 0, 0, 0, 0, Shape::Box, kHolder, Form::Gray8),

    // Value holders: never meant to be seen.
    one(3, "Keyboard Variables", 32, 32, 0, 0, 0, 0, Shape::Box, kHolder, Form::Gray8),
    one(93, "Frame Variables", 32, 32, 0, 0, 0, 0, Shape::Box, kHolder, Form::Gray8),
    one(441, "Ambiance Volumes", 32, 32, 0, 0, 0, 0, Shape::Box, kHolder, Form::Gray8),
    one(451, "Ambiance Frequencies", 32, 32, 0, 0, 0, 0, Shape::Box, kHolder, Form::Gray8),
    one(61, "Music Values", 32, 32, 0, 0, 0, 0, Shape::Box, kHolder, Form::Gray8),
    one(90, "Sound Values", 32, 32, 0, 0, 0, 0, Shape::Box, kHolder, Form::Gray8),
    range(picture_manifest::kSceneryGeneratorVariablesPicture, 32, 32, 0, 0, Shape::Box, kHolder, Form::Gray8),
    range(picture_manifest::kSceneryGeneratorConstantsPicture, 32, 32, 0, 0, Shape::Box, kHolder, Form::Gray8),
    one(1393, "Text Generator", 32, 32, 0, 0, 0, 0, Shape::Box, kHolder, Form::Gray8),
    one(2176, "Last Text Info", 32, 32, 0, 0, 0, 0, Shape::Box, kHolder, Form::Gray8),

    // "Logotypes" and "Game Title".
    one(1388, "logo 1", 320, 160, 160, 80, 160, 80, Shape::Label, rgba(200, 80, 40), Form::Rgb8, true),
    one(1382, "logo 2", 320, 160, 160, 80, 160, 80, Shape::Label, rgba(40, 120, 200), Form::Palette),
    one(1390, "logo 3", 320, 160, 160, 80, 160, 80, Shape::Label, rgba(60, 160, 80), Form::Rgba8, true),
    one(404, "slider", 240, 6, 0, 3, 0, 3, Shape::Box, kTitleInk, Form::Palette),
    one(405, "slider, lit", 240, 6, 0, 3, 0, 3, Shape::Box, rgba(150, 110, 200), Form::Palette),
    one(2431, "title fader", 560, 112, 0, 0, 0, 0, Shape::Box, kWhite, Form::Gray8),
    one(2432, "title fader", 560, 112, 0, 0, 0, 0, Shape::Box, kWhite, Form::Gray8),
    one(2437, "second line fader", 320, 48, 0, 0, 0, 0, Shape::Box, kWhite, Form::Gray8),
    one(2438, "second line fader", 320, 48, 0, 0, 0, 0, Shape::Box, kWhite, Form::Gray8),
    one(424, "title line", 680, 3, 0, 0, 0, 0, Shape::Box, kTitleInk, Form::Palette),
    one(1464, "game title", 400, 100, 0, 0, 0, 0, Shape::Label, kTitleInk, Form::PaletteTrns),
    one(296, "documentary title", 206, 24, 200, 50, -200, -137, Shape::Label, kTitleInk, Form::PaletteTrns),
    one(4, "sub line", 300, 3, 0, 0, 0, 0, Shape::Box, kTitleInk, Form::Palette),

    // "Main Menu": panels, labels, cursors and links.
    one(422, "game title", 400, 100, 0, 0, 0, 0, Shape::Label, kTitleInk, Form::PaletteTrns),
    one(1274, "main menu panel", 800, 240, 0, 0, 0, 0, Shape::Panel, kMenuInk),
    one(235, "slot menu panel", 800, 240, 0, 0, 0, 0, Shape::Panel, kMenuInk),
    one(1276, "options menu panel", 800, 240, 0, 0, 0, 0, Shape::Panel, kMenuInk),
    // The menu draws a label's picture from the corner it places it at; the
    // plate inside (picture_words.h) lies under the cursor's dot, clear around.
    one(1363, "Tutorial label", 114, 33, 0, 0, 0, 0, Shape::Label, kMenuInk, Form::PaletteTrns),
    one(1378, "Play label", 100, 33, 0, 0, 0, 0, Shape::Label, kMenuInk, Form::PaletteTrns),
    one(1386, "Erase label", 103, 33, 0, 0, 0, 0, Shape::Label, kMenuInk, Form::PaletteTrns),
    one(89, "Options label", 109, 33, 0, 0, 0, 0, Shape::Label, kMenuInk, Form::PaletteTrns),
    one(1449, "Film & Music label", 103, 60, 0, 0, 0, 0, Shape::Label, kMenuInk, Form::PaletteTrns),
    one(1394, "Credits label", 108, 33, 0, 0, 0, 0, Shape::Label, kMenuInk, Form::PaletteTrns),
    one(1398, "Exit label", 97, 33, 0, 0, 0, 0, Shape::Label, kMenuInk, Form::PaletteTrns),
    one(1937, "Back label", 101, 33, 0, 0, 0, 0, Shape::Label, kMenuInk, Form::PaletteTrns),
    one(2426, "information page 1", 800, 240, 0, 0, 0, 0, Shape::Label, rgba(180, 120, 60), Form::Rgb8),
    one(2433, "information page 2", 800, 240, 0, 0, 0, 0, Shape::Label, rgba(60, 120, 180), Form::Rgb8),
    one(2425, "information page 3", 800, 240, 0, 0, 0, 0, Shape::Label, rgba(80, 160, 90), Form::Rgb8),
    one(70, "Press Enter to continue", 184, 22, 0, 0, 0, 0, Shape::Label, kMenuInk, Form::PaletteTrns),
    // The cursors stand 78 pixels above the tops of their pages' label plates
    // and 40 to 42 pixels left of the slot labels' middles, which the erase
    // blob's overlap keeps where they are: the dot's middle is 41 pixels right
    // of the cursor and its lower rows rest on the selected label's top edge.
    one(425, "menu cursor", 16, 16, -33, -65, -33, -65, Shape::Dot, rgba(255, 170, 40), Form::PaletteTrns),
    // The erase blob sits in the middle of the 80x64 slot label whose left
    // edge its x follows, small enough to overlap that label alone.
    one(423, "erase blob", 24, 24, -32, -20, -32, -20, Shape::Disc, rgba(200, 40, 40), Form::PaletteTrns),
    one(1275, "erase blob", 24, 24, -32, -20, -32, -20, Shape::Disc, rgba(205, 50, 40), Form::PaletteTrns),
    one(1277, "erase blob", 24, 24, -32, -20, -32, -20, Shape::Disc, rgba(210, 60, 40), Form::PaletteTrns),
    one(1278, "erase blob", 24, 24, -32, -20, -32, -20, Shape::Disc, rgba(215, 70, 40), Form::PaletteTrns),
    one(1279, "erase blob", 24, 24, -32, -20, -32, -20, Shape::Disc, rgba(220, 80, 40), Form::PaletteTrns),
    one(1293, "erase blob", 24, 24, -32, -20, -32, -20, Shape::Disc, rgba(225, 90, 40), Form::PaletteTrns),
    one(1294, "erase blob", 24, 24, -32, -20, -32, -20, Shape::Disc, rgba(230, 100, 40), Form::PaletteTrns),
    one(1295, "erase blob", 24, 24, -32, -20, -32, -20, Shape::Disc, rgba(235, 110, 40), Form::PaletteTrns),
    one(1311, "erase blob", 24, 24, -32, -20, -32, -20, Shape::Disc, rgba(240, 120, 40), Form::PaletteTrns),
    one(1351, "erase blob", 24, 24, -32, -20, -32, -20, Shape::Disc, rgba(245, 130, 40), Form::PaletteTrns),
    one(1358, "erase blob", 24, 24, -32, -20, -32, -20, Shape::Disc, rgba(250, 140, 40), Form::PaletteTrns),
    one(1360, "erase blob", 24, 24, -32, -20, -32, -20, Shape::Disc, rgba(255, 150, 40), Form::PaletteTrns),
    // Screen faders: 32 pixels square, scaled to cover the screen.
    one(63, "menu fader", 32, 32, 0, 0, 0, 0, Shape::Box, kWhite, Form::Gray1),
    one(87, "menu fader", 32, 32, 0, 0, 0, 0, Shape::Box, kBlack, Form::Gray1),
    one(1389, "Hold Enter to Erase label", 200, 20, 100, 10, 100, 10, Shape::Label, rgba(200, 40, 40), Form::PaletteTrns),
    // The options page's labels fit between x 300, 401 and the Back label's
    // plate at 497; the slot labels (x 248, 349, 450) end before the slot
    // page's Back plate at 546. A quality label's plate takes its picture's
    // left 80 pixels, under the cursor's dot.
    one(2035, "quality 0 label", 96, 36, 0, 0, 0, 0, Shape::Label, kMenuInk, Form::PaletteTrns),
    one(2032, "quality 1 label", 96, 36, 0, 0, 0, 0, Shape::Label, kMenuInk, Form::PaletteTrns),
    one(2036, "quality 2 label", 96, 36, 0, 0, 0, 0, Shape::Label, kMenuInk, Form::PaletteTrns),
    one(2148, "window label", 80, 36, 0, 0, 0, 0, Shape::Label, kMenuInk, Form::PaletteTrns),
    one(189, "fullscreen label", 80, 36, 0, 0, 0, 0, Shape::Label, kMenuInk, Form::PaletteTrns),
    one(2139, "slot 1, empty", 80, 64, 0, 0, 0, 0, Shape::Label, rgba(150, 150, 170), Form::PaletteTrns),
    one(2162, "slot 1, saved", 80, 64, 0, 0, 0, 0, Shape::Label, rgba(60, 130, 70), Form::PaletteTrns),
    one(2157, "slot 2, empty", 80, 64, 0, 0, 0, 0, Shape::Label, rgba(150, 150, 170), Form::PaletteTrns),
    one(2170, "slot 2, saved", 80, 64, 0, 0, 0, 0, Shape::Label, rgba(60, 130, 70), Form::PaletteTrns),
    one(2175, "slot 3, empty", 80, 64, 0, 0, 0, 0, Shape::Label, rgba(150, 150, 170), Form::PaletteTrns),
    one(2174, "slot 3, saved", 80, 64, 0, 0, 0, 0, Shape::Label, rgba(60, 130, 70), Form::PaletteTrns),
    one(48, "restart notice", 280, 20, 140, 10, 140, 10, Shape::Label, rgba(200, 40, 40), Form::PaletteTrns),
    // Links are 18 rows high: the second information page puts its two 19
    // rows apart.
    one(2434, "link", 200, 18, 0, 0, 0, 0, Shape::Label, kLinkInk, Form::PaletteTrns),
    one(2422, "link, hovered", 200, 18, 0, 0, 0, 0, Shape::Label, kLinkHover, Form::PaletteTrns),
    one(2436, "link", 200, 18, 0, 0, 0, 0, Shape::Label, kLinkInk, Form::PaletteTrns),
    one(2439, "link, hovered", 200, 18, 0, 0, 0, 0, Shape::Label, kLinkHover, Form::PaletteTrns),
    one(1366, "link", 200, 18, 0, 0, 0, 0, Shape::Label, kLinkInk, Form::PaletteTrns),
    one(2423, "link, hovered", 200, 18, 0, 0, 0, 0, Shape::Label, kLinkHover, Form::PaletteTrns),
    one(2427, "link", 200, 18, 0, 0, 0, 0, Shape::Label, kLinkInk, Form::PaletteTrns),
    one(2428, "link, hovered", 200, 18, 0, 0, 0, 0, Shape::Label, kLinkHover, Form::PaletteTrns),
    one(2429, "link", 200, 18, 0, 0, 0, 0, Shape::Label, kLinkInk, Form::PaletteTrns),
    one(2430, "link, hovered", 200, 18, 0, 0, 0, 0, Shape::Label, kLinkHover, Form::PaletteTrns),

    // The alchemist: 30 x 50 frames whose feet stand on the hot spot's row
    // + 15, the last row of the cell the rules centre it in.
    one(209, "alchemist", 30, 50, 15, 34, 15, 34, Shape::Figure, rgba(170, 60, 40)),
    // Its animations, in the manifest's order.
    range(picture_manifest::kAlchemistAnimations, 30, 50, 15, 34, Shape::Figure, rgba(170, 60, 40)),
    // Its collision shapes, opaque: moving and vertical probes, side probes,
    // dangers. The movement shape ends on row y + 15 so that an alchemist
    // centred in a cell stands on the floor below it without touching it; the
    // side probes end 5 rows higher, clear of a floor step; the dangers shape
    // lies inside the movement shape.
    one(125, "alchemist shape: movement", 16, 44, 8, 28, 8, 28, Shape::Box, kWhite, Form::Gray8),
    one(126, "alchemist shape: side probes", 16, 38, 8, 27, 8, 27, Shape::Box, kWhite, Form::Gray8),
    one(1013, "alchemist shape: dangers", 14, 40, 7, 26, 7, 26, Shape::Box, kWhite, Form::Gray8),

    // Sky and background.
    one(6, "gradient", 256, 256, 0, 0, 0, 0, Shape::Gradient, kWhite, Form::GrayAlpha16),
    one(44, "gradient", 256, 256, 0, 0, 0, 0, Shape::Gradient, kWhite, Form::GrayAlpha16),
    one(305, "desert", 400, 160, 0, 160, 0, 160, Shape::Dunes, rgba(200, 160, 90), Form::PaletteTrns),

    // Terrain stamps: 32 x 32 cells about the cell centre; which picture is
    // which animation and direction is the manifest's.
    range(picture_manifest::kTilePasterInitial, 32, 32, 16, 16, Shape::Ground, rgba(110, 80, 50), Form::Rgb8),
    range(picture_manifest::kTilePasterGround, 32, 32, 16, 16, Shape::Ground, rgba(110, 80, 50), Form::Rgb8),
    range(picture_manifest::kTilePasterEdges, 32, 32, 16, 16, Shape::Grass, rgba(70, 140, 50), Form::PaletteTrns),
    range(picture_manifest::kTilePasterSpecial, 32, 32, 16, 16, Shape::Box, rgba(120, 100, 140), Form::Rgb8),
    // Obstacle stamps by direction (the manifest's order): 0 initial, 16 the
    // solid cell, and the slopes' triangles 4 (lower left), 12 (lower right), 20 (upper right)
    // and 28 (upper left). "/" uses 28 or 12, backslash 20 or 4, a "." beside
    // a block 12 or 4.
    one(picture_manifest::kObstacleStamps, 0, "obstacle stamp, direction 0", 32, 32, 16, 16, 16, 16, Shape::Blank, kBlack, Form::Gray1Trns),
    one(picture_manifest::kObstacleStamps, 1, "obstacle stamp, direction 4", 32, 32, 16, 16, 16, 16, Shape::LowerLeft, kWhite, Form::Gray1Trns),
    one(picture_manifest::kObstacleStamps, 2, "obstacle stamp, direction 12", 32, 32, 16, 16, 16, 16, Shape::LowerRight, kWhite, Form::Gray1Trns),
    one(picture_manifest::kObstacleStamps, 3, "obstacle stamp, direction 16", 32, 32, 16, 16, 16, 16, Shape::Box, kWhite, Form::Gray1Trns),
    one(picture_manifest::kObstacleStamps, 4, "obstacle stamp, direction 20", 32, 32, 16, 16, 16, 16, Shape::UpperRight, kWhite, Form::Gray1Trns),
    one(picture_manifest::kObstacleStamps, 5, "obstacle stamp, direction 28", 32, 32, 16, 16, 16, 16, Shape::UpperLeft, kWhite, Form::Gray1Trns),

    // Inventory, speech bubble. The panels under the texts of the "Gameplay"
    // frame are light, so the dark glyphs of set 0 (the texts' own colours are
    // black and near black) stand out from them by at least 4.5:1 whatever the
    // scene behind.
    one(1280, "inventory column panel", 184, 400, 0, 0, 0, 0, Shape::Page, kPaper),
    range(picture_manifest::kContainerColumnBusy, 184, 400, 0, 0, Shape::Page, rgba(250, 212, 150)),
    // Both columns' frame: its action point is the cursor's row origin on row 14.
    // It shows nothing: the panels beneath frame the rows, and its rim stood
    // apart from them, 5 pixels left of each panel.
    one(682, "item column frame", 190, 360, 5, 0, 0, 336, Shape::Blank, rgba(200, 180, 140)),
    // Item Marker: animation 0, then animations 1 and 2 at directions 0 and 16.
    one(picture_manifest::kItemMarker, 0, "item marker", 184, 24, 0, 0, 0, 0, Shape::Outline, rgba(240, 200, 60)),
    one(picture_manifest::kItemMarker, 1, "item marker, picked", 184, 24, 0, 0, 0, 0, Shape::Outline, rgba(240, 120, 60)),
    one(picture_manifest::kItemMarker, 2, "item marker, picked", 184, 24, 0, 0, 0, 0, Shape::Outline, rgba(240, 120, 60)),
    one(picture_manifest::kItemMarker, 3, "item marker, blocked", 184, 24, 0, 0, 0, 0, Shape::Outline, rgba(200, 60, 60)),
    one(picture_manifest::kItemMarker, 4, "item marker, blocked", 184, 24, 0, 0, 0, 0, Shape::Outline, rgba(200, 60, 60)),
    one(1379, "equipped mark", 16, 16, 0, 0, 0, 0, Shape::Disc, rgba(240, 200, 60), Form::PaletteTrns),
    one(639, "blocked transfer box", 360, 28, 0, 0, 0, 0, Shape::Page, rgba(250, 214, 206)),
    // The usage text's box (220 x 73 from (149, 383)) lies above and left of
    // the box object's place (152, 418): the hot spot puts the picture around it.
    one(670, "usage info box", 236, 80, 11, 40, 11, 40, Shape::Page, kPaper),
    one(1375, "speech bubble", 196, 136, 8, 8, 18, 8, Shape::Panel, rgba(250, 245, 230)),

    // Created during play.
    one(295, "water bubble", 8, 8, 4, 4, 4, 4, Shape::Disc, rgba(200, 230, 255), Form::PaletteTrns),
    range(picture_manifest::kWaterBubbleRising, 8, 8, 4, 4, Shape::Disc, rgba(200, 230, 255), Form::PaletteTrns),
    one(1006, "step smoke", 16, 16, 8, 8, 8, 8, Shape::Glow, rgba(200, 200, 200), Form::GrayAlpha8),
    one(94, "step smoke puff", 16, 16, 8, 8, 8, 8, Shape::Glow, rgba(200, 200, 200), Form::GrayAlpha8),
    one(259, "water wave", 32, 16, 16, 16, 16, 16, Shape::Disc, rgba(60, 30, 10), Form::PaletteTrns),
    one(248, "water wave", 32, 16, 16, 16, 16, 16, Shape::Disc, rgba(70, 35, 10), Form::PaletteTrns),
    one(400, "water wave", 32, 16, 16, 16, 16, 16, Shape::Disc, rgba(80, 40, 10), Form::PaletteTrns),
    one(1011, "bullet", 8, 8, 4, 4, 4, 4, Shape::Disc, rgba(240, 80, 200), Form::PaletteTrns),
    one(1014, "bullet flying", 8, 8, 4, 4, 4, 4, Shape::Disc, rgba(240, 80, 200), Form::PaletteTrns),
    range(picture_manifest::kBulletCrumbling, 8, 8, 4, 4, Shape::Disc, rgba(200, 80, 160), Form::PaletteTrns),
    one(452, "interaction light", 64, 64, 32, 32, 32, 32, Shape::Glow, rgba(255, 230, 150), Form::Rgba16),
    one(53, "interaction light", 64, 64, 32, 32, 32, 32, Shape::Glow, rgba(255, 230, 150), Form::Rgba16),
    one(1373, "interaction light, touched", 64, 64, 32, 32, 32, 32, Shape::Glow, rgba(255, 255, 200), Form::Rgba16),
    one(1471, "win fader", 32, 32, 0, 0, 0, 0, Shape::Box, kWhite, Form::Gray8),
    one(1935, "win fader", 32, 32, 0, 0, 0, 0, Shape::Box, kWhite, Form::Gray8),
    one(102, "death fader", 32, 32, 0, 0, 0, 0, Shape::Box, kBlack, Form::Gray8),
    one(1271, "death fader", 32, 32, 0, 0, 0, 0, Shape::Box, kBlack, Form::Gray8),
    one(1270, "drop row", 800, 32, 0, 0, 0, 0, Shape::Box, kBlack, Form::Palette),
    range(picture_manifest::kDropRowFalling, 800, 32, 0, 0, Shape::Box, rgba(20, 10, 10), Form::Palette),

    // Bitmap text: the initial picture and the blank glyph (the glyph sets
    // themselves come from glyph_rules).
    one(2177, "text blitter", 8, kGlyphHeight, 0, 0, 0, 0, Shape::Blank, kBlack, Form::PaletteTrns),
    one(kBlankGlyph, "blank glyph", 4, kGlyphHeight, 0, 0, 4, 0, Shape::Blank, kBlack, Form::PaletteTrns),

    // Level decorations.
    one(97, "sine rotator", 16, 40, 8, 40, 8, 40, Shape::Plant, rgba(60, 150, 60), Form::PaletteTrns),
    range(657, 657, "straw", 8, 40, 4, 40, Shape::Plant, rgba(190, 170, 80), Form::PaletteTrns),
    range(662, 663, "straw", 8, 40, 4, 40, Shape::Plant, rgba(190, 170, 80), Form::PaletteTrns),
    range(665, 665, "straw", 8, 40, 4, 40, Shape::Plant, rgba(190, 170, 80), Form::PaletteTrns),
    one(1365, "plant", 16, 40, 8, 40, 8, 40, Shape::Plant, rgba(60, 150, 60), Form::PaletteTrns),
    one(2435, "plant", 16, 40, 8, 40, 8, 40, Shape::Plant, rgba(60, 150, 60), Form::PaletteTrns),
    range(56, 58, "plant", 16, 40, 8, 40, Shape::Plant, rgba(70, 160, 60), Form::PaletteTrns),
    range(49, 50, "plant", 16, 40, 8, 40, Shape::Plant, rgba(80, 140, 50), Form::PaletteTrns),
    range(197, 197, "plant", 16, 40, 8, 40, Shape::Plant, rgba(50, 130, 90), Form::PaletteTrns),
    range(199, 199, "plant", 16, 40, 8, 40, Shape::Plant, rgba(50, 130, 90), Form::PaletteTrns),
    range(202, 202, "plant", 16, 40, 8, 40, Shape::Plant, rgba(50, 130, 90), Form::PaletteTrns),
    range(204, 208, "plant", 16, 40, 8, 40, Shape::Plant, rgba(90, 150, 70), Form::PaletteTrns),
    range(210, 212, "plant", 16, 40, 8, 40, Shape::Plant, rgba(90, 150, 70), Form::PaletteTrns),
    range(233, 233, "plant", 16, 40, 8, 40, Shape::Plant, rgba(110, 160, 60), Form::PaletteTrns),
    range(299, 303, "plant", 16, 40, 8, 40, Shape::Plant, rgba(110, 160, 60), Form::PaletteTrns),
    range(307, 308, "plant", 16, 40, 8, 40, Shape::Plant, rgba(130, 170, 60), Form::PaletteTrns),
    one(40, "plant", 16, 40, 8, 40, 8, 40, Shape::Plant, rgba(130, 170, 60), Form::PaletteTrns),
    one(200, "glow", 64, 64, 32, 32, 32, 32, Shape::Glow, rgba(255, 220, 120), Form::Rgba16),
    one(2179, "glow", 64, 64, 32, 32, 32, 32, Shape::Glow, rgba(255, 180, 90), Form::Rgba16),
    one(201, "fog", 128, 64, 64, 32, 64, 32, Shape::Glow, rgba(230, 230, 230), Form::GrayAlpha8),
    one(2417, "fog", 128, 64, 64, 32, 64, 32, Shape::Glow, rgba(200, 200, 200), Form::GrayAlpha8),
    one(2418, "fog", 128, 64, 64, 32, 64, 32, Shape::Glow, rgba(170, 170, 170), Form::GrayAlpha8),
    one(98, "static decoration", 24, 16, 12, 16, 12, 16, Shape::Grass, rgba(90, 140, 60), Form::PaletteTrns),
    one(218, "ground decoration", 24, 16, 12, 16, 12, 16, Shape::Grass, rgba(90, 140, 60), Form::PaletteTrns),
    one(59, "ground decoration", 24, 16, 12, 16, 12, 16, Shape::Grass, rgba(120, 150, 60), Form::PaletteTrns),
    one(255, "ground decoration", 24, 16, 12, 16, 12, 16, Shape::Grass, rgba(150, 130, 60), Form::PaletteTrns),
    range(71, 86, "pieces above and below ground", 32, 32, 16, 16, Shape::Grass, rgba(80, 150, 60), Form::PaletteTrns),
    // Slope pieces, drawn at angle 0 over a lower-left obstacle triangle and
    // turned by the builder for the other three.
    range(10, 12, "slope pieces", 32, 32, 16, 16, Shape::LowerLeft, rgba(100, 75, 50), Form::PaletteTrns),
    range(18, 18, "slope piece", 32, 32, 16, 16, Shape::LowerLeft, rgba(100, 75, 50), Form::PaletteTrns),
    range(25, 25, "slope piece", 32, 32, 16, 16, Shape::LowerLeft, rgba(100, 75, 50), Form::PaletteTrns),
    range(41, 43, "slope pieces", 32, 32, 16, 16, Shape::LowerLeft, rgba(100, 75, 50), Form::PaletteTrns),
    range(15, 15, "inner corner", 32, 32, 16, 16, Shape::LowerHalf, rgba(100, 75, 50), Form::PaletteTrns),
    range(17, 17, "inner corner", 32, 32, 16, 16, Shape::LowerHalf, rgba(100, 75, 50), Form::PaletteTrns),
    range(2, 2, "inner corner", 32, 32, 16, 16, Shape::LowerHalf, rgba(100, 75, 50), Form::PaletteTrns),
    range(23, 23, "inner corner", 32, 32, 16, 16, Shape::LowerHalf, rgba(100, 75, 50), Form::PaletteTrns),
    range(28, 31, "inner corners", 32, 32, 16, 16, Shape::LowerHalf, rgba(100, 75, 50), Form::PaletteTrns),
    range(33, 39, "inner corners", 32, 32, 16, 16, Shape::LowerHalf, rgba(100, 75, 50), Form::PaletteTrns),
    one(306, "inner corner", 32, 32, 16, 16, 16, 16, Shape::LowerHalf, rgba(100, 75, 50), Form::PaletteTrns),
    range(picture_manifest::kAnimatedDecoration, 32, 32, 16, 16, Shape::Glow, rgba(120, 200, 255)),
    range(picture_manifest::kAnimatedDecorationCompanion, 32, 32, 16, 16, Shape::Glow, rgba(128, 128, 128), Form::GrayAlpha8),
    one(99, "firefly", 8, 8, 4, 4, 4, 4, Shape::Glow, rgba(220, 255, 120)),
    one(46, "firefly", 8, 8, 4, 4, 4, 4, Shape::Glow, rgba(220, 255, 120)),
    one(237, "water surface, type 0", 256, 164, 0, 0, 0, 0, Shape::Water, rgba(120, 40, 10), Form::Rgb8),
    one(263, "water surface, type 1", 256, 164, 0, 0, 0, 0, Shape::Water, rgba(140, 50, 20), Form::Rgb8),
    one(264, "water surface, type 2", 256, 164, 0, 0, 0, 0, Shape::Water, rgba(60, 60, 10), Form::Rgb8),
    one(256, "water surface, type 3", 256, 164, 0, 0, 0, 0, Shape::Water, rgba(100, 20, 60), Form::Rgb8),
    // The water rules use these sizes: glimmers wider than the screen, the
    // distortion at least 116 pixels wide.
    one(100, "glimmer", 832, 3, 0, 0, 0, 0, Shape::Glow, rgba(255, 255, 255), Form::RgbTrns),
    one(1, "glimmer", 832, 3, 0, 0, 0, 0, Shape::Glow, rgba(255, 255, 255), Form::RgbTrns),
    one(45, "glimmer", 832, 3, 0, 0, 0, 0, Shape::Glow, rgba(255, 255, 255), Form::RgbTrns),
    one(52, "glimmer", 832, 3, 0, 0, 0, 0, Shape::Glow, rgba(255, 255, 255), Form::RgbTrns),
    one(401, "water distortion", 128, 64, 0, 0, 0, 0, Shape::Glow, rgba(128, 128, 128), Form::GrayAlpha8),
    one(399, "water distortion", 128, 64, 0, 0, 0, 0, Shape::Glow, rgba(128, 128, 128), Form::GrayAlpha8),
    one(243, "stream", 32, 32, 16, 16, 16, 16, Shape::Glow, rgba(120, 180, 255)),
    range(picture_manifest::kStreamLeft, 32, 32, 16, 16, Shape::Glow, rgba(120, 180, 255)),
    range(picture_manifest::kStreamRight, 32, 32, 16, 16, Shape::Glow, rgba(150, 200, 255)),

    // Containers, people, creatures, triggers.
    one(1050, "item container", 32, 32, 16, 16, 16, 16, Shape::Box, kHolder, Form::Gray8),
    one(1053, "item container of a person facing right", 64, 32, 48, 16, 16, 16, Shape::Box, kHolder, Form::Gray8),
    one(1052, "item container of a person facing left", 64, 32, 0, 16, 32, 16, Shape::Box, kHolder, Form::Gray8),
    one(96, "container display", 32, 32, 16, 16, 16, 16, Shape::Box, rgba(140, 100, 60)),
    one(215, "furnace", 48, 48, 24, 32, 24, 8, Shape::Box, rgba(170, 70, 30)),
    one(245, "moon altar", 32, 48, 16, 32, 16, 16, Shape::Box, rgba(180, 180, 200)),
    one(246, "sun altar", 32, 48, 16, 32, 16, 16, Shape::Box, rgba(230, 190, 60)),
    one(103, "dew altar", 32, 48, 16, 32, 16, 16, Shape::Box, rgba(120, 180, 200)),
    one(402, "chest", 40, 32, 20, 16, 20, 0, Shape::Box, rgba(150, 100, 40)),
    one(654, "coffin", 40, 32, 20, 16, 20, 0, Shape::Box, rgba(80, 70, 70)),
    one(230, "teleportation box", 32, 32, 16, 16, 16, 0, Shape::Box, rgba(120, 60, 180)),
    one(254, "metal box", 32, 32, 16, 16, 16, 0, Shape::Box, rgba(140, 150, 160)),
    one(68, "home", 64, 64, 32, 48, 32, 16, Shape::Box, rgba(170, 120, 80)),
    range(picture_manifest::kPersonContainerDisplays, 32, 48, 16, 32, Shape::Figure, rgba(120, 90, 150)),
    range(picture_manifest::kFish, 32, 16, 16, 8, Shape::Disc, rgba(240, 150, 60), Form::PaletteTrns),
    one(1019, "people", 30, 50, 15, 25, 15, 25, Shape::Figure, rgba(90, 90, 160)),
    range(picture_manifest::kPerson1, 30, 50, 15, 25, Shape::Figure, rgba(200, 120, 120)),
    range(picture_manifest::kPerson2, 30, 50, 15, 25, Shape::Figure, rgba(120, 200, 120)),
    range(picture_manifest::kPerson3, 30, 50, 15, 25, Shape::Figure, rgba(120, 120, 200)),
    range(picture_manifest::kPerson4, 30, 50, 15, 25, Shape::Figure, rgba(200, 200, 120)),
    range(picture_manifest::kPerson5, 30, 50, 15, 25, Shape::Figure, rgba(200, 120, 200)),
    range(picture_manifest::kPerson6, 30, 50, 15, 25, Shape::Figure, rgba(120, 200, 200)),
    range(picture_manifest::kPerson7, 30, 50, 15, 25, Shape::Figure, rgba(160, 100, 60)),
    range(picture_manifest::kPerson8, 30, 50, 15, 25, Shape::Figure, rgba(60, 100, 160)),
    range(picture_manifest::kPerson9, 30, 50, 15, 25, Shape::Figure, rgba(100, 160, 60)),
    range(picture_manifest::kPerson10, 30, 50, 15, 25, Shape::Figure, rgba(180, 180, 180)),
    range(picture_manifest::kPerson11, 30, 50, 15, 25, Shape::Figure, rgba(90, 60, 40)),
    range(picture_manifest::kPerson12, 30, 50, 15, 25, Shape::Figure, rgba(220, 170, 130)),
    range(picture_manifest::kPerson13, 30, 50, 15, 25, Shape::Figure, rgba(140, 60, 100)),
    one(652, "walker", 32, 24, 16, 12, 16, 12, Shape::Disc, rgba(150, 110, 70)),
    range(picture_manifest::kWalkerWalking, 32, 24, 16, 12, Shape::Disc, rgba(150, 110, 70)),
    one(659, "dangers", 32, 16, 16, 12, 16, 12, Shape::Spikes, rgba(180, 180, 190), Form::PaletteTrns),
    one(673, "spikes", 32, 16, 16, 12, 16, 12, Shape::Spikes, rgba(180, 180, 190), Form::PaletteTrns),
    one(674, "spikes", 32, 16, 16, 12, 16, 12, Shape::Spikes, rgba(170, 170, 180), Form::PaletteTrns),
    one(658, "spikes", 32, 16, 16, 12, 16, 12, Shape::Spikes, rgba(160, 160, 170), Form::PaletteTrns),
    one(675, "spikes", 32, 16, 16, 12, 16, 12, Shape::Spikes, rgba(190, 170, 160), Form::PaletteTrns),
    one(676, "spikes", 32, 16, 16, 12, 16, 12, Shape::Spikes, rgba(160, 190, 170), Form::PaletteTrns),
    one(677, "spikes", 32, 16, 16, 12, 16, 12, Shape::Spikes, rgba(170, 160, 190), Form::PaletteTrns),
    one(107, "exploder", 32, 32, 16, 32, 16, 16, Shape::Disc, rgba(200, 60, 160)),
    range(picture_manifest::kExploderComingOut, 32, 32, 16, 32, Shape::Disc, rgba(200, 60, 160)),
    range(picture_manifest::kExploderAttacking, 32, 32, 16, 32, Shape::Disc, rgba(220, 90, 60)),
    one(214, "bird", 16, 12, 8, 12, 8, 12, Shape::Disc, rgba(60, 60, 70), Form::PaletteTrns),
    range(picture_manifest::kBirdFlying, 16, 12, 8, 12, Shape::Disc, rgba(60, 60, 70), Form::PaletteTrns),
    one(101, "effect", 48, 48, 24, 24, 24, 24, Shape::Glow, rgba(255, 240, 200)),
    range(picture_manifest::kEffectPlaying, 48, 48, 24, 24, Shape::Glow, rgba(255, 240, 200)),
    one(1423, "win sprite", 32, 32, 16, 16, 16, 16, Shape::Box, rgba(255, 215, 0), Form::Gray8),
    one(643, "hidden savepoint", 32, 32, 16, 16, 16, 16, Shape::Box, rgba(0, 200, 0), Form::Gray8),
    // Tested by pixels as a trigger, so its body is opaque.
    one(1372, "teleporter", 32, 64, 16, 48, 16, 16, Shape::Box, rgba(120, 60, 200)),

    // Rows whose values are telling in their own right.
    one(463, "spare with points outside the picture", 24, 24, -1, 1, 22, -2, Shape::Box, rgba(90, 90, 90)),
};
// clang-format on

// One picture's row and drawing recipe, after the rules.
struct Spec {
    Rule rule;
    int index;
    int glyph_char = -1;  // the byte drawn for a glyph picture
    int glyph_set = 0;
};

// The 97 characters of the bitmap font, in frame order (Windows-1252 bytes).
inline std::vector<int> glyph_characters() {
    std::vector<int> chars;
    for (int k = 0; k < picture_manifest::kGlyphCount; ++k) {
        chars.push_back(static_cast<unsigned char>(picture_manifest::kGlyphCharacters[k]));
    }
    return chars;
}

// Advance width in pixels of a character of the bitmap font.
inline int glyph_advance(int c) {
    const std::string ones = "'|";
    const std::string twos = ",./:;ijl";
    const std::string threes = "!()-I[]`frt";
    const std::string fours = "?Jacegsx\xE9\"";
    const std::string fives = "#$*0123456789S^_bdhknoquvz{}~";
    const std::string sixes = "+<=>EFLPpy\xC9\xFA";
    const std::string sevens = "BCRTVYZ";
    const std::string eights = "&ADGHKNOQUXmw\xDA";
    const auto has = [c](const std::string& set) {
        return set.find(static_cast<char>(c)) != std::string::npos;
    };
    if (has(ones))
        return 1;
    if (has(twos))
        return 2;
    if (has(threes))
        return 3;
    if (has(fours))
        return 4;
    if (has(fives))
        return 5;
    if (has(sixes))
        return 6;
    if (has(sevens))
        return 7;
    if (has(eights))
        return 8;
    if (c == '%')
        return 9;
    if (c == '@' || c == 'W')
        return 10;
    if (c == 'M')
        return 11;
    return 4;
}

// The resolved spec of every picture, in index order.
inline std::vector<Spec> resolve_specs() {
    std::vector<Spec> specs(kPictureCount);
    for (const Rule& rule : kRules) {
        for (int i = rule.first; i <= rule.last; ++i) {
            specs[size_t(i)] = Spec{rule, i};
        }
    }
    const std::vector<int> chars = glyph_characters();
    for (int set = 0; set < 2; ++set) {
        const int first = set == 0 ? kGlyphSet0First : kGlyphSet1First;
        for (size_t k = 0; k < chars.size(); ++k) {
            const int w = glyph_advance(chars[k]);
            Spec& s = specs[size_t(first) + k];
            s.rule = one(first + int(k), "glyph", w, kGlyphHeight, 0, 0, w, 0, Shape::Glyph,
                         set == 0 ? rgba(30, 20, 10) : kWhite, Form::Rgba8);
            s.glyph_char = chars[k];
            s.glyph_set = set;
        }
    }
    for (Spec& s : specs) {
        Rule& r = s.rule;
        if (r.hot_x == kHotIsCentre)
            r.hot_x = r.width / 2;
        if (r.hot_y == kHotIsCentre)
            r.hot_y = r.height / 2;
        if (r.action_x == kActionIsHot)
            r.action_x = r.hot_x;
        if (r.action_y == kActionIsHot)
            r.action_y = r.hot_y;
    }
    return specs;
}

// ---- drawing ----

inline uint32_t shade(uint32_t c, double f, int a = -1) {
    const auto ch = [f](int v) { return std::clamp(int(std::lround(v * f)), 0, 255); };
    return rgba(ch(png_encode::red(c)), ch(png_encode::green(c)), ch(png_encode::blue(c)),
                a < 0 ? png_encode::alpha(c) : a);
}

// A spare picture's colour: spread over the hue circle by index.
inline uint32_t index_colour(int index) {
    const int h = (index * 47) % 360;
    const int x = 255 * (60 - std::abs(h % 120 - 60)) / 60;
    const int r = h < 120 ? 255 - x * (h >= 60) : (h < 240 ? 0 : x);
    const int g = h < 120 ? (h < 60 ? x : 255) : (h < 240 ? 255 - x * (h >= 180) : 0);
    const int b = h < 120 ? 0 : (h < 240 ? (h < 180 ? x : 255) : 255 - x * (h >= 300));
    return rgba(55 + r * 200 / 255, 55 + g * 200 / 255, 55 + b * 200 / 255);
}

// The two looks of the bitmap font: DejaVu Sans for set 0, DejaVu Sans Bold
// for set 1, both at 12 pixels to the em.
constexpr int kGlyphPixelSize = 12;
// Rows of a glyph picture above its baseline; the three below take descenders.
constexpr int kGlyphBaseline = 11;

struct GlyphFonts {
    text_drawing::FontFiles files;
    FT_Library library = nullptr;
    FT_Face faces[2] = {nullptr, nullptr};

    explicit GlyphFonts(const std::string& font_dir)
        : files(font_dir, {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}), library(files.library()) {
        for (int i = 0; i < 2; ++i) {
            faces[i] = files.face(size_t(i));
            if (faces[i] != nullptr && FT_Set_Pixel_Sizes(faces[i], 0, kGlyphPixelSize) != 0) {
                faces[i] = nullptr;
            }
        }
    }
};

// Loads a character's outline into its face's glyph slot, fitted to a w x h
// cell whose origin is the cell's lower-left corner: a letter wider than its
// advance is narrowed to it and centred, one taller than the rows above and
// below the baseline is flattened about the baseline, so its ink lies wholly
// inside the cell and nothing of it is cut (the advance widths are the
// layout's, much narrower than the font's own). Null without the font or the
// character.
inline FT_Outline* fitted_glyph_outline(GlyphFonts& fonts, int set, int c, int w, int h) {
    FT_Face face = fonts.faces[set];
    if (face == nullptr ||
        FT_Load_Char(face, FT_ULong(c), FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return nullptr;
    }
    FT_Outline* outline = &face->glyph->outline;
    FT_BBox box;
    FT_Outline_Get_CBox(outline, &box);
    const FT_Pos width = box.xMax - box.xMin;
    const FT_Pos cell = FT_Pos(w) * 64;
    const FT_Pos above = FT_Pos(kGlyphBaseline) * 64;
    const FT_Pos below = FT_Pos(h - kGlyphBaseline) * 64;
    double squeeze_y = 1.0;
    if (box.yMax > above) {
        squeeze_y = std::min(squeeze_y, double(above) / double(box.yMax));
    }
    if (box.yMin < -below) {
        squeeze_y = std::min(squeeze_y, double(below) / double(-box.yMin));
    }
    const double squeeze_x = width > cell ? double(cell) / double(width) : 1.0;
    FT_Matrix fit{FT_Fixed(std::floor(squeeze_x * 65536.0)), 0, 0,
                  FT_Fixed(std::floor(squeeze_y * 65536.0))};
    FT_Outline_Transform(outline, &fit);
    FT_Outline_Get_CBox(outline, &box);
    const FT_Pos centred = -box.xMin + (cell - (box.xMax - box.xMin)) / 2;
    const FT_Pos dx = std::max(-box.xMin, std::min(centred, cell - box.xMax));
    FT_Outline_Translate(outline, dx, below);
    return outline;
}

// The extent of a character's fitted outline in the cell, in pixels from the
// cell's top-left corner (y down); all zero without the font.
struct GlyphInk {
    double left = 0, top = 0, right = 0, bottom = 0;
};
inline GlyphInk glyph_ink(GlyphFonts& fonts, int set, int c, int w, int h) {
    const FT_Outline* outline = fitted_glyph_outline(fonts, set, c, w, h);
    if (outline == nullptr || outline->n_points == 0) {
        return {};
    }
    FT_BBox box;
    FT_Outline_Get_CBox(outline, &box);
    return {box.xMin / 64.0, h - box.yMax / 64.0, box.xMax / 64.0, h - box.yMin / 64.0};
}

// Coverage (0..255) of a character in a w x h cell with its baseline on row
// 11, rendered into a picture `margin` pixels larger on every side (the cell
// then starts at (margin, margin)). Without the font file, a plain bar
// stands for the letter.
inline std::vector<int> glyph_coverage(GlyphFonts& fonts, int set, int c, int w, int h,
                                       int margin = 0) {
    const int cw = w + 2 * margin;
    const int ch = h + 2 * margin;
    std::vector<int> cov(size_t(cw) * ch, 0);
    FT_Outline* outline = fitted_glyph_outline(fonts, set, c, w, h);
    if (outline == nullptr) {
        for (int y = 3; y < 11; ++y) {
            for (int x = 0; x + 1 < std::max(w, 2); ++x) {
                cov[size_t(y + margin) * cw + x + margin] = 255;
            }
        }
        return cov;
    }
    FT_Outline_Translate(outline, FT_Pos(margin) * 64, FT_Pos(margin) * 64);
    std::vector<unsigned char> gray(cov.size(), 0);
    FT_Bitmap bitmap{};
    bitmap.rows = unsigned(ch);
    bitmap.width = unsigned(cw);
    bitmap.pitch = cw;
    bitmap.buffer = gray.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    if (FT_Outline_Get_Bitmap(fonts.library, outline, &bitmap) == 0) {
        std::copy(gray.begin(), gray.end(), cov.begin());
    }
    return cov;
}

inline void fill_rect(Rgba& p, int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
            p.at(x, y) = c;
        }
    }
}

inline void draw_rim(Rgba& p, int thickness, uint32_t c) {
    fill_rect(p, 0, 0, p.width, thickness, c);
    fill_rect(p, 0, p.height - thickness, p.width, p.height, c);
    fill_rect(p, 0, 0, thickness, p.height, c);
    fill_rect(p, p.width - thickness, 0, p.width, p.height, c);
}

// A small mark whose place depends on the picture's position in its rule, so
// the frames of an animation differ.
inline void frame_mark(Rgba& p, int k, uint32_t c) {
    if (p.width < 6 || p.height < 6) {
        return;
    }
    const int span = std::max(1, p.width - 4);
    const int x = 2 + (k * 3) % span;
    fill_rect(p, x, 1, x + 2, 3, c);
}

// The colour the screen shows beneath a picture of words: the white frame,
// a menu panel over it, or the plate of an information page.
inline uint32_t screen_under(const picture_words::Words& words) {
    const uint32_t white = rgba(255, 255, 255);
    if (words.under == picture_words::kOnWhite) {
        return white;
    }
    const Rule* beneath = nullptr;
    for (const Rule& rule : kRules) {
        if (rule.first <= words.under && words.under <= rule.last) {
            beneath = &rule;
        }
    }
    if (beneath == nullptr) {
        return white;
    }
    if (beneath->shape == Shape::Panel) {
        return text_drawing::over(shade(beneath->colour, 1.0, 200), white);
    }
    const picture_words::Words* page = picture_words::words_of(words.under);
    return page == nullptr
               ? white
               : picture_words::shown_plate(
                     page->look, picture_words::colours_of(page->look, beneath->colour).plate,
                     screen_under(*page));
}

inline Rgba draw_picture(const Spec& s, GlyphFonts& fonts) {
    const Rule& r = s.rule;
    const int w = r.width;
    const int h = r.height;
    const int k = s.index - r.first;
    uint32_t c = r.colour == 0 ? index_colour(s.index) : r.colour;
    Rgba p(w, h, 0);
    const double cx = (w - 1) / 2.0;
    const double cy = (h - 1) / 2.0;
    switch (r.shape) {
        case Shape::Box:
            fill_rect(p, 0, 0, w, h, c);
            if (w > 4 && h > 4 && r.form != Form::Gray8 && r.form != Form::Gray1 &&
                r.form != Form::Gray1Trns) {
                draw_rim(p, 1, shade(c, 0.6));
                frame_mark(p, k, shade(c, 0.3));
            }
            break;
        case Shape::Outline:
            draw_rim(p, 2, c);
            break;
        case Shape::Panel:
            fill_rect(p, 0, 0, w, h, shade(c, 1.0, 200));
            draw_rim(p, 2, shade(c, 0.5));
            break;
        case Shape::Page:
            fill_rect(p, 0, 0, w, h, shade(c, 1.0, 240));
            draw_rim(p, 2, shade(c, 0.45));
            break;
        case Shape::Label:
            if (const picture_words::Words* words = picture_words::words_of(s.index)) {
                picture_words::draw(p, *words, c, screen_under(*words));
            }
            if (r.form == Form::PaletteTrns) {
                // Clear corners so the tRNS entries are used.
                p.at(0, 0) = p.at(w - 1, 0) = p.at(0, h - 1) = p.at(w - 1, h - 1) = 0;
            }
            break;
        case Shape::Disc:
        case Shape::Dot:
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const double dx = (x - cx) / (w / 2.0);
                    const double dy = (y - cy) / (h / 2.0);
                    if (dx * dx + dy * dy <= 1.0) {
                        p.at(x, y) = dx * dx + dy * dy > 0.55 ? shade(c, 0.7) : c;
                    }
                }
            }
            if (r.shape == Shape::Disc) {
                frame_mark(p, k, shade(c, 0.4));
            }
            break;
        case Shape::Glow:
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const double dx = (x - cx) / (w / 2.0);
                    const double dy = (y - cy) / (h / 2.0);
                    const double d = std::sqrt(dx * dx + dy * dy);
                    const double phase = 1.0 + 0.15 * std::sin(k * 0.7);
                    const double a = std::clamp(1.0 - d * phase, 0.0, 1.0);
                    p.at(x, y) = (c & 0x00FFFFFFu) | uint32_t(std::lround(a * a * 255)) << 24;
                }
            }
            break;
        case Shape::Gradient:
            for (int y = 0; y < h; ++y) {
                const int a = h > 1 ? y * 255 / (h - 1) : 255;
                fill_rect(p, 0, y, w, y + 1, (c & 0x00FFFFFFu) | uint32_t(a) << 24);
            }
            break;
        case Shape::Figure: {
            const uint32_t skin = rgba(230, 190, 150);
            const int head = std::max(2, w / 4);
            for (int y = 1; y < 1 + 2 * head; ++y) {
                for (int x = 0; x < w; ++x) {
                    const double dx = x - cx;
                    const double dy = y - (1 + head);
                    if (dx * dx + dy * dy <= head * head) {
                        p.at(x, y) = skin;
                    }
                }
            }
            const int body0 = 1 + 2 * head;
            const int legs = h - h / 4;
            fill_rect(p, w / 2 - w / 4, body0, w / 2 + w / 4, legs, c);
            // Legs and arms swing with the frame; the feet are on the last row.
            const int swing = (k % 6) - 3;
            fill_rect(p, w / 2 - w / 4 + swing / 2, legs, w / 2 - 1 + swing / 2, h, shade(c, 0.6));
            fill_rect(p, w / 2 + 1 - swing / 2, legs, w / 2 + w / 4 - swing / 2, h, shade(c, 0.6));
            fill_rect(p, w / 2 - w / 4 - 3, body0 + 2 + swing, w / 2 - w / 4,
                      body0 + 4 + h / 5 + swing, shade(c, 0.8));
            fill_rect(p, w / 2 + w / 4, body0 + 2 - swing, w / 2 + w / 4 + 3,
                      body0 + 4 + h / 5 - swing, shade(c, 0.8));
            break;
        }
        case Shape::Plant: {
            const int stem = w / 2;
            fill_rect(p, stem - 1, h / 6, stem + 1, h, shade(c, 0.7));
            for (int y = h / 6 + (k % 3); y < h - 4; y += 7) {
                const int dir = (y / 7) % 2 == 0 ? -1 : 1;
                for (int i = 1; i < w / 2; ++i) {
                    const int x = stem + dir * i;
                    fill_rect(p, x, y - i / 3, x + 1, y - i / 3 + 2, c);
                }
            }
            break;
        }
        case Shape::Ground:
            fill_rect(p, 0, 0, w, h, c);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const unsigned v =
                        unsigned(x * 73856093u ^ y * 19349663u ^ unsigned(s.index) * 83492791u);
                    if (v % 11 == 0) {
                        p.at(x, y) = shade(c, 0.75);
                    } else if (v % 13 == 0) {
                        p.at(x, y) = shade(c, 1.2);
                    }
                }
            }
            fill_rect(p, 0, 0, w, 3, rgba(70, 140, 50));
            break;
        case Shape::Grass:
            for (int x = 0; x < w; ++x) {
                const int tall = h / 4 + int((unsigned(x * 2654435761u) ^ unsigned(s.index)) %
                                             unsigned(std::max(1, h / 2)));
                fill_rect(p, x, h - tall, x + 1, h, (x % 3 == 0) ? shade(c, 0.7) : c);
            }
            break;
        case Shape::LowerLeft:
        case Shape::LowerRight:
        case Shape::UpperLeft:
        case Shape::UpperRight: {
            const bool right = r.shape == Shape::LowerRight || r.shape == Shape::UpperRight;
            const bool lower = r.shape == Shape::LowerLeft || r.shape == Shape::LowerRight;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Distances from the right-angled corner's two sides.
                    const int across = right ? w - 1 - x : x;
                    const int down = lower ? h - 1 - y : y;
                    if (across * (h - 1) + down * (w - 1) <= (w - 1) * (h - 1)) {
                        p.at(x, y) = c;
                    }
                }
            }
            break;
        }
        case Shape::LowerHalf:
            fill_rect(p, 0, h / 2, w, h, c);
            break;
        case Shape::Spikes: {
            const int teeth = std::max(1, w / 8);
            const int tooth = w / teeth;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const int t = x % tooth;
                    const int half = tooth / 2;
                    const int reach = std::abs(t - half) * h / std::max(1, half);
                    if (y >= reach)
                        p.at(x, y) = (t < half) ? c : shade(c, 0.75);
                }
            }
            break;
        }
        case Shape::Dunes:
            for (int x = 0; x < w; ++x) {
                const double top =
                    h * (0.45 + 0.2 * std::sin(x * 0.021) + 0.1 * std::sin(x * 0.057 + 1.0));
                for (int y = std::max(0, int(top)); y < h; ++y) {
                    p.at(x, y) = y - int(top) < 3 ? shade(c, 1.15) : c;
                }
            }
            break;
        case Shape::Water:
            fill_rect(p, 0, 0, w, h, c);
            fill_rect(p, 0, 0, w, 2, shade(c, 0.3));
            break;
        case Shape::Blank:
            break;
        case Shape::Glyph: {
            const std::vector<int> cov = glyph_coverage(fonts, s.glyph_set, s.glyph_char, w, h);
            // Set 1 gets a dark rim so it reads on any background.
            if (s.glyph_set == 1) {
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        int m = 0;
                        for (int dy = -1; dy <= 1; ++dy) {
                            for (int dx = -1; dx <= 1; ++dx) {
                                const int xx = x + dx;
                                const int yy = y + dy;
                                if (xx >= 0 && xx < w && yy >= 0 && yy < h) {
                                    m = std::max(m, cov[size_t(yy) * w + xx]);
                                }
                            }
                        }
                        p.at(x, y) = rgba(20, 20, 30, m * 3 / 4);
                    }
                }
            }
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const int a = cov[size_t(y) * w + x];
                    if (a > 0) {
                        const uint32_t under = p.at(x, y);
                        const int ua = png_encode::alpha(under);
                        const int out_a = a + ua * (255 - a) / 255;
                        const auto mix = [&](int fg, int bg) {
                            return out_a == 0 ? 0 : (fg * a + bg * ua * (255 - a) / 255) / out_a;
                        };
                        p.at(x, y) = rgba(mix(png_encode::red(c), png_encode::red(under)),
                                          mix(png_encode::green(c), png_encode::green(under)),
                                          mix(png_encode::blue(c), png_encode::blue(under)), out_a);
                    }
                }
            }
            break;
        }
    }
    return p;
}

// Stores the picture in its rule's form; a palette form with too many colours
// falls back to RGBA.
inline std::vector<uint8_t> encode_picture(const Rgba& picture, const Rule& r) {
    Form form = r.form;
    if ((form == Form::Palette || form == Form::PaletteTrns) &&
        png_encode::palette_of(picture, form == Form::PaletteTrns).empty()) {
        form = Form::Rgba8;
    }
    png_encode::Options options;
    options.interlaced = r.interlaced;
    return png_encode::encode(picture, form, options);
}

struct Row {
    int offset, hot_x, hot_y, action_x, action_y;
};

struct Output {
    std::vector<uint8_t> archive;     // World/Sprites.dat
    std::vector<Row> rows;            // one per picture
    std::string table;                // World/Sprites.table
    std::vector<uint8_t> blank_item;  // Data/Blank Item.png
};

// The empty-slot icon: black, which the item pictures' colour key makes
// transparent, with a faint frame where an item icon's face lies.
inline Rgba blank_item_picture() {
    Rgba p(24, 24, rgba(0, 0, 0));
    for (int i = 3; i <= 20; i += 2) {
        p.at(i, 3) = p.at(i, 20) = p.at(3, i) = p.at(20, i) = rgba(120, 110, 100);
    }
    return p;
}

inline Output build(const std::string& font_dir = "/usr/share/fonts/truetype/dejavu") {
    GlyphFonts fonts(font_dir);
    Output out;
    const std::vector<Spec> specs = resolve_specs();
    out.table =
        "# Image table of Sprites.dat: one row per picture, in stream order.\n"
        "# offset hot_x hot_y action_x action_y\n";
    for (const Spec& s : specs) {
        const Rgba picture = draw_picture(s, fonts);
        const std::vector<uint8_t> stream = encode_picture(picture, s.rule);
        const Row row{int(out.archive.size()), s.rule.hot_x, s.rule.hot_y, s.rule.action_x,
                      s.rule.action_y};
        out.rows.push_back(row);
        out.table += std::to_string(row.offset) + " " + std::to_string(row.hot_x) + " " +
                     std::to_string(row.hot_y) + " " + std::to_string(row.action_x) + " " +
                     std::to_string(row.action_y) + "\n";
        out.archive.insert(out.archive.end(), stream.begin(), stream.end());
    }
    out.blank_item = png_encode::encode(blank_item_picture(), Form::Rgb8);
    return out;
}

}  // namespace picture_set

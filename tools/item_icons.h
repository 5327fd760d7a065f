// The item icons of the demo and tutorial worlds: one 24 x 24 picture per
// item, written as "<world>/Item Icons/<item>.png" into the game's working
// folder at build time.
//
// The inventory draws an icon at the left end of a row 24 pixels high and
// starts the item's caption 24 pixels to the right of it, so an icon is at
// most 24 pixels square; the icon's face takes the middle 18 x 18 pixels,
// clear of the panel's rim on its left and of the caption on its right.
// Icons are opaque RGB: black is the item pictures' colour key, so the black
// around the face is clear on screen and no look uses pure black. The items the way through the
// demo world needs have a dark frame and a pale diamond; every other item a white frame and a dark
// mark on its own colour.
//
// Header-only so that the generator program and its tests share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "png_encode.h"

namespace item_icons {

using png_encode::Rgba;
using png_encode::rgba;

constexpr int kIconSize = 24;
constexpr int kFaceInset = 3;  // black (clear) columns and rows around the face

enum class Mark { Disc, Diamond, Square, Bar };

struct Look {
    const char* world;  // the world's folder in the game folder
    const char* item;   // the item's name, as Items.ini names its group
    uint32_t face;
    Mark mark;
    uint32_t ink;
    bool on_the_way;  // dark frame, pale diamond
};

constexpr const char* kDemo = "Worlds/Demo World";
constexpr const char* kTutorial = "Worlds/Tutorial";
constexpr uint32_t kWhite = rgba(255, 255, 255);

// clang-format off
inline const std::vector<Look> kLooks = {
    {kDemo, "Glass Vial", rgba(200, 200, 230), Mark::Diamond, kWhite, true},
    {kDemo, "Iron Key", rgba(110, 110, 120), Mark::Diamond, kWhite, true},
    {kDemo, "Spring Boots", rgba(170, 120, 60), Mark::Diamond, kWhite, true},
    {kDemo, "Moon Dew", rgba(120, 160, 230), Mark::Diamond, kWhite, true},
    {kDemo, "Ember Salt", rgba(230, 120, 40), Mark::Diamond, kWhite, true},
    {kDemo, "Philosopher Stone", rgba(200, 60, 60), Mark::Diamond, kWhite, true},
    {kDemo, "Salt Journal", rgba(157, 177, 185), Mark::Disc, rgba(55, 31, 25), false},
    {kDemo, "Bone Flute", rgba(147, 203, 178), Mark::Disc, rgba(31, 59, 26), false},
    {kDemo, "Bright Coin", rgba(140, 117, 170), Mark::Disc, rgba(55, 38, 27), false},
    {kDemo, "Copper Ring", rgba(124, 226, 169), Mark::Disc, rgba(35, 47, 41), false},
    {kDemo, "Old Coin", rgba(133, 189, 83), Mark::Disc, rgba(34, 21, 46), false},
    {kDemo, "Brass Gear", rgba(210, 98, 200), Mark::Diamond, rgba(22, 54, 23), false},
    {kDemo, "Dew Pearl", rgba(167, 161, 113), Mark::Diamond, rgba(38, 22, 40), false},
    {kDemo, "Map Fragment", rgba(196, 90, 187), Mark::Diamond, rgba(42, 45, 25), false},
    {kDemo, "Seed Pouch", rgba(200, 194, 93), Mark::Diamond, rgba(51, 38, 37), false},
    {kDemo, "Star Chart", rgba(96, 190, 106), Mark::Diamond, rgba(57, 31, 32), false},
    {kDemo, "Sun Shard", rgba(184, 222, 174), Mark::Diamond, rgba(43, 26, 44), false},
    {kDemo, "Cave Moss", rgba(161, 105, 133), Mark::Square, rgba(55, 36, 28), false},
    {kDemo, "Feather", rgba(160, 80, 96), Mark::Square, rgba(42, 47, 29), false},
    {kDemo, "Honey Cake", rgba(90, 159, 151), Mark::Square, rgba(47, 29, 42), false},
    {kDemo, "Salt Crystal", rgba(162, 115, 196), Mark::Square, rgba(25, 30, 39), false},
    {kDemo, "Walking Stick", rgba(175, 108, 137), Mark::Square, rgba(26, 28, 37), false},
    {kDemo, "Clay Cup", rgba(143, 145, 205), Mark::Bar, rgba(54, 49, 58), false},
    {kDemo, "Lantern Oil", rgba(136, 169, 129), Mark::Bar, rgba(21, 48, 46), false},
    {kDemo, "Rope", rgba(93, 97, 194), Mark::Bar, rgba(50, 24, 33), false},
    {kDemo, "Silver Scale", rgba(153, 160, 227), Mark::Bar, rgba(44, 36, 56), false},
    {kDemo, "Thread Spool", rgba(178, 184, 120), Mark::Bar, rgba(46, 48, 34), false},
    {kDemo, "Ward Charm", rgba(156, 144, 102), Mark::Bar, rgba(43, 29, 30), false},
    {kTutorial, "Tutorial Scroll", rgba(230, 210, 150), Mark::Diamond, rgba(120, 80, 40), true},
};
// clang-format on

// How much of the pixel (x, y) the mark covers, 0 to 16, from 4 x 4 samples.
inline int mark_cover(Mark mark, int x, int y) {
    constexpr double kCentre = kIconSize / 2.0;
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            const double dx = x + (sx + 0.5) / 4 - kCentre;
            const double dy = y + (sy + 0.5) / 4 - kCentre;
            const double ax = dx < 0 ? -dx : dx;
            const double ay = dy < 0 ? -dy : dy;
            bool in = false;
            switch (mark) {
                case Mark::Disc:
                    in = dx * dx + dy * dy <= 5.0 * 5.0;
                    break;
                case Mark::Diamond:
                    in = ax + ay <= 5.75;
                    break;
                case Mark::Square:
                    in = ax <= 3.5 && ay <= 3.5;
                    break;
                case Mark::Bar:
                    in = ax <= 5.0 && ay <= 2.25;
                    break;
            }
            inside += in ? 1 : 0;
        }
    }
    return inside;
}

inline Rgba draw_icon(const Look& look) {
    const auto mix = [](uint32_t a, uint32_t b, int part, int whole) {
        const auto ch = [&](int va, int vb) { return (va * (whole - part) + vb * part) / whole; };
        return rgba(ch(png_encode::red(a), png_encode::red(b)),
                    ch(png_encode::green(a), png_encode::green(b)),
                    ch(png_encode::blue(a), png_encode::blue(b)));
    };
    const int first = kFaceInset;
    const int last = kIconSize - 1 - kFaceInset;
    Rgba p(kIconSize, kIconSize, rgba(0, 0, 0));
    for (int y = first; y <= last; ++y) {
        for (int x = first; x <= last; ++x) {
            const bool rim = x == first || y == first || x == last || y == last;
            const bool band = x == first + 1 || y == first + 1 || x == last - 1 || y == last - 1;
            if (rim) {
                p.at(x, y) = look.on_the_way ? rgba(40, 30, 20) : kWhite;
            } else if (band && !look.on_the_way) {
                p.at(x, y) = mix(look.face, kWhite, 1, 14);
            } else {
                p.at(x, y) = mix(look.face, look.ink, mark_cover(look.mark, x, y), 16);
            }
        }
    }
    return p;
}

// The path of an icon in the game folder, and its PNG stream.
inline std::string icon_path(const Look& look) {
    return std::string(look.world) + "/Item Icons/" + look.item + ".png";
}
inline std::vector<uint8_t> icon_stream(const Look& look) {
    return png_encode::encode(draw_icon(look), png_encode::Form::Rgb8);
}

}  // namespace item_icons

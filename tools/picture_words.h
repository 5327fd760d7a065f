// What the generated pictures that stand for words say, and how they are
// laid out: logos, titles, menu labels, hints, the information pages after a
// won game with their links, and the worlds' credits pages ("Credits.png").
//
// Each entry names its image-table index, its look and the picture the game
// draws beneath it; the picture set (picture_set.h) gives size and accent
// colour. Sizes follow the places the menu puts the pictures; blocks of the
// information pages keep clear of the links drawn over them.
//
// Header-only so that the generator programs and their tests share it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "text_drawing.h"

namespace picture_words {

using png_encode::Rgba;
using png_encode::rgba;
using text_drawing::Align;
using text_drawing::Block;
using text_drawing::Font;
using text_drawing::Line;

// How a picture of words is drawn, from its accent colour.
enum class Look {
    Plate,   // pale plate, dark words in the accent colour (menu labels, hints)
    Banner,  // dark plate with an accent rim, light words (logos, title)
    Page,    // a dark page with an accent frame and light words
    Link,    // drawn additively: a faint plate and bright words
};

// The picture beneath is the white frame background.
constexpr int kOnWhite = -1;

// Where a plate lies in its picture; the rest of the picture is clear. A
// width of 0 covers the whole picture.
struct Plate {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Words {
    int index;
    Look look;
    int under;                  // the image-table index of the picture beneath, or kOnWhite
    std::vector<Block> blocks;  // in the plate's coordinates
    Plate plate = {};
};

// The least plate a menu label keeps clear around its letters.
constexpr int kItemMargin = 4;

namespace detail {

// One centred line filling a small label.
inline Words label(int index, Look look, int under, const char* text) {
    return {index, look, under, {{1, 1, -1, -1, {{text}}}}};
}

// A menu label whose words keep a margin of plate around them; the plate
// lies in its picture as `plate` says (the whole picture by default).
inline Words item(int index, int under, Plate plate, std::vector<Line> lines, int largest = 0) {
    constexpr int m = kItemMargin + 1;
    return {index, Look::Plate, under, {{m, m, -m, -m, std::move(lines), largest}}, plate};
}

// The game's title on a banner.
inline Words title(int index) {
    return {index,
            Look::Banner,
            kOnWhite,
            {{14, 12, 372, 76, {{"Salt of Embers", Font::SerifBold}}, 60}}};
}

// A slot label: its name large, its state below.
inline Words slot(int index, int n, bool saved) {
    const std::string name = "Slot " + std::to_string(n);
    return item(index, 235, {}, {{name}, {saved ? "saved" : "empty", Font::Sans, 0.7}}, 22);
}

// A setting of the options page: what it is, small, above its value, on an
// 80 x 36 plate at the picture's left.
inline Words setting(int index, const char* what, const char* value) {
    return item(index, 1276, {0, 0, 80, 36}, {{what, Font::Sans, 0.75}, {value}}, 16);
}

// A link: what it opens.
inline Words link(int index, int under, const char* text) {
    return {index, Look::Link, under, {{2, 1, -2, -1, {{text}}, 14}}};
}

// A heading and prose at the top of an information page.
inline std::vector<Block> page_top(const char* heading, std::vector<Line> prose) {
    for (Line& line : prose) {
        line.font = Font::Sans;
    }
    return {{16, 10, 768, 38, {{heading, Font::SerifBold}}, 30}, {16, 54, 768, 56, prose, 19}};
}

// Words beside a link, ending a few pixels left of it.
inline Block beside(int link_x, int link_y, const char* text) {
    return {16, link_y, link_x - 24, 18, {{text, Font::Sans}}, 15, Align::Right};
}

inline Block page_foot(const char* text) {
    return {16, 190, 768, 36, {{text, Font::Sans}}, 17};
}

}  // namespace detail

// Every picture of words of the image table.
inline const std::vector<Words>& all_words() {
    using namespace detail;
    static const std::vector<Words> words = {
        // "Logotypes": the studio, the music, the game.
        {1388,
         Look::Banner,
         kOnWhite,
         {{16, 28, 288, 70, {{"Tovmere", Font::SerifBold}}, 56},
          {16, 104, 288, 30, {{"presents", Font::Sans}}, 24}}},
        {1382,
         Look::Banner,
         kOnWhite,
         {{16, 26, 288, 30, {{"music by", Font::Sans}}, 24},
          {16, 62, 288, 70, {{"Dorvish", Font::SerifBold}}, 56}}},
        {1390,
         Look::Banner,
         kOnWhite,
         {{16, 30, 288, 66, {{"Salt of Embers", Font::SerifBold}}, 48},
          {16, 104, 288, 28, {{"a Tovmere game", Font::Sans}}, 22}}},

        // "Game Title" and the title on every menu page.
        title(1464),
        title(422),
        {296, Look::Plate, kOnWhite, {{4, 2, 198, 20, {{"The Game", Font::Serif}}}}},

        // The main page's items and Back, on their panels: 88 x 28 plates
        // 100 pixels apart under the cursor's steps, their tops 78 pixels
        // below the cursor's y, each `x` right of and `y` below the corner
        // where the menu places its picture.
        item(1363, 1274, {26, 5, 88, 28}, {{"Tutorial"}}),
        item(1378, 1274, {12, 5, 88, 28}, {{"Play"}}),
        item(1386, 1274, {15, 5, 88, 28}, {{"Erase"}}),
        item(89, 1274, {21, 5, 88, 28}, {{"Options"}}),
        item(1449, 1274, {15, 20, 88, 40}, {{"Film &"}, {"Music"}}, 16),
        item(1394, 1274, {20, 5, 88, 28}, {{"Credits"}}),
        item(1398, 1274, {9, 5, 88, 28}, {{"Exit"}}),
        // Back stands on the slot and the options page; its plate is under
        // the cursor on both (one pixel off on the options page).
        item(1937, 235, {13, 5, 88, 28}, {{"Back"}}),

        // The slot and erase page.
        slot(2139, 1, false),
        slot(2162, 1, true),
        slot(2157, 2, false),
        slot(2170, 2, true),
        slot(2175, 3, false),
        slot(2174, 3, true),
        item(1389, 235, {}, {{"Hold Enter to Erase"}}),

        // The options page.
        setting(2035, "Quality", "High"),
        setting(2032, "Quality", "Medium"),
        setting(2036, "Quality", "Low"),
        setting(2148, "Window Mode", "Window"),
        setting(189, "Window Mode", "Fullscreen"),
        item(48, 1276, {}, {{"Restart the game for Window Mode to update"}}),

        // The information pages after a won game, their links and hint.
        {2426, Look::Page, kOnWhite,
         [] {
             std::vector<Block> blocks = page_top(
                 "Thank you for playing Salt of Embers!",
                 {{"Your game stays saved in its slot: choose Play and that slot to walk on"},
                  {"from where you left off, or an empty slot to start a new journey."}});
             blocks.push_back(beside(562, 149, "Visit us:"));
             blocks.push_back(page_foot("Next: the music of the game, and more from its makers."));
             return blocks;
         }()},
        {2433, Look::Page, kOnWhite,
         [] {
             std::vector<Block> blocks = page_top(
                 "Music by Dorvish", {{"Every song you heard on your journey is by "
                                       "Dorvish."},
                                      {"Find the soundtrack and more of the music here:"}});
             blocks.push_back(beside(440, 133, "Buy the soundtrack:"));
             blocks.push_back(beside(509, 152, "Follow Dorvish:"));
             blocks.push_back(page_foot("Click a link to open it in your web browser."));
             return blocks;
         }()},
        {2425, Look::Page, kOnWhite,
         [] {
             std::vector<Block> blocks =
                 page_top("Plome, another game by Tovmere",
                          {{"If you liked Salt of Embers, visit its makers"},
                           {"and talk about the game with other players:"}});
             blocks.push_back(beside(400, 115, "More games:"));
             blocks.push_back(beside(299, 151, "Meet other players:"));
             blocks.push_back(page_foot("Click a link to open it in your web browser."));
             return blocks;
         }()},
        link(2434, 2426, "Salt of Embers web site"),
        link(2422, 2426, "Salt of Embers web site"),
        link(2436, 2433, "Dorvish music store"),
        link(2439, 2433, "Dorvish music store"),
        link(1366, 2433, "Dorvish web site"),
        link(2423, 2433, "Dorvish web site"),
        link(2427, 2425, "Tovmere web site"),
        link(2428, 2425, "Tovmere web site"),
        link(2429, 2425, "Community page"),
        link(2430, 2425, "Community page"),
        label(70, Look::Plate, kOnWhite, "Press Enter to continue"),
    };
    return words;
}

// The words of a picture, or null.
inline const Words* words_of(int index) {
    for (const Words& w : all_words()) {
        if (w.index == index) {
            return &w;
        }
    }
    return nullptr;
}

// ---- drawing ----

// The colours of a look: the plate behind the words and their ink, before
// the ink is made readable.
struct Colours {
    uint32_t plate, rim, ink;
};

inline Colours colours_of(Look look, uint32_t accent) {
    const uint32_t black = rgba(0, 0, 0);
    const uint32_t white = rgba(255, 255, 255);
    switch (look) {
        case Look::Plate:
            return {text_drawing::toward(accent, rgba(250, 248, 240), 0.88), accent,
                    text_drawing::toward(accent, black, 0.2)};
        case Look::Banner:
            return {text_drawing::toward(accent, black, 0.55), accent,
                    text_drawing::toward(accent, white, 0.85)};
        case Look::Page:
            return {text_drawing::toward(accent, black, 0.78), accent,
                    text_drawing::toward(accent, white, 0.9)};
        case Look::Link:
            return {text_drawing::toward(accent, black, 0.85), accent,
                    text_drawing::toward(accent, white, 0.45)};
    }
    return {white, black, black};
}

// The colour a player sees where only the plate lies, over `under`.
inline uint32_t shown_plate(Look look, uint32_t plate, uint32_t under) {
    return look == Look::Link ? text_drawing::added(plate, under)
                              : text_drawing::over(plate, under);
}

// The ink the words are written in: the look's ink, made to stand out from
// the plate as the player sees it.
inline uint32_t ink_of(Look look, uint32_t accent, uint32_t under) {
    const Colours c = colours_of(look, accent);
    const uint32_t background = shown_plate(look, c.plate, under);
    return text_drawing::readable_ink(c.ink, background, [&](uint32_t ink) {
        return shown_plate(look, text_drawing::over(ink, c.plate), under);
    });
}

inline text_drawing::Writer& writer() {
    static text_drawing::Writer w;
    return w;
}

// The plate's rectangle in a picture of the given size.
inline Plate plate_in(const Words& words, int width, int height) {
    return words.plate.width > 0 ? words.plate : Plate{0, 0, width, height};
}

// Fills the plate with the look's plate colour and rim, clears the rest of
// the picture and writes the words. `under` is the colour the screen shows
// beneath the picture.
inline void draw(Rgba& p, const Words& words, uint32_t accent, uint32_t under) {
    const Colours c = colours_of(words.look, accent);
    const Plate plate = plate_in(words, p.width, p.height);
    // Plates and links have no rim: a line beside the words reads as a letter.
    const int rim = words.look == Look::Page ? 3 : words.look == Look::Banner ? 2 : 0;
    Rgba area(plate.width, plate.height);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const bool edge = x < rim || y < rim || x >= area.width - rim || y >= area.height - rim;
            area.at(x, y) = edge ? c.rim : c.plate;
        }
    }
    const uint32_t ink = ink_of(words.look, accent, under);
    for (Block block : words.blocks) {
        // A width or height below 1 reaches that far short of the far edge.
        if (block.width < 1) {
            block.width += area.width - block.x;
        }
        if (block.height < 1) {
            block.height += area.height - block.y;
        }
        writer().write(area, block, ink);
    }
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int ax = x - plate.x;
            const int ay = y - plate.y;
            const bool on = ax >= 0 && ay >= 0 && ax < area.width && ay < area.height;
            p.at(x, y) = on ? area.at(ax, ay) : 0;
        }
    }
}

// ---- credits pages ----

// A world's "Credits.png": 704 x 1024, scrolled up over the white credits
// frame, whose black is transparent. `world` names the world on the page.
inline Rgba credits_page(const std::string& world) {
    constexpr int kWidth = 704;
    constexpr int kHeight = 1024;
    const uint32_t paper = rgba(250, 248, 240);
    const uint32_t ink = rgba(60, 40, 90);
    Rgba p(kWidth, kHeight, paper);
    const auto role = [](int y, const char* what, const char* who) {
        return Block{32, y, kWidth - 64, 64, {{what, Font::Sans, 0.7}, {who, Font::SansBold}}, 30};
    };
    const std::vector<Block> blocks = {
        {32, 40, kWidth - 64, 80, {{"Salt of Embers", Font::SerifBold}}, 64},
        {32, 130, kWidth - 64, 40, {{world, Font::Serif}}, 32},
        {32, 220, kWidth - 64, 50, {{"Credits", Font::SerifBold}}, 44},
        role(300, "Game design and worlds", "The Salt of Embers team"),
        role(390, "Programming", "The Salt of Embers team"),
        role(480, "Pictures and sounds", "The Salt of Embers team"),
        role(570, "Music", "Dorvish"),
        role(660, "Studio", "Tovmere"),
        role(750, "Tested by", "Friends of the team"),
        {32, 880, kWidth - 64, 60, {{"Thank you for playing!", Font::SerifBold}}, 40},
    };
    for (const Block& block : blocks) {
        writer().write(p, block, ink);
    }
    return p;
}

// The worlds under data/ that get a credits page, by folder, which the page
// names too.
inline constexpr const char* kCreditsWorlds[] = {"Demo World", "Tutorial"};

}  // namespace picture_words

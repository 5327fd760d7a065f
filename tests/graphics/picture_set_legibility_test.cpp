// What a player reads in the generated pictures: every glyph of both looks of
// the bitmap font keeps all of its ink inside its advance width, every
// interface text of the "Gameplay" frame lies on its panel with a contrast of
// at least 4.5:1 (WCAG 2 relative luminance) against every pixel under it,
// whatever the scene behind a see-through panel, and the item icons fit the
// 24-pixel rows of the inventory, clear of the panel's rim and the captions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "graphics/image.h"
#include "tools/item_icons.h"
#include "tools/picture_set.h"

namespace {

using png_encode::alpha;
using png_encode::blue;
using png_encode::green;
using png_encode::red;
using png_encode::rgba;

struct Decoded {
    PixelBuffer pixels;
    int width = 0;
    int height = 0;
    bool has_alpha = false;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

Decoded decode(const uint8_t* data, size_t size) {
    Decoded d;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    d.pixels = decode_png(file, d.width, d.height, d.has_alpha);
    std::fclose(file);
    return d;
}

const picture_set::Output& generated() {
    static const picture_set::Output out = picture_set::build();
    return out;
}

Decoded picture(int index) {
    const picture_set::Output& out = generated();
    const size_t at = size_t(out.rows[size_t(index)].offset);
    const size_t end = size_t(index) + 1 < out.rows.size()
                           ? size_t(out.rows[size_t(index) + 1].offset)
                           : out.archive.size();
    return decode(out.archive.data() + at, end - at);
}

// ---- Whole letters ------------------------------------------------------------

TEST(PictureSetLegibility, EveryGlyphKeepsItsInkInsideItsAdvanceWidth) {
    picture_set::GlyphFonts fonts("/usr/share/fonts/truetype/dejavu");
    ASSERT_NE(fonts.faces[0], nullptr) << "fonts-dejavu-core is missing";
    ASSERT_NE(fonts.faces[1], nullptr) << "fonts-dejavu-core is missing";
    const picture_set::Output& out = generated();
    const std::vector<int> chars = picture_set::glyph_characters();
    constexpr int kMargin = 4;
    const int h = picture_set::kGlyphHeight;
    for (int set = 0; set < 2; ++set) {
        const int first = set == 0 ? picture_set::kGlyphSet0First : picture_set::kGlyphSet1First;
        for (size_t k = 0; k < chars.size(); ++k) {
            const int c = chars[k];
            const int index = first + int(k);
            const int w = out.rows[size_t(index)].action_x;
            const std::string what = "set " + std::to_string(set) + " '" + char(c) + "' (" +
                                     std::to_string(c) + "), advance " + std::to_string(w);
            const Decoded stored = picture(index);
            ASSERT_EQ(stored.width, w) << what;
            ASSERT_EQ(stored.height, h) << what;

            const picture_set::GlyphInk ink = picture_set::glyph_ink(fonts, set, c, w, h);
            EXPECT_GE(ink.left, 0.0) << what;
            EXPECT_LE(ink.right, double(w)) << what;
            EXPECT_GE(ink.top, 0.0) << what;
            EXPECT_LE(ink.bottom, double(h)) << what;
            EXPECT_GT(ink.right - ink.left, 0.0) << what;

            // Rendered with room to spare around the cell, no ink falls
            // outside it, and the stored picture holds all that falls inside.
            const std::vector<int> cov = picture_set::glyph_coverage(fonts, set, c, w, h, kMargin);
            const int cw = w + 2 * kMargin;
            int inside = 0;
            for (int y = 0; y < h + 2 * kMargin; ++y) {
                for (int x = 0; x < cw; ++x) {
                    const int a = cov[size_t(y) * cw + x];
                    const int cx = x - kMargin;
                    const int cy = y - kMargin;
                    if (cx < 0 || cx >= w || cy < 0 || cy >= h) {
                        ASSERT_EQ(a, 0) << what << ": ink at " << cx << "," << cy;
                        continue;
                    }
                    inside += a;
                    ASSERT_GE(alpha(stored.at(cx, cy)), a) << what << " at " << cx << "," << cy;
                }
            }
            EXPECT_GT(inside, 255) << what << ": no letter drawn";
        }
    }
}

// ---- Text stands out ------------------------------------------------------------

double channel(int v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(uint32_t c) {
    return 0.2126 * channel(red(c)) + 0.7152 * channel(green(c)) + 0.0722 * channel(blue(c));
}
double contrast(uint32_t a, uint32_t b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// A pixel of a see-through panel over a black or a white scene.
uint32_t over(uint32_t pixel, int scene) {
    const int a = alpha(pixel);
    const auto mix = [&](int v) { return (v * a + scene * (255 - a)) / 255; };
    return rgba(mix(red(pixel)), mix(green(pixel)), mix(blue(pixel)));
}

struct Rect {
    int x, y, width, height;
};

// A text object of the "Gameplay" frame, its colour, the panel object under
// it (its pictures and where it stands) and the part of the screen where the
// text's glyphs can lie, all as the frame places them.
struct TextOnPanel {
    const char* text;
    uint32_t colour;
    std::vector<int> panels;
    int panel_x, panel_y;
    Rect glyphs;
};

std::vector<int> column_panels(bool with_busy) {
    std::vector<int> panels{1280};
    if (with_busy) {
        const picture_manifest::PictureRange& busy = picture_manifest::kContainerColumnBusy;
        for (int i = 0; i < busy.count; ++i) {
            panels.push_back(busy.first + i);
        }
    }
    return panels;
}

std::vector<TextOnPanel> texts_on_panels() {
    // The speech bubble's text stands at the bubble's action point: its box
    // from there, wherever the bubble is (here with its hot spot at 0, 0).
    const picture_set::Row& bubble = generated().rows[1375];
    const Rect bubble_text{bubble.action_x - bubble.hot_x, bubble.action_y - bubble.hot_y, 172,
                           111};
    const int rows = 14 * 24 + 14;  // the glyph rows of the fifteen slots' captions
    return {
        // Titles: glyph rows from the object's y + 10, one line.
        {"Player Items", rgba(8, 0, 0), column_panels(false), 396, 58, {436, 69, 127, 14}},
        {"Container Items", rgba(8, 0, 0), column_panels(true), 588, 58, {628, 69, 127, 14}},
        // Captions: from each slot's y + 4, rows 24 apart.
        {"Item, player column", rgba(0, 0, 0), column_panels(false), 396, 58, {420, 99, 144, rows}},
        {"Item, container column",
         rgba(0, 0, 0),
         column_panels(true),
         588,
         58,
         {612, 99, 144, rows}},
        // The usage text is centred on its box's line 26 px down: a text of
        // up to four lines stays in the box (149, 383) 220 x 73.
        {"Item Usage Info", rgba(0, 0, 0), {670}, 152, 418, {149, 383, 220, 73}},
        {"Blocked Transfer Explanation", rgba(0, 0, 0), {639}, 397, 473, {399, 477, 355, 14}},
        {"Speech Bubble Text", rgba(0, 0, 0), {1375}, 0, 0, bubble_text},
    };
}

TEST(PictureSetLegibility, InterfaceTextsStandOutFromTheirPanels) {
    const picture_set::Output& out = generated();
    // The glyphs of set 0 draw these texts in their own ink; the texts'
    // colours count as well, so either reads.
    const uint32_t ink =
        picture_set::resolve_specs()[size_t(picture_set::kGlyphSet0First)].rule.colour;
    std::ostringstream table;
    table << "text / panel: lowest contrast of the text's colour and of the glyphs' ink against "
             "the panel over a black and a white scene\n";
    for (const TextOnPanel& t : texts_on_panels()) {
        for (int index : t.panels) {
            const Decoded panel = picture(index);
            const picture_set::Row& row = out.rows[size_t(index)];
            const int left = t.panel_x - row.hot_x;
            const int top = t.panel_y - row.hot_y;
            const std::string what = std::string(t.text) + " on picture " + std::to_string(index);
            // The text lies on the panel.
            EXPECT_GE(t.glyphs.x, left) << what;
            EXPECT_GE(t.glyphs.y, top) << what;
            ASSERT_LE(t.glyphs.x + t.glyphs.width, left + panel.width) << what;
            ASSERT_LE(t.glyphs.y + t.glyphs.height, top + panel.height) << what;
            double lowest = 1e9;
            double lowest_ink = 1e9;
            for (int y = std::max(t.glyphs.y, top); y < t.glyphs.y + t.glyphs.height; ++y) {
                for (int x = std::max(t.glyphs.x, left); x < t.glyphs.x + t.glyphs.width; ++x) {
                    const uint32_t under = panel.at(x - left, y - top);
                    for (int scene : {0, 255}) {
                        lowest = std::min(lowest, contrast(t.colour, over(under, scene)));
                        lowest_ink = std::min(lowest_ink, contrast(ink, over(under, scene)));
                    }
                }
            }
            EXPECT_GE(lowest, 4.5) << what;
            EXPECT_GE(lowest_ink, 4.5) << what;
            if (index == t.panels.front() || index == t.panels.back()) {
                char line[160];
                std::snprintf(line, sizeof line, "  %-30s picture %4d  %5.2f:1  ink %5.2f:1\n",
                              t.text, index, lowest, lowest_ink);
                table << line;
            }
        }
    }
    std::printf("%s", table.str().c_str());
}

// ---- Icons fit their rows ---------------------------------------------------------

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The group names of an INI text.
std::set<std::string> groups_of(const std::string& text) {
    std::set<std::string> groups;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            groups.insert(line.substr(1, line.size() - 2));
        }
    }
    return groups;
}

// The columns of an icon that are not all black, the colour key: first and
// last, or -1, -1.
std::pair<int, int> keyed_columns(const Decoded& icon) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < icon.width; ++x) {
        for (int y = 0; y < icon.height; ++y) {
            if ((icon.at(x, y) & 0x00FFFFFFu) != 0) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST(PictureSetLegibility, ItemIconsFitTheInventoryRows) {
    // An icon stands at a row's left end, 24 px above the next row and 24 px
    // left of its caption; the row's left end is the column panel's edge,
    // whose rim is 2 px wide. What shows of an icon keeps a pixel clear of
    // the rim and three of the caption.
    constexpr int kRow = 24;
    constexpr int kFirstShown = 3;
    constexpr int kLastShown = kRow - 4;
    const std::string game = SALT_GAME_DIR;
    for (const item_icons::Look& look : item_icons::kLooks) {
        const std::vector<uint8_t> stream = item_icons::icon_stream(look);
        const Decoded icon = decode(stream.data(), stream.size());
        ASSERT_TRUE(icon.pixels) << look.item;
        EXPECT_LE(icon.width, kRow) << look.item;
        EXPECT_LE(icon.height, kRow) << look.item;
        EXPECT_FALSE(icon.has_alpha) << look.item << ": the black colour key must apply";
        const auto [first, last] = keyed_columns(icon);
        EXPECT_GE(first, kFirstShown) << look.item;
        EXPECT_LE(last, kLastShown) << look.item;
        // The build's own icon, when it has been generated.
        const std::string built = read_file(game + "/" + item_icons::icon_path(look));
        if (!built.empty()) {
            EXPECT_TRUE(built == std::string(stream.begin(), stream.end())) << look.item;
        }
    }
    // Every item of every world has an icon.
    const std::filesystem::path worlds = std::filesystem::path(SALT_SOURCE_DIR) / "data/Worlds";
    int items = 0;
    for (const auto& world : std::filesystem::directory_iterator(worlds)) {
        const std::string folder = "Worlds/" + world.path().filename().string();
        for (const std::string& item : groups_of(read_file(world.path() / "Settings/Items.ini"))) {
            ++items;
            EXPECT_TRUE(std::any_of(
                item_icons::kLooks.begin(), item_icons::kLooks.end(),
                [&](const item_icons::Look& l) { return folder == l.world && item == l.item; }))
                << folder << ": no icon for " << item;
        }
    }
    EXPECT_EQ(size_t(items), item_icons::kLooks.size());
    const picture_set::Output& out = generated();
    const Decoded blank = decode(out.blank_item.data(), out.blank_item.size());
    EXPECT_LE(blank.width, kRow);
    EXPECT_LE(blank.height, kRow);
    const auto [first, last] = keyed_columns(blank);
    EXPECT_GE(first, kFirstShown);
    EXPECT_LE(last, kLastShown);
}

}  // namespace

// The generated placeholder picture set: 2,440 complete streams at their
// table offsets, the points and sizes the game relies on, every stored form,
// and the same bytes on every build.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "graphics/image.h"
#include "tools/picture_set.h"

namespace {

// Builds the picture set once, in a function-local static, and every test in this file shares that
// result; BuildWritesTheSameBytesEveryTime compares a second, fresh build against it.
const picture_set::Output& generated() {
    static const picture_set::Output out = picture_set::build();
    return out;
}

// One decoded stream: row-major 32-bit pixels with alpha in the top byte (see alpha_at), plus the
// size the decoder reported; the tests treat a false pixels value as a failed decode.
struct Loaded {
    PixelBuffer pixels;
    int width = 0;
    int height = 0;
};

// Decodes every stream of the archive in order, checking that each ends where
// the next begins.
const std::vector<Loaded>& decoded() {
    // Decoding happens once, reading every stream through a single in-memory FILE; the ftell check
    // before each seek proves the previous decode stopped exactly at the next table offset, while
    // the seek realigns anyway so one bad stream does not shift all the later ones; failures
    // raised here count against whichever test first calls decoded().
    static const std::vector<Loaded> pictures = [] {
        const picture_set::Output& out = generated();
        std::vector<Loaded> result(picture_set::kPictureCount);
        FILE* file = fmemopen(const_cast<uint8_t*>(out.archive.data()), out.archive.size(), "rb");
        for (int i = 0; i < picture_set::kPictureCount; ++i) {
            EXPECT_EQ(std::ftell(file), out.rows[size_t(i)].offset) << "entry " << i;
            std::fseek(file, out.rows[size_t(i)].offset, SEEK_SET);
            bool alpha = false;
            Loaded& l = result[size_t(i)];
            l.pixels = decode_png(file, l.width, l.height, alpha);
        }
        // After the last stream the position must equal the archive size, so no bytes trail the
        // final stream.
        EXPECT_EQ(std::ftell(file), static_cast<long>(out.archive.size()));
        std::fclose(file);
        return result;
    }();
    return pictures;
}

// Indexes y * width + x with no bounds check, so callers keep x below width and y below height.
uint8_t alpha_at(const Loaded& l, int x, int y) {
    return static_cast<uint8_t>(l.pixels[size_t(y) * l.width + x] >> 24);
}

TEST(PictureSet, HasAllStreamsEachStartingAtItsTableOffset) {
    const picture_set::Output& out = generated();
    ASSERT_EQ(out.rows.size(), 2440u);
    EXPECT_EQ(out.rows[0].offset, 0);
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (size_t i = 0; i < out.rows.size(); ++i) {
        const size_t at = size_t(out.rows[i].offset);
        if (i > 0) {
            EXPECT_GT(out.rows[i].offset, out.rows[i - 1].offset) << i;
        }
        // Requiring at + 8 below the archive size keeps the eight-byte signature comparison inside
        // the buffer.
        ASSERT_LT(at + 8, out.archive.size());
        EXPECT_EQ(std::memcmp(out.archive.data() + at, signature, 8), 0) << "entry " << i;
    }
    const std::vector<Loaded>& pictures = decoded();
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_TRUE(pictures[i].pixels) << "entry " << i;
    }
}

TEST(PictureSet, TableFileListsTheRowsInOrder) {
    const picture_set::Output& out = generated();
    std::istringstream table(out.table);
    std::string line;
    size_t row = 0;
    // The table text holds one line per row, "offset hot_x hot_y action_x action_y" separated by
    // single spaces; empty lines and lines starting with '#' are skipped and do not advance the
    // row counter.
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const picture_set::Row& r = out.rows[row++];
        EXPECT_EQ(line, std::to_string(r.offset) + " " + std::to_string(r.hot_x) + " " +
                            std::to_string(r.hot_y) + " " + std::to_string(r.action_x) + " " +
                            std::to_string(r.action_y));
    }
    EXPECT_EQ(row, 2440u);
}

TEST(PictureSet, PinnedPointsAndSizes) {
    // index, hot spot, action point, size (0: any)
    const std::tuple<int, int, int, int, int, int, int> pinned[] = {
        {1, 0, 0, 0, 0, 0, 0},
        {2, 16, 16, 16, 16, 32, 32},
        {463, -1, 1, 22, -2, 0, 0},
        {682, 5, 0, 0, 336, 0, 0},
        {296, 200, 50, -200, -137, 0, 0},
        {2439, 0, 0, 0, 0, 0, 0},
        {1050, 16, 16, 16, 16, 32, 32},
        {1053, 48, 16, 16, 16, 0, 0},
        {1052, 0, 16, 32, 16, 0, 0},
        {1375, 8, 8, 18, 8, 0, 0},
        {87, 0, 0, 0, 0, 32, 32},    // menu fader, scaled by 25 x 16
        {1471, 0, 0, 0, 0, 32, 32},  // win fader
        {1935, 0, 0, 0, 0, 32, 32},
        {102, 0, 0, 0, 0, 32, 32},  // death fader
        {1271, 0, 0, 0, 0, 32, 32},
        {6, 0, 0, 0, 0, 256, 256},  // gradient, scaled by frame size / 256
        {44, 0, 0, 0, 0, 256, 256},
        {picture_set::kBlankGlyph, 0, 0, 4, 0, 4, 0},
    };
    const picture_set::Output& out = generated();
    const std::vector<Loaded>& pictures = decoded();
    // Each entry is index, hot x, hot y, action x, action y, width, height; a width or height of 0
    // leaves that size unchecked. For example, kBlankGlyph must be 4 wide with action x 4, and its
    // height is free.
    for (const auto& [index, hx, hy, ax, ay, w, h] : pinned) {
        const picture_set::Row& r = out.rows[size_t(index)];
        // std::tie compares all four points at once, so a failure prints both whole tuples.
        EXPECT_EQ(std::tie(r.hot_x, r.hot_y, r.action_x, r.action_y), std::tie(hx, hy, ax, ay))
            << "entry " << index;
        if (w != 0) {
            EXPECT_EQ(pictures[size_t(index)].width, w) << "entry " << index;
        }
        if (h != 0) {
            EXPECT_EQ(pictures[size_t(index)].height, h) << "entry " << index;
        }
    }
    // The item column's action point, on the column's last row, lies inside it.
    EXPECT_GT(pictures[682].height, 336);
}

TEST(PictureSet, GlyphsAdvanceByTheFontsWidths) {
    const picture_set::Output& out = generated();
    const std::vector<Loaded>& pictures = decoded();
    // frame (1-based position in the character set), advance
    const std::pair<int, int> telling[] = {{1, 3},   {13, 2}, {32, 8}, {40, 3}, {44, 11},
                                           {54, 10}, {63, 4}, {71, 2}, {75, 8}, {85, 8},
                                           {93, 6},  {94, 4}, {95, 4}, {92, 5}};
    for (int first : {picture_set::kGlyphSet0First, picture_set::kGlyphSet1First}) {
        for (const auto& [frame, advance] : telling) {
            // Frames are 1-based, so frame 44 of set 0 sits at kGlyphSet0First + 43 and must
            // advance 11, the widest glyph; each glyph's picture is exactly its advance wide, with
            // its hot spot at 0, 0.
            const int index = first + frame - 1;
            const picture_set::Row& r = out.rows[size_t(index)];
            EXPECT_EQ(r.hot_x, 0) << index;
            EXPECT_EQ(r.hot_y, 0) << index;
            EXPECT_EQ(r.action_x, advance) << "frame " << frame;
            EXPECT_EQ(r.action_y, 0) << index;
            EXPECT_EQ(pictures[size_t(index)].width, advance) << index;
        }
    }
    int widest = 0;
    // Each set has 97 glyphs, and set 1 must advance exactly as set 0 does at the same position.
    for (int k = 0; k < 97; ++k) {
        widest = std::max(widest, out.rows[size_t(picture_set::kGlyphSet0First + k)].action_x);
        EXPECT_EQ(out.rows[size_t(picture_set::kGlyphSet0First + k)].action_x,
                  out.rows[size_t(picture_set::kGlyphSet1First + k)].action_x);
    }
    EXPECT_EQ(widest, 11);
}

TEST(PictureSet, CollisionShapesAreOpaqueWhereTheyCount) {
    const std::vector<Loaded>& pictures = decoded();
    // The alchemist's shapes, the solid cell, the teleporter (a pixel trigger).
    for (int index : {125, 126, 1013, 169, 1372}) {
        const Loaded& l = pictures[size_t(index)];
        for (int y = 0; y < l.height; ++y) {
            for (int x = 0; x < l.width; ++x) {
                // ASSERT ends the test at the first pixel that is not fully opaque instead of
                // reporting every pixel of a large picture.
                ASSERT_EQ(alpha_at(l, x, y), 255) << index << " at " << x << "," << y;
            }
        }
    }
    // The slopes' triangles by obstacle direction 4, 12, 20, 28: the corner
    // that is solid, and the one across from it that is clear.
    const std::tuple<int, int, int> corners[] = {
        {167, 0, 31}, {168, 31, 31}, {170, 31, 0}, {171, 0, 0}};
    // Each slope picture is assumed to be at least 32 x 32; the clear pixel mirrors the solid one
    // through the centre, so for 167 the solid corner is (0, 31) and the clear one is (31, 0).
    for (const auto& [index, x, y] : corners) {
        const Loaded& l = pictures[size_t(index)];
        EXPECT_EQ(alpha_at(l, x, y), 255) << index;
        EXPECT_EQ(alpha_at(l, 31 - x, 31 - y), 0) << index;
    }
}

// Rows below the hot spot of a picture's last row, and its box about the hot
// spot as (left, top, right, bottom), inclusive.
struct Extent {
    int left, top, right, bottom;
};
Extent extent_of(const picture_set::Row& r, const Loaded& l) {
    // For example, a 32 x 32 picture with its hot spot at 16, 16 gives left -16, top -16, right
    // 15, bottom 15.
    return {-r.hot_x, -r.hot_y, l.width - 1 - r.hot_x, l.height - 1 - r.hot_y};
}

TEST(PictureSet, TheAlchemistStandsOnTheFloorOfItsCell) {
    // The rules centre the alchemist in a cell: (x, y) = cell * 32 + 16, so
    // the cell's last row is y + 15 and the floor starts at y + 16.
    const picture_set::Output& out = generated();
    const std::vector<Loaded>& pictures = decoded();
    const Extent movement = extent_of(out.rows[125], pictures[125]);
    // Picture 125 must not reach below row y + 15, picture 126 must end at least three rows
    // higher, and picture 1013 must lie wholly inside 125's box.
    EXPECT_LE(movement.bottom, 15);
    const Extent probes = extent_of(out.rows[126], pictures[126]);
    EXPECT_LE(probes.bottom, movement.bottom - 3);
    const Extent dangers = extent_of(out.rows[1013], pictures[1013]);
    EXPECT_GE(dangers.left, movement.left);
    EXPECT_GE(dangers.top, movement.top);
    EXPECT_LE(dangers.right, movement.right);
    EXPECT_LE(dangers.bottom, movement.bottom);
    // Every visible picture has its feet on row y + 15.
    const picture_manifest::PictureRange& walk = picture_manifest::kAlchemistAnimations;
    for (int index = walk.first - 1; index < walk.first + walk.count; ++index) {
        // The extra first iteration, one before the range, checks picture 209 along with the
        // animation range.
        const int picture = index < walk.first ? 209 : index;
        const Loaded& l = pictures[size_t(picture)];
        EXPECT_EQ(extent_of(out.rows[size_t(picture)], l).bottom, 15) << picture;
        // Keeps the last row holding any pixel with non-zero alpha; it stays -1 for a fully
        // transparent picture, which the check below then rejects.
        int lowest = -1;
        for (int y = 0; y < l.height; ++y) {
            for (int x = 0; x < l.width; ++x) {
                if (alpha_at(l, x, y) != 0) {
                    lowest = y;
                }
            }
        }
        // Requiring ink on the last row means the feet touch row y + 15 rather than floating above
        // it.
        EXPECT_EQ(lowest, l.height - 1) << picture;
    }
}

TEST(PictureSet, SizesTheWaterRulesUse) {
    const std::vector<Loaded>& pictures = decoded();
    for (int glimmer : {100, 1, 45, 52}) {
        // Only lower bounds on the widths are checked here; the heights are left free.
        EXPECT_GT(pictures[size_t(glimmer)].width, 800) << glimmer;
    }
    for (int distortion : {401, 399}) {
        EXPECT_GE(pictures[size_t(distortion)].width, 116) << distortion;
    }
}

TEST(PictureSet, StoresStreamsInEveryFormTheDecoderHandles) {
    // (colour type, bit depth, has tRNS, interlaced) of each stream's header.
    std::set<std::tuple<int, int, bool, bool>> forms;
    const picture_set::Output& out = generated();
    for (const picture_set::Row& r : out.rows) {
        const uint8_t* p = out.archive.data() + r.offset;
        // After the eight-byte signature come IHDR's length and type, then four bytes each of
        // width and height, so the bit depth is at byte 24, the colour type at 25 and the
        // interlace method at 28.
        const int depth = p[24];
        const int colour = p[25];
        const bool interlaced = p[28] != 0;
        // Chunks before the first IDAT.
        bool trns = false;
        // Walks the chunks from the first one after the signature: each has a four-byte big-endian
        // length, a four-byte type, its data and a four-byte CRC, hence the step of 12 + length;
        // the walk stops at the first IDAT.
        size_t at = size_t(r.offset) + 8;
        while (true) {
            const uint8_t* c = out.archive.data() + at;
            const uint32_t length =
                uint32_t(c[0]) << 24 | uint32_t(c[1]) << 16 | uint32_t(c[2]) << 8 | c[3];
            if (std::memcmp(c + 4, "IDAT", 4) == 0) {
                break;
            }
            trns = trns || std::memcmp(c + 4, "tRNS", 4) == 0;
            at += 12 + length;
        }
        forms.insert({colour, depth, trns, interlaced});
    }
    // PNG colour types are 0 greyscale, 2 truecolour, 3 palette, 4 greyscale with alpha and 6
    // truecolour with alpha.
    for (const auto& form : {std::tuple{3, 8, false, false}, std::tuple{3, 8, true, false},
                             std::tuple{0, 8, false, false}, std::tuple{0, 1, false, false},
                             std::tuple{0, 1, true, false}, std::tuple{2, 8, true, false},
                             std::tuple{4, 16, false, false}, std::tuple{6, 16, false, false},
                             std::tuple{2, 8, false, true}, std::tuple{6, 8, false, true}}) {
        // A set's count is 0 or 1, so this asserts that each listed form occurs somewhere; forms
        // not listed may occur as well.
        EXPECT_EQ(forms.count(form), 1u)
            << "colour type " << std::get<0>(form) << ", depth " << std::get<1>(form);
    }
}

std::string read_file(const std::string& path) {
    // A file that cannot be opened yields an empty string, which the callers take to mean the
    // build has not written it.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(PictureSet, BuildWritesTheSameBytesEveryTime) {
    // A second build must match the cached one byte for byte; the files under SALT_GAME_DIR are
    // compared only when they exist.
    const picture_set::Output again = picture_set::build();
    EXPECT_TRUE(again.archive == generated().archive);
    EXPECT_EQ(again.table, generated().table);
    // The build's own output, when it has been generated.
    const std::string game = SALT_GAME_DIR;
    const std::string archive = read_file(game + "/World/Sprites.dat");
    if (!archive.empty()) {
        EXPECT_TRUE(archive == std::string(generated().archive.begin(), generated().archive.end()));
        EXPECT_EQ(read_file(game + "/World/Sprites.table"), generated().table);
    }
}

TEST(PictureSet, BlankItemIsAKeyableOpaqueIcon) {
    const picture_set::Output& out = generated();
    FILE* file = fmemopen(const_cast<uint8_t*>(out.blank_item.data()), out.blank_item.size(), "rb");
    int w = 0;
    int h = 0;
    // Alpha starts as true so the check below fails unless the decoder itself reports no alpha.
    bool alpha = true;
    PixelBuffer pixels = decode_png(file, w, h, alpha);
    std::fclose(file);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 24);
    EXPECT_FALSE(alpha);  // so the item pictures' black key applies
    // With alpha in the top byte, 0xFF000000 is opaque black, so the first pixel is the key
    // colour.
    EXPECT_EQ(pixels[0], 0xFF000000u);
}

}  // namespace

// The generated pictures that stand for words: each is drawn with its words,
// which OCR reads back from the picture as the screen shows it (over what
// the game draws beneath it, links added to their page), in colours that
// stand out from their plate by the WCAG 2 contrast ratio; every picture of
// the set that stands for words has them; the worlds' credits pages read as
// credits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "graphics/image.h"
#include "support/screen_words.h"
#include "tools/picture_set.h"

namespace {

using picture_words::Look;
using picture_words::Words;

const picture_set::Output& generated() {
    static const picture_set::Output out = picture_set::build();
    return out;
}

// A picture of the archive as stored.
png_encode::Rgba stored(int index) {
    const picture_set::Output& out = generated();
    const size_t at = size_t(out.rows[size_t(index)].offset);
    FILE* file =
        fmemopen(const_cast<uint8_t*>(out.archive.data() + at), out.archive.size() - at, "rb");
    int w = 0;
    int h = 0;
    bool alpha = false;
    PixelBuffer pixels = decode_png(file, w, h, alpha);
    std::fclose(file);
    png_encode::Rgba picture(w, h);
    std::copy(pixels.get(), pixels.get() + size_t(w) * h, picture.pixels.begin());
    return picture;
}

// The box of a picture's pixels that are not clear: left, top, right and
// bottom, the last two excluded.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
template <typename Counts>
Box box_of(const png_encode::Rgba& picture, Counts counts) {
    Box box;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (counts(picture.at(x, y))) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
        }
    }
    return box;
}

// A picture of the archive as the player sees it: its plate (the part that
// is not clear) over the colour beneath, or added to it for a link.
png_encode::Rgba shown(const Words& words) {
    const png_encode::Rgba pixels = stored(words.index);
    const Box plate = box_of(pixels, [](uint32_t p) { return png_encode::alpha(p) > 0; });
    const uint32_t under = picture_set::screen_under(words);
    png_encode::Rgba picture(plate.right - plate.left, plate.bottom - plate.top);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t p = pixels.at(plate.left + x, plate.top + y);
            picture.at(x, y) = words.look == Look::Link ? text_drawing::added(p, under)
                                                        : text_drawing::over(p, under);
        }
    }
    return picture;
}

std::string all_lines(const Words& words) {
    std::string text;
    for (const text_drawing::Block& block : words.blocks) {
        for (const text_drawing::Line& line : block.lines) {
            text += line.text + "\n";
        }
    }
    return text;
}

TEST(PictureWords, EveryPictureOfWordsReadsAsItsWords) {
    const std::vector<Words>& all = picture_words::all_words();
    std::vector<png_encode::Rgba> pictures;
    for (const Words& words : all) {
        pictures.push_back(shown(words));
    }
    const std::vector<std::string> read = read_words(pictures);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(shows_words(read[i], all_lines(all[i])))
            << "picture " << all[i].index << " reads \"" << read[i] << "\"";
    }
}

TEST(PictureWords, EveryPictureThatStandsForWordsHasThem) {
    std::map<int, picture_set::Shape> shapes;
    for (const picture_set::Spec& s : picture_set::resolve_specs()) {
        shapes[s.index] = s.rule.shape;
        if (s.rule.shape == picture_set::Shape::Label) {
            EXPECT_NE(picture_words::words_of(s.index), nullptr) << "picture " << s.index;
        }
    }
    for (const Words& words : picture_words::all_words()) {
        EXPECT_EQ(shapes[words.index], picture_set::Shape::Label) << "picture " << words.index;
    }
}

// The plate is the colour most of the picture shows; the words' ink is the
// colour that stands out from it most, and enough of the words' pixels show it.
TEST(PictureWords, WordsStandOutFromTheirPlate) {
    for (const Words& words : picture_words::all_words()) {
        const png_encode::Rgba picture = shown(words);
        std::map<uint32_t, int> counts;
        for (uint32_t p : picture.pixels) {
            ++counts[p];
        }
        uint32_t plate = 0;
        for (const auto& [colour, count] : counts) {
            if (count > counts[plate]) {
                plate = colour;
            }
        }
        double best = 1.0;
        int readable = 0;
        for (uint32_t p : picture.pixels) {
            const double c = text_drawing::contrast(p, plate);
            best = std::max(best, c);
            readable += c >= text_drawing::kReadableContrast ? 1 : 0;
        }
        EXPECT_GE(best, text_drawing::kReadableContrast) << "picture " << words.index;
        EXPECT_GE(readable, 40) << "picture " << words.index;
    }
}

// The labels the menu's cursor selects and its hints keep a margin of plate
// around their letters: the ink (whatever differs from the plate's colour) stays that far
// inside the plate (the part of the picture that is not clear).
TEST(PictureWords, MenuItemsKeepPlateAroundTheirLetters) {
    const int items[] = {1363, 1378, 1386, 89,   1449, 1394, 1398, 1937, 2139, 2162, 2157,
                         2170, 2175, 2174, 2035, 2032, 2036, 2148, 189,  1389, 48};
    for (int index : items) {
        const png_encode::Rgba picture = stored(index);
        const Box plate = box_of(picture, [](uint32_t p) { return png_encode::alpha(p) > 0; });
        ASSERT_LT(plate.left, plate.right) << "picture " << index;
        // The plate's colour: the one most of its pixels show.
        std::map<uint32_t, int> counts;
        for (uint32_t p : picture.pixels) {
            counts[p] += png_encode::alpha(p) > 0 ? 1 : 0;
        }
        uint32_t colour = 0;
        for (const auto& [c, count] : counts) {
            if (count > counts[colour]) {
                colour = c;
            }
        }
        const Box ink =
            box_of(picture, [&](uint32_t p) { return png_encode::alpha(p) > 0 && p != colour; });
        ASSERT_LT(ink.left, ink.right) << "picture " << index << " has no letters";
        const int margin = std::min({ink.left - plate.left, ink.top - plate.top,
                                     plate.right - ink.right, plate.bottom - ink.bottom});
        EXPECT_GE(margin, 4) << "picture " << index << ": letters (" << ink.left << "," << ink.top
                             << ")-(" << ink.right << "," << ink.bottom << ") on plate ("
                             << plate.left << "," << plate.top << ")-(" << plate.right << ","
                             << plate.bottom << ")";
    }
}

TEST(PictureWords, TheWorldsCreditsPagesReadAsCredits) {
    for (const std::string world : picture_words::kCreditsWorlds) {
        const png_encode::Rgba page = picture_words::credits_page(world);
        EXPECT_EQ(page.width, 704);
        EXPECT_EQ(page.height, 1024);
        const std::string read = read_words({page})[0];
        for (const std::string& words :
             {std::string("Salt of Embers"), world, std::string("Credits"),
              std::string("Music Dorvish"), std::string("Thank you for playing")}) {
            EXPECT_TRUE(shows_words(read, words))
                << world << ": " << words << " in \"" << read << "\"";
        }
        // The credits frame keys black out: the page has none.
        for (uint32_t p : page.pixels) {
            ASSERT_NE(p & 0x00FFFFFFu, 0u) << world;
        }
    }
}

}  // namespace

// The small object kinds: the string tokenizer, the layer object and the
// colour byte clamp of the generated constructors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/color.h"
#include "runtime/frame.h"
#include "runtime/layer.h"
#include "runtime/layer_object.h"
#include "runtime/string_tokenizer.h"

namespace {

TEST(StringTokenizer, SplitsIntoNonEmptyRunsAndAnswersBadIndexesWithEmpty) {
    struct Case {
        std::string text;
        std::string delimiters;
        std::vector<std::string> elements;
    } cases[] = {
        {",,a,b;;c,", ",;", {"a", "b", "c"}},
        {"Chest Altar  Furnace", " ", {"Chest", "Altar", "Furnace"}},
        {"no delimiter", "", {"no delimiter"}},
        {",;,", ",;", {}},
        {"", ",", {}},
    };
    StringTokenizer tokenizer("Tokenizer", 0, 0, 1);
    // Splitting once before the loop checks that each split replaces the previous elements rather
    // than adding to them, since the first case expects exactly three.
    tokenizer.split("stale,elements", ",");
    // Across the cases, runs of delimiters at the start, middle or end yield no empty elements, an
    // empty delimiter set keeps the whole text as one element, and text made only of delimiters,
    // or no text at all, yields no elements.
    for (const Case& c : cases) {
        tokenizer.split(c.text, c.delimiters);
        EXPECT_EQ(tokenizer.elements, c.elements) << c.text;
        const int count = static_cast<int>(c.elements.size());
        for (int n = 0; n < count; ++n) {
            EXPECT_EQ(tokenizer.get(n), c.elements[size_t(n)]);
        }
        // Each index outside 0..count-1 (one past the end, negative, or far too large) reads as an
        // empty string.
        EXPECT_EQ(tokenizer.get(count), "") << c.text;
        EXPECT_EQ(tokenizer.get(-1), "") << c.text;
        EXPECT_EQ(tokenizer.get(1 << 30), "") << c.text;
    }
}

TEST(LayerObject, HidesAndShowsLayersAndIgnoresBadNumbers) {
    Frame frame("Frame", 800, 512, Color(0, 0, 0), 0, nullptr);
    for (int i = 0; i < 3; ++i) {
        frame.add_layer(1.0, 1.0, true);
    }
    auto* layers = new LayerObject("Layers", 0, 0, 1);
    frame.add_object(layers, 0);

    layers->hide_layer(1);
    EXPECT_EQ(std::vector<bool>(
                  {frame.layers[0]->visible, frame.layers[1]->visible, frame.layers[2]->visible}),
              std::vector<bool>({true, false, true}));
    // Negative numbers and numbers at or past the layer count of 3 change nothing, so layer 1
    // stays hidden and layer 2 visible.
    for (int bad : {-1, 3, 1000}) {
        layers->hide_layer(bad);
        layers->show_layer(bad);
    }
    EXPECT_FALSE(frame.layers[1]->visible);
    EXPECT_TRUE(frame.layers[2]->visible);
    layers->show_layer(1);
    EXPECT_TRUE(frame.layers[1]->visible);

    // A layer object that no frame holds takes hide_layer too; the test asks only that the call
    // returns.
    LayerObject loose("Loose", 0, 0, 1);  // in no frame
    loose.hide_layer(0);
    // The layer object was made with new and handed to the frame by add_object, so no delete
    // follows; on_end closes the frame.
    frame.on_end();
}

// Both bounds are inclusive: -5 rises to 0, 300 falls to 255, and 0, 17 and 255 pass unchanged.
TEST(ClampByte, ClampsToTheByteRange) {
    EXPECT_EQ(clamp_byte(-5), 0);
    EXPECT_EQ(clamp_byte(300), 255);
    EXPECT_EQ(clamp_byte(17), 17);
    EXPECT_EQ(clamp_byte(255), 255);
    EXPECT_EQ(clamp_byte(0), 0);
}

}  // namespace

// Text objects without drawing: placement in the box, paragraphs, and the box
// shape they collide by.
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "runtime/text.h"
#include "support/box_object.h"

namespace {

TEST(TextPlacement, FlagsPlaceTheBaselineInTheBox) {
    // Box (100, 200) 150 x 40, text 50 wide, ascender 15, line height 22.
    const struct {
        int flags;
        TextOrigin expected;
    } cases[] = {
        {0, {100, 215}}, {1, {150, 237}}, {2, {200, 224}}, {3, {150, 224}},
        {4, {100, 224}}, {5, {150, 224}}, {6, {200, 224}}, {7, {150, 224}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(place_text(100, 200, 150, 40, c.flags, 50, 15, 22), c.expected) << c.flags;
    }
}

TEST(TextPlacement, ArithmeticIsDoubleAndTruncatesTowardZero) {
    // The game's font at 16 pixels per em: ascender 15, line height 22.4453125.
    const double line = 2873.0 * 16 / 2048;
    // 20 + 15 + 8.5 - 11.22265625 = 32.277...
    EXPECT_EQ(place_text(10, 20, 150, 17, 4, 40, 15, line), (TextOrigin{10, 32}));
    EXPECT_EQ(place_text(10, 20, 150, 17, 7, 40, 15, line), (TextOrigin{65, 32}));
    // Wider than the box: right-aligned text starts left of the object.
    EXPECT_EQ(place_text(10, 20, 150, 17, 6, 200, 15, line).x, -40);
    // Centred at -3.5 goes to -3, not -4; a baseline at -0.5 goes to 0.
    EXPECT_EQ(place_text(0, -20, 10, 0, 1, 17, 15, 4.5), (TextOrigin{-3, 0}));
}

TEST(Text, ShowsItsFirstParagraphAndClampsParagraphRequests) {
    Text text("Label", 5, 6, 12);
    EXPECT_EQ(text.text, "");
    EXPECT_EQ(text.get_paragraph(0), "");
    EXPECT_EQ(text.text_color, Color(255, 255, 255, 255));
    ASSERT_NE(text.alterables, nullptr);
    ASSERT_NE(text.alterable_strings, nullptr);

    text.add_paragraph("one");
    text.add_paragraph("two");
    text.add_paragraph("three");
    EXPECT_EQ(text.text, "one");
    for (auto [n, expected] :
         {std::pair{-5, "one"}, {0, "one"}, {1, "two"}, {2, "three"}, {99, "three"}}) {
        EXPECT_EQ(text.get_paragraph(n), expected) << n;
    }
    text.set_text("changed");
    EXPECT_EQ(text.text, "changed");
    text.add_paragraph("four");
    EXPECT_EQ(text.text, "changed");
    EXPECT_EQ(text.paragraph_index, 0);

    text.set_style_flag(1);
    EXPECT_EQ(text.style_byte0, 1);
    EXPECT_EQ(text.style_byte1, 0);
}

TEST(Text, CollidesByItsWholeBox) {
    Text text("Label", 10, 20, 12);
    text.width = 150;
    text.height = 17;
    text.set_text("");
    CollisionBase* shape = text.get_collision();
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->box_only);
    int x1, y1, x2, y2;
    shape->get_box(x1, y1, x2, y2);
    EXPECT_EQ((std::array{x1, y1, x2, y2}), (std::array{10, 20, 160, 37}));
    for (auto [px, py] : {std::pair{0, 0}, {149, 16}, {75, 8}}) {
        EXPECT_TRUE(shape->test_pixel(px, py));
    }

    BoxObject inside("Box", 159, 36, 5, 5);
    BoxObject touching("Box", 160, 20, 5, 5);
    BoxObject further("Box", 300, 30, 5, 5);
    EXPECT_TRUE(text.overlaps(&inside));
    EXPECT_FALSE(text.overlaps(&touching));
    EXPECT_FALSE(text.overlaps(&further));

    text.set_position(200, 20);  // the shape follows the object
    EXPECT_FALSE(text.overlaps(&inside));
    EXPECT_TRUE(text.overlaps(&further));
}

}  // namespace

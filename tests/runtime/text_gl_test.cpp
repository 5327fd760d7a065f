// Drawing Text objects in the game's font on a real OpenGL context, in the
// frame's y-down coordinates.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "graphics/font/ft_texture_font.h"
#include "graphics/font/text_font.h"
#include "runtime/text.h"
#include "support/gl_target.h"
#include "support/gl_test_context.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 80;

// Extent of the pixels drawn into an off-screen target, in frame pixels.
struct Ink {
    int count = 0;
    int min_x = 1 << 30, min_y = 1 << 30, max_x = -1, max_y = -1;  // max exclusive
    bool only_red = true;
};

class TextGl : public testing::Test {
protected:
    static void SetUpTestSuite() {
        context = new GlTestContext(kWidth, kHeight);
        load_font(std::string(SALT_GAME_DIR) + "/Data/Ubuntu-Mono Regular.ttf");
    }
    static void TearDownTestSuite() {
        delete context;  // the text font lives on, as in the game
    }

    void SetUp() override {
        ASSERT_TRUE(context->ok());
        target = std::make_unique<GlTarget>(kWidth, kHeight, GlTarget::Rows::Down, Color(0, 0, 0));
        ASSERT_TRUE(target->complete());
    }
    void TearDown() override { target.reset(); }

    Ink ink() const {
        const std::vector<uint8_t> rgba = target->rgba();
        Ink ink;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = &rgba[(y * kWidth + x) * 4];
                if (p[1] != 0 || p[2] != 0) {
                    ink.only_red = false;
                }
                if (p[0] > 8) {
                    ++ink.count;
                    ink.min_x = std::min(ink.min_x, x);
                    ink.max_x = std::max(ink.max_x, x + 1);
                    ink.min_y = std::min(ink.min_y, y);
                    ink.max_y = std::max(ink.max_y, y + 1);
                }
            }
        }
        return ink;
    }

    static std::unique_ptr<Text> make_text(const std::string& shown, int flags) {
        auto text = std::make_unique<Text>("Label", 10, 20, 12);
        text->width = 150;
        text->height = 17;
        text->alignment = flags;
        text->add_paragraph(shown);
        text->text_color = Color(255, 0, 0);
        text->color = Color(0, 255, 0, 0);  // the object colour plays no part
        return text;
    }

    static GlTestContext* context;
    std::unique_ptr<GlTarget> target;
};

GlTestContext* TextGl::context = nullptr;

TEST_F(TextGl, DrawsInTheTextColourOnItsBaseline) {
    make_text("Salt gjpq", 4)->draw();
    ASSERT_NE(text_font, nullptr);
    EXPECT_TRUE(default_font_sized);
    EXPECT_EQ(text_font->get_face_size(), 12u);

    const BoundingBox box = text_font->get_bbox("Salt gjpq", 9, Point3(), Point3());
    const TextOrigin origin = place_text(10, 20, 150, 17, 4, box.upper.x - box.lower.x,
                                         text_font->get_ascender(), text_font->get_line_height());
    const Ink drawn = ink();
    ASSERT_GT(drawn.count, 50);
    EXPECT_TRUE(drawn.only_red);
    // The glyphs stand upright on the baseline: ascenders above, descenders below.
    EXPECT_GE(drawn.min_x, origin.x + std::floor(box.lower.x) - 1);
    EXPECT_LE(drawn.max_x, origin.x + std::ceil(box.upper.x) + 1);
    EXPECT_GE(drawn.min_y, origin.y - std::ceil(box.upper.y) - 1);
    EXPECT_LE(drawn.max_y, origin.y - std::floor(box.lower.y) + 1);
    EXPECT_LT(drawn.min_y, origin.y - 8);  // "S", "l", "t" rise well above it
    EXPECT_GT(drawn.max_y, origin.y + 2);  // "g", "j", "p", "q" hang below it
}

TEST_F(TextGl, CentredTextIsCentredInTheBox) {
    make_text("Centre", 7)->draw();
    const Ink drawn = ink();
    ASSERT_GT(drawn.count, 20);
    EXPECT_NEAR((drawn.min_x + drawn.max_x) * 0.5, 10 + 150 * 0.5, 2.0);
}

TEST_F(TextGl, LineFeedStaysOnOneLine) {
    make_text("AB\nCD", 4)->draw();
    const Ink drawn = ink();
    ASSERT_GT(drawn.count, 20);
    EXPECT_LT(drawn.max_y - drawn.min_y, 20);  // one line of 16-pixel capitals
    EXPECT_GT(drawn.max_x - drawn.min_x, 35);  // five cells side by side
}

TEST_F(TextGl, EmptyTextDrawsNothing) {
    make_text("", 4)->draw();
    EXPECT_EQ(ink().count, 0);
}

}  // namespace

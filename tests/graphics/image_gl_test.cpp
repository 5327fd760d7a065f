// Drawing pictures: hot spot, rotation, scale, flip, the current colour, the
// background texture unit, and textures made at the first draw.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "graphics/image.h"
#include "support/gl_target.h"
#include "support/gl_test_context.h"
#include "support/temp_dir.h"
#include "tools/png_encode.h"

namespace {

using png_encode::rgba;

constexpr int kSize = 64;
constexpr uint32_t kRed = rgba(255, 0, 0);
constexpr uint32_t kBlue = rgba(0, 0, 255);
constexpr uint32_t kClear = 0;

// An off-screen 64 x 64 target with the frame's y-down projection, drawing in
// white.
class Target {
public:
    Target() { glColor4ub(255, 255, 255, 255); }

    // Pixel at screen column x, row y (row 0 at the top), packed like rgba().
    uint32_t at(int x, int y) const {
        const auto p = target_.pixel(x, y);
        uint32_t packed = 0;
        std::memcpy(&packed, p.data(), sizeof packed);
        return packed;
    }

private:
    GlTarget target_{kSize, kSize};
};

class ImageDraw : public testing::Test {
protected:
    // One context for the whole program: textures made at a first draw stay valid.
    static void SetUpTestSuite() {
        if (context_ == nullptr) {
            context_ = new GlTestContext();
        }
    }
    void SetUp() override { ASSERT_TRUE(context_->ok()) << "no display: run under xvfb-run"; }

    // A picture whose left `left` columns are red and the rest blue.
    std::unique_ptr<Image> two_colour(int w, int h, int left, int hot_x, int hot_y) {
        png_encode::Rgba p(w, h, kBlue);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < left; ++x) {
                p.at(x, y) = kRed;
            }
        }
        const std::vector<uint8_t> bytes = png_encode::encode(p, png_encode::Form::Rgb8);
        const std::string path = dir_.write("p.png", std::string(bytes.begin(), bytes.end()));
        return Image::from_file(path, hot_x, hot_y, 0, 0, nullptr);
    }

    static inline GlTestContext* context_ = nullptr;
    TempDir dir_;
};

TEST_F(ImageDraw, AngleNinetyTurnsThePartRightOfTheHotSpotUpwards) {
    auto bar = two_colour(16, 4, 16, 0, 0);
    Target target;
    bar->draw(20, 40, 90, 1, 1, false, 0);
    // Unturned, the bar would cover x 20..35, y 40..43; turned, x 20..23, y 24..39.
    EXPECT_EQ(target.at(21, 25), kRed);
    EXPECT_EQ(target.at(22, 38), kRed);
    EXPECT_EQ(target.at(20, 39), kRed);
    EXPECT_EQ(target.at(21, 23), kClear);
    EXPECT_EQ(target.at(24, 30), kClear);
    EXPECT_EQ(target.at(30, 41), kClear);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ImageDraw, ScaleTwoGrowsAboutTheHotSpot) {
    auto square = two_colour(8, 8, 4, 4, 4);
    Target target;
    square->draw(32, 32, 0, 2, 2, false, 0);
    EXPECT_EQ(target.at(24, 24), kRed);
    EXPECT_EQ(target.at(25, 38), kRed);
    EXPECT_EQ(target.at(39, 39), kBlue);
    EXPECT_EQ(target.at(38, 25), kBlue);
    EXPECT_EQ(target.at(23, 30), kClear);
    EXPECT_EQ(target.at(40, 30), kClear);
    EXPECT_EQ(target.at(30, 23), kClear);
    EXPECT_EQ(target.at(30, 40), kClear);
}

TEST_F(ImageDraw, ScaledDrawsBlendNeighbouringTexelsAndOneToOneDrawsShowThemExactly) {
    auto square = two_colour(8, 8, 4, 0, 0);
    Target target;
    // Scaled by 2 the red-blue boundary at x 8 is filtered: pixel 7 reads a
    // quarter of the way from the last red texel towards the first blue one.
    // Unscaled the two columns meet sharply; the same texture scaled again
    // is filtered again.
    square->draw(0, 0, 0, 2, 2, false, 0);
    square->draw(30, 0, 0, 1, 1, false, 0);
    square->draw(0, 20, 0, 2, 2, false, 0);
    for (int y : {4, 24}) {
        const uint32_t mixed = target.at(7, y);
        EXPECT_NEAR(png_encode::red(mixed), 191, 2) << y;
        EXPECT_NEAR(png_encode::blue(mixed), 64, 2) << y;
    }
    EXPECT_EQ(target.at(33, 4), kRed);
    EXPECT_EQ(target.at(34, 4), kBlue);
}

TEST_F(ImageDraw, FlipMirrorsTheContentInTheSameRectangle) {
    for (bool flip : {false, true}) {
        auto picture = two_colour(8, 4, 4, 2, 0);
        Target target;
        picture->draw(10, 10, 0, 1, 1, flip, 0);
        // The rectangle is x 8..15, y 10..13 either way; the hot spot is not mirrored.
        EXPECT_EQ(target.at(8, 10), flip ? kBlue : kRed) << flip;
        EXPECT_EQ(target.at(15, 13), flip ? kRed : kBlue) << flip;
        EXPECT_EQ(target.at(7, 11), kClear) << flip;
        EXPECT_EQ(target.at(16, 11), kClear) << flip;
        EXPECT_EQ(target.at(10, 9), kClear) << flip;
        EXPECT_EQ(target.at(10, 14), kClear) << flip;
    }
}

TEST_F(ImageDraw, TextureIsMadeAtTheFirstDrawAndSharedWithCopies) {
    auto source = two_colour(4, 4, 4, 0, 0);
    auto copy = Image::share_from(source.get());
    EXPECT_EQ(source->texture, 0u);
    Target target;
    glColor4ub(128, 255, 255, 255);  // the current colour modulates the picture
    copy->draw(0, 0, 0, 1, 1, false, 0);
    EXPECT_NE(source->texture, 0u);
    EXPECT_EQ(copy->texture, source->texture);
    const uint32_t shaded = target.at(1, 1);
    EXPECT_NEAR(png_encode::red(shaded), 128, 1);
    EXPECT_EQ(shaded & 0xFFFFFF00u, rgba(0, 0, 0, 255));
    const GLuint first = source->texture;
    source->draw(10, 10, 0, 1, 1, false, 0);
    EXPECT_EQ(source->texture, first);
}

TEST_F(ImageDraw, PictureWithoutPixelsDrawsNothingAndMakesNoTexture) {
    auto missing = Image::from_file(dir_.at("none.png"), 0, 0, 0, 0, nullptr);
    Image archive_picture(0, 0, 0, 0, 0);
    Target target;
    missing->draw(5, 5, 0, 1, 1, false, 0);
    archive_picture.draw(5, 5, 0, 1, 1, false, 0);
    EXPECT_EQ(missing->texture, 0u);
    EXPECT_EQ(archive_picture.texture, 0u);
    EXPECT_EQ(target.at(5, 5), kClear);
}

TEST_F(ImageDraw, BackgroundTextureUsesUnitOneAndLeavesUnitZeroActive) {
    auto picture = two_colour(4, 4, 4, 0, 0);
    GLuint white = 0;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const uint32_t texel = rgba(255, 255, 255);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &texel);
    Target target;
    picture->draw(2, 2, 0, 1, 1, false, white);
    EXPECT_EQ(target.at(3, 3), kRed);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTexture(GL_TEXTURE1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDeleteTextures(1, &white);
}

}  // namespace

// The box a draw may touch holds every pixel it does touch, however the
// picture is turned, scaled, mirrored or placed off the pixel grid, and it is
// not much larger than the picture's turned corners. Unknown boxes hold
// everything.
TEST_F(ImageDraw, DrawBoxHoldsEveryPixelTheDrawTouches) {
    struct Case {
        double x, y, angle, scale_x, scale_y;
        bool flip;
    };
    const Case cases[] = {{20, 20, 0, 1, 1, false},      {20.5, 19.25, 0, 1, 1, false},
                          {30, 30, 37, 1, 1, false},     {30, 30, 90, 1.5, 0.5, true},
                          {32, 32, 200, -1, 2, false},   {10.7, 40.2, 315, 0.3, 3, true},
                          {31, 33, 45, -2.25, -1, false}};
    auto picture = two_colour(13, 7, 5, 4, 2);
    for (const Case& c : cases) {
        Target target;
        picture->draw(c.x, c.y, c.angle, c.scale_x, c.scale_y, c.flip, 0);
        double left = 0, top = 0, right = 0, bottom = 0;
        picture->get_draw_box(c.x, c.y, c.angle, c.scale_x, c.scale_y, left, top, right, bottom);
        int drawn = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (target.at(x, y) == kClear) {
                    continue;
                }
                ++drawn;
                EXPECT_TRUE(x >= left && x < right && y >= top && y < bottom)
                    << "pixel (" << x << ", " << y << ") outside the box of the draw at angle "
                    << c.angle << ", scale " << c.scale_x << " x " << c.scale_y;
            }
        }
        EXPECT_GT(drawn, 0) << "angle " << c.angle;
        // The box is the corners' bounds and a pixel or two of rounding.
        EXPECT_LE((right - left) * (bottom - top), 4.0 * drawn + 200.0) << "angle " << c.angle;
    }

    double left = 0, top = 0, right = 0, bottom = 0;
    picture->get_draw_box(1, 1, std::numeric_limits<double>::quiet_NaN(), 1, 1, left, top, right,
                          bottom);
    EXPECT_TRUE(left < -1e17 && top < -1e17 && right > 1e17 && bottom > 1e17);
    Image unloaded(-1, 0, 0, 0, 0);
    unloaded.get_draw_box(1, 1, 0, 1, 1, left, top, right, bottom);
    EXPECT_TRUE(left < -1e17 && right > 1e17);
}

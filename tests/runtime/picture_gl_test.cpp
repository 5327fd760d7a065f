// Backdrops, filled rectangles and file pictures drawn into the frame's
// off-screen target and read back.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/image.h"
#include "runtime/active_picture.h"
#include "runtime/backdrop.h"
#include "support/scene_test.h"

namespace {

using png_encode::rgba;

class PictureDraw : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // A white background makes every untouched pixel read rgba(255, 255, 255), so a
        // half-transparent black fill shows as mid-grey.
        scene_->frame().set_background_color(rgba(255, 255, 255));
    }
};

TEST_F(PictureDraw, QuickBackdropTakesItsAlphaFromTheObjectColour) {
    auto* rectangle = new QuickBackdrop("Box", 20, 30, 1);
    rectangle->width = 40;
    rectangle->height = 10;
    rectangle->fill_color = Color(0, 0, 0, 0);  // the fill's own alpha plays no part
    // Black at alpha 128 over white gives 255 * (1 - 128 / 255) = 127 per channel, which the
    // checks below allow within 1.
    rectangle->color.set_alpha(128);
    scene_->frame().add_backdrop(rectangle, 0);
    scene_->draw();

    const uint32_t inside = scene_->at(20, 30);
    EXPECT_NEAR(red_of(inside), 127, 1);
    EXPECT_NEAR(blue_of(inside), 127, 1);
    // The 40 x 10 box at (20, 30) covers x 20..59 and y 30..39, so (59, 39) is inside while x 60,
    // y 40 and x 19 are background.
    EXPECT_EQ(scene_->at(59, 39), inside);
    EXPECT_EQ(scene_->at(60, 35), rgba(255, 255, 255));
    EXPECT_EQ(scene_->at(30, 40), rgba(255, 255, 255));
    EXPECT_EQ(scene_->at(19, 35), rgba(255, 255, 255));
}

TEST_F(PictureDraw, BackdropDrawsAtItsTopLeftAndLeavesTheSharedHotSpot) {
    png_encode::Rgba stripes(6, 4, rgba(255, 0, 0));
    for (int y = 0; y < 4; ++y) {
        stripes.at(5, y) = rgba(0, 0, 255);
    }
    // The picture's hot spot is (10, 5), yet the backdrop still starts at (50, 60), and the hot
    // spot fields are left as they were.
    auto picture = Image::from_file(picture_file("stripes.png", stripes), 10, 5, 0, 0, nullptr);
    auto* backdrop = new Backdrop(picture.get(), "Backdrop", 50, 60, 1);
    backdrop->color = Color(0, 255, 0, 40);  // not used: backdrops draw white opaque
    scene_->frame().add_backdrop(backdrop, 0);
    scene_->draw();

    EXPECT_EQ(scene_->at(50, 60), rgba(255, 0, 0));
    EXPECT_EQ(scene_->at(54, 63), rgba(255, 0, 0));
    // Column 5 of the stripes picture is blue, so it lands at x 50 + 5.
    EXPECT_EQ(scene_->at(55, 60), rgba(0, 0, 255));
    EXPECT_EQ(scene_->at(49, 60), rgba(255, 255, 255));
    EXPECT_EQ(scene_->at(50, 64), rgba(255, 255, 255));
    EXPECT_EQ(picture->hot_x, 10);
    EXPECT_EQ(picture->hot_y, 5);
}

TEST_F(PictureDraw, PicturesShareOneFileAndOutliveEachOther) {
    const std::string path = picture_file("shared.png", png_encode::Rgba(8, 8, rgba(0, 0, 255)));
    auto* first = new ActivePicture("First", 10, 10, 1);
    auto* second = new ActivePicture("Second", 30, 10, 1);
    first->load(path);
    second->load(path);
    // The tint multiplies per channel: (0, 0, 255) times (255, 0, 255) is (0, 0, 255).
    second->set_rgb(rgba(255, 0, 255));  // tints: blue x magenta stays blue
    first->color.set_alpha(0);
    scene_->frame().add_object(first, 0);
    scene_->frame().add_object(second, 0);
    scene_->draw();
    EXPECT_EQ(scene_->at(12, 12), rgba(255, 255, 255));  // alpha 0 hides it
    EXPECT_EQ(scene_->at(30, 10), rgba(0, 0, 255));
    EXPECT_EQ(scene_->at(37, 17), rgba(0, 0, 255));
    // The 8-pixel-wide picture at x 30 covers x 30..37, so x 38 is background.
    EXPECT_EQ(scene_->at(38, 17), rgba(255, 255, 255));
    // One picture and one texture for the file (the clear first draws nothing).
    EXPECT_EQ(first->cached_picture, second->cached_picture);
    // The second object's own picture draws with the cached picture's texture.
    EXPECT_EQ(second->own_picture->texture, second->cached_picture->texture);

    first->destroy();
    // Once the destroyed first object is gone after update, the second still draws from the shared
    // picture, here untinted, and no GL error is left pending.
    scene_->frame().update(0.0f);
    second->set_rgb(rgba(255, 255, 255));
    scene_->draw();
    EXPECT_EQ(scene_->at(34, 14), rgba(0, 0, 255));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace

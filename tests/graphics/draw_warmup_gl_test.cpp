// Getting ready for a frame's first draws on a real GL context: the textures
// of a frame's preloaded pictures made at once, and the renderer's warm-up,
// which must leave every later draw as it would have been.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "graphics/draw_warmup.h"
#include "graphics/image.h"
#include "graphics/image_table.h"
#include "graphics/shader.h"
#include "runtime/active_picture.h"
#include "runtime/game_manager.h"
#include "support/output_capture.h"
#include "support/scene_test.h"

namespace {

using png_encode::rgba;

const std::string kGameShaders = std::string(SALT_GAME_DIR) + "/Data/Shaders";

class DrawWarmupTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        set_shader_path(kGameShaders);
        reset_image_table();
        set_sprite_archive(std::string(SALT_GAME_DIR) + "/World/Sprites.dat");
    }
    void TearDown() override {
        reset_image_table();
        SceneTest::TearDown();
    }

    ActivePicture* add_picture(const std::string& path, int x, int y, Shader* shader) {
        auto* picture = new ActivePicture("Picture", x, y, 1);
        picture->load(path);
        picture->set_shader(shader);
        scene_->frame().add_object(picture, 0);
        return picture;
    }

    // Every pixel of the scene's last draw, row by row.
    std::vector<uint32_t> frame_pixels() {
        std::vector<uint32_t> pixels;
        pixels.reserve(std::size_t{800} * 512);
        for (int y = 0; y < 512; ++y) {
            for (int x = 0; x < 800; ++x) {
                pixels.push_back(scene_->at(x, y));
            }
        }
        return pixels;
    }
};

TEST_F(DrawWarmupTest, UploadMakesTheTexturesOfTheFramesLoadedPicturesOnce) {
    capture_stdout([] { preload_frame_images("Logotypes"); });
    std::size_t expected = 0;
    for (int index : get_preload_list("Logotypes")) {
        const Image* image = get_table_image(index);
        ASSERT_NE(image->pixels, nullptr) << "picture " << index;
        EXPECT_EQ(image->texture, 0u) << "picture " << index << " has no texture before";
        expected += std::size_t{4} * image->width * image->height;
    }

    EXPECT_EQ(upload_frame_textures("Logotypes"), expected);
    for (int index : get_preload_list("Logotypes")) {
        EXPECT_NE(get_table_image(index)->texture, 0u) << "picture " << index;
    }
    EXPECT_EQ(upload_frame_textures("Logotypes"), 0u) << "made once";
    // Pictures that were not loaded get no texture; a frame without a list
    // has none to make.
    EXPECT_EQ(upload_frame_textures("Game Title"), 0u);
    for (int index : get_preload_list("Game Title")) {
        const Image* image = get_table_image(index);
        if (image->pixels == nullptr) {
            EXPECT_EQ(image->texture, 0u) << "picture " << index;
        }
    }
    EXPECT_EQ(upload_frame_textures("Credits"), 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(DrawWarmupTest, AWarmedRendererDrawsTheSamePixelsAndTheFramesTargetStaysInUse) {
    capture_stdout([] { preload_frame_images("Gameplay"); });
    scene_->frame().set_background_color(rgba(30, 60, 90));
    // A white right half for the offset object to shift, then a picture
    // through each shader play uses, one turned (linear sampling), one
    // translucent (the normal blend).
    auto* white = new ActivePicture("Edge", 400, 0, 2);
    white->load(picture_file("white.png", png_encode::Rgba(400, 512, rgba(255, 255, 255))));
    scene_->frame().add_object(white, 0);
    add_picture(picture_file("sub.png", png_encode::Rgba(30, 20, rgba(128, 255, 0))), 100, 50,
                subtract_shader);
    add_picture(picture_file("add.png", png_encode::Rgba(30, 20, rgba(40, 100, 250, 128))), 150, 50,
                additive_shader);
    ActivePicture* turned =
        add_picture(picture_file("turned.png", png_encode::Rgba(33, 17, rgba(200, 20, 20, 200))),
                    200, 50, nullptr);
    turned->angle = 30.0;
    ActivePicture* lens =
        add_picture(picture_file("lens.png", png_encode::Rgba(40, 20, rgba(255, 0, 0))), 380, 100,
                    offset_shader);
    lens->set_shader_parameter("width", 4);

    scene_->draw();
    const std::vector<uint32_t> cold = frame_pixels();

    Shader* const shaders[] = {subtract_shader, additive_shader, offset_shader};
    const std::string out = capture_stdout([&] { warm_draw_variants(shaders); });
    EXPECT_EQ(out, "") << "the game's shaders build quietly";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    scene_->draw();
    EXPECT_TRUE(frame_pixels() == cold) << "the warm-up changed what is drawn";
    // The offset object still reads the frame: the edge sits 4 pixels left.
    EXPECT_EQ(red_of(scene_->at(395, 110)), 30);
    EXPECT_EQ(red_of(scene_->at(396, 110)), 255);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace

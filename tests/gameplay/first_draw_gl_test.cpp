// The "Gameplay" frame on the game's real window: the visit's first draw
// makes the textures of every picture the frame preloads (the update before it
// makes none, as it touches no GL), quietly, and a second visit's first draw
// finds them made.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "core/values.h"
#include "core/window_glfw.h"
#include "frames/world_loader.h"
#include "gameplay/frames_table.h"
#include "graphics/image.h"
#include "graphics/image_table.h"
#include "graphics/shader.h"
#include "runtime/game_manager.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace {

constexpr int kGameplayFrame = 4;

// Counts the frame's preloaded pictures that have pixels and those of them
// that have a texture.
struct Textures {
    int loaded = 0;
    int made = 0;
};

Textures gameplay_textures() {
    Textures count;
    for (int index : get_preload_list("Gameplay")) {
        const Image* image = get_table_image(index);
        if (image->pixels != nullptr) {
            ++count.loaded;
            count.made += image->texture != 0 ? 1 : 0;
        }
    }
    return count;
}

TEST(GameplayFirstDraw, MakesTheTexturesOfEveryPreloadedPicture) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir save_folder;
    const std::string world = std::string(SALT_GAME_DIR) + "/Worlds/Demo World";
    std::unique_ptr<GameManager> manager;
    capture_stdout([&] {
        reset_image_table();
        set_sprite_archive(std::string(SALT_GAME_DIR) + "/World/Sprites.dat");
        set_shader_path(std::string(SALT_GAME_DIR) + "/Data/Shaders");
        manager = std::make_unique<GameManager>(std::make_unique<GlfwWindow>(), make_game_frames);
        global_manager = manager.get();
        manager->create_window(false);
        load_world_data(world);
        manager->strings->set(global_string::kWorldFolder, world);
        manager->strings->set(global_string::kSaveFolder, save_folder.path());
        manager->set_frame(kGameplayFrame);
        manager->update_frame();
    });
    const Textures before = gameplay_textures();
    EXPECT_GT(before.loaded, 2000) << "the frame start decodes the preload";
    EXPECT_EQ(before.made, 0) << "the update makes no texture";

    const std::string out = capture_stdout([&] { manager->present(); });
    EXPECT_EQ(out, "");
    const Textures after = gameplay_textures();
    EXPECT_EQ(after.made, after.loaded);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // A second visit (after a death, say) finds every texture made.
    capture_stdout([&] {
        manager->set_frame(kGameplayFrame);
        manager->update_frame();
        manager->present();
    });
    EXPECT_EQ(gameplay_textures().made, after.loaded);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    capture_stdout([&] {
        manager.reset();
        global_manager = nullptr;
        reset_image_table();
    });
}

}  // namespace

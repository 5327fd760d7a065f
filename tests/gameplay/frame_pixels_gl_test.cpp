// The drawing's savings change no pixel: the game on its real window, from
// the start through the logos, the title and the menu's pages, then every map
// of the demo world at each quality (0 to 2, standing and with the inventory
// open), drawn at every tick as the game draws it and again plainly (every
// object drawn and blended, nothing kept from earlier draws:
// graphics/shaded_pixels.h), the two off-screen frames compared byte
// for byte. The window, 800x512, must hold the frame as drawn in its back
// buffer, and show it as the X server reads it back: where the driver keeps
// the back buffer, only what changed is copied in and shown, and a window that
// lost what it showed is shown whole again.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/tuning.h"
#include "core/values.h"
#include "core/window_glfw.h"
#include "frames/world_loader.h"
#include "gameplay/events.h"
#include "gameplay/frame5.h"
#include "gameplay/frames_table.h"
#include "graphics/shaded_pixels.h"
#include "runtime/game_manager.h"
#include "support/game_copy.h"
#include "support/output_capture.h"
#include "support/shown_window.h"
#include "support/temp_dir.h"

namespace {

constexpr int kTitleFrame = 2;
constexpr int kMenuFrame = 3;
constexpr int kGameplayFrame = 4;
constexpr int kErrorFrame = 5;

// The frame as drawn in the framebuffer (0: the window's back buffer, whose
// pixels show no alpha: it reads as opaque).
std::vector<uint32_t> read_frame(GLuint framebuffer) {
    std::vector<uint32_t> pixels(std::size_t{tuning::kLogicalWidth} * tuning::kLogicalHeight);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, framebuffer);
    if (framebuffer == 0) {
        glReadBuffer(GL_BACK);
    }
    glReadPixels(0, 0, tuning::kLogicalWidth, tuning::kLogicalHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, 0);
    return pixels;
}

std::vector<uint32_t> opaque(std::vector<uint32_t> pixels) {
    for (uint32_t& pixel : pixels) {
        pixel |= 0xFF000000u;
    }
    return pixels;
}

class FramePixels : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 1);
        previous_folder_ = std::filesystem::current_path();
        std::filesystem::current_path(game_.path());
        capture_stdout([&] {
            manager_ =
                std::make_unique<GameManager>(std::make_unique<GlfwWindow>(), make_game_frames);
        });
        global_manager = manager_.get();
        reset_shaded_pixels();
        set_shaded_pixel_counting(true);
    }

    void TearDown() override {
        set_shaded_pixel_counting(false);
        set_plain_drawing(false);
        global_manager = nullptr;
        std::filesystem::current_path(previous_folder_);
    }

    // One tick, drawn as the game draws it and then plainly; the frames must
    // agree byte for byte. The key is pressed in the tick's poll.
    void tick(const std::string& where, int key = -1) {
        capture_stdout([&] {
            if (key != -1) {
                manager_->frame->on_key_press(key);
            }
            manager_->window().poll_events();
            manager_->update_frame();
            manager_->present();
            manager_->show();
        });
        const std::vector<uint32_t> drawn = read_frame(manager_->offscreen_framebuffer);
        compare(where, opaque(drawn), read_frame(0), "in the window's back buffer");
        compare(where, opaque(drawn),
                read_shown_window(tuning::kLogicalWidth, tuning::kLogicalHeight),
                "shown in the window");
        // FRAME_HASHES=<file> appends each tick's frame hash to the file:
        // two builds' runs then show whether a change to the drawing kept
        // every frame's pixels.
        if (const char* dump = getenv("FRAME_HASHES")) {
            FILE* f = fopen(dump, "a");
            uint64_t h = 1469598103934665603ull;
            for (uint32_t v : drawn) {
                h = (h ^ v) * 1099511628211ull;
            }
            fprintf(f, "%s %d %016llx\n", where.c_str(), ticks_in_stage_, (unsigned long long)h);
            fclose(f);
        }
        set_plain_drawing(true);
        capture_stdout([&] { manager_->present(); });
        set_plain_drawing(false);
        compare(where, drawn, read_frame(manager_->offscreen_framebuffer), "drawn plainly");
        ++compared_;
        ++ticks_in_stage_;
    }

    void compare(const std::string& where, const std::vector<uint32_t>& drawn,
                 const std::vector<uint32_t>& other, const char* how) {
        if (drawn.size() != other.size()) {
            ADD_FAILURE() << where << ", tick " << ticks_in_stage_ << ": " << how
                          << ": could not be read";
            return;
        }
        if (drawn != other && ++differing_ <= 5) {
            std::size_t i = 0;
            while (drawn[i] == other[i]) {
                ++i;
            }
            ADD_FAILURE() << where << ", tick " << ticks_in_stage_ << ": pixel ("
                          << i % tuning::kLogicalWidth << ", "
                          << tuning::kLogicalHeight - 1 - i / tuning::kLogicalWidth << ") is "
                          << std::hex << drawn[i] << ", " << how << " " << other[i];
        }
    }

    void ticks(const std::string& where, int count, int key = -1) {
        ticks_in_stage_ = 0;
        tick(where, key);
        for (int i = 1; i < count; ++i) {
            tick(where);
        }
    }

    // Ticks, pressing the key every 20 ticks, until the frame runs (at most
    // `limit` ticks); false when it did not come.
    bool ticks_until(int frame_index, const std::string& where, int key, int limit) {
        ticks_in_stage_ = 0;
        for (int i = 0; i < limit; ++i) {
            if (manager_->frame->index == frame_index) {
                return true;
            }
            tick(where, i % 20 == 19 ? key : -1);
        }
        return manager_->frame->index == frame_index;
    }

    Frame5& gameplay() { return static_cast<Frame5&>(*manager_->frame); }

    PortableGameCopy game_{SALT_GAME_DIR};
    std::filesystem::path previous_folder_;
    std::unique_ptr<GameManager> manager_;
    int compared_ = 0;
    int differing_ = 0;
    int ticks_in_stage_ = 0;
};

TEST_F(FramePixels, TitleMenuAndEveryDemoMapAtEachQuality) {
    ASSERT_TRUE(ticks_until(kTitleFrame, "the logos", keys::kEnter, 600));
    ticks("the title", 80);
    ASSERT_TRUE(ticks_until(kMenuFrame, "the title", keys::kEnter, 200));
    ticks("the main page", 100);
    ticks("the slot page", 60, keys::kEnter);
    ticks("back to the main page", 60, keys::kEscape);
    ticks("the main page's options item", 2, keys::kRight);
    ticks("the main page's options item", 2, keys::kRight);
    ticks("the options page", 60, keys::kEnter);
    // Nothing on the page changes, but the window lost what it showed.
    ASSERT_TRUE(cover_and_uncover_window(tuning::kLogicalWidth, tuning::kLogicalHeight));
    ticks("the options page, uncovered", 2);

    const std::string world = "Worlds/Demo World";
    TempDir save_folder;
    capture_stdout([&] {
        // The menu's data objects write their data back to the shared store
        // as they go, so the world is loaded once the menu has gone (the
        // error frame holds none).
        manager_->set_frame(kErrorFrame);
        load_world_data(world);
    });
    const int maps[][2] = {{-1, 0}, {0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    for (int quality = 0; quality <= 2; ++quality) {
        capture_stdout([&] {
            manager_->strings->set(global_string::kWorldFolder, world);
            manager_->strings->set(global_string::kSaveFolder, save_folder.path());
            manager_->values->set(global_value::kQuality, quality);
            manager_->set_frame(kGameplayFrame);
        });
        const std::string at_quality = "quality " + std::to_string(quality);
        ticks(at_quality + ", the start", 3);
        // The start map was found: the maps below are built, not solid ground.
        ASSERT_EQ(manager_->frame->index, kGameplayFrame) << at_quality;
        for (const auto& [x, y] : maps) {
            manager_->values->set(global_value::kMapX, x);
            manager_->values->set(global_value::kMapY, y);
            gameplay().groups.set(group_map_change, true);
            gameplay().groups.set(group_play_running, false);
            const std::string map =
                at_quality + ", map " + std::to_string(x) + "," + std::to_string(y);
            ticks(map, 20);
            if (x == 0 && y == 0) {
                ticks(map + ", the inventory", 20, keys::kSpace);
                ticks(map + ", the inventory closed", 12, keys::kSpace);
            }
        }
    }
    RecordProperty("frames_compared", compared_);
    EXPECT_EQ(differing_, 0) << "of " << compared_ << " frames";
    // The savings were at work: kept draws were copied in.
    EXPECT_GT(get_shaded_pixels()[static_cast<std::size_t>(ShadedKind::Kept)], 0u);
}

}  // namespace

/*
 * Builds a game manager and a black one-layer frame that draw into a GL framebuffer instead of a
 * window, and reads the drawn pixels back for tests. The constructor points the shared
 * global_manager at the manager and installs the off-screen target; draw() binds that target,
 * draws the frame and copies the result into pixels_, which at() indexes. The destructor tears
 * down in reverse: frame, targets, then manager.
 */
#include "support/offscreen_scene.h"

#include <GL/glew.h>

#include <cstdlib>

#include "core/fake_window.h"
#include "core/tuning.h"
#include "gameplay/frames_table.h"
#include "graphics/render_target.h"
#include "runtime/game_manager.h"

OffscreenScene::OffscreenScene() {
    // Set before the manager is built, so that the audio setup it starts finds the null driver.
    setenv("ALSOFT_DRIVERS", "null", 1);
    manager_ = std::make_unique<GameManager>(std::make_unique<FakeWindow>(), make_game_frames);
    global_manager = manager_.get();

    const RenderTarget target = create_render_target(tuning::kLogicalWidth, tuning::kLogicalHeight);
    manager_->use_offscreen_target(target.texture, target.framebuffer);

    frame_ = std::make_unique<Frame>("Scene", tuning::kLogicalWidth, tuning::kLogicalHeight,
                                     Color(0, 0, 0, 255), 0, manager_.get());
    frame_->add_layer(1.0, 1.0, true);
}

OffscreenScene::~OffscreenScene() {
    frame_->on_end();
    frame_.reset();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    if (manager_->kept_draws.framebuffer != 0) {
        destroy_render_target(manager_->kept_draws);
    }
    destroy_render_target({manager_->offscreen_texture, manager_->offscreen_framebuffer});
    global_manager = nullptr;
    manager_.reset();
}

void OffscreenScene::keep_draws() {
    manager_->kept_draws = create_render_target(tuning::kLogicalWidth, tuning::kLogicalHeight);
}

void OffscreenScene::draw() {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, manager_->offscreen_framebuffer);
    frame_->draw();
    pixels_.assign(size_t(tuning::kLogicalWidth) * tuning::kLogicalHeight, 0);
    glReadPixels(0, 0, tuning::kLogicalWidth, tuning::kLogicalHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels_.data());
}

uint32_t OffscreenScene::at(int x, int y) {
    // glReadPixels stores the bottom row first, so the row is flipped: y 0 reads the last stored
    // row.
    return pixels_[size_t(tuning::kLogicalHeight - 1 - y) * tuning::kLogicalWidth + size_t(x)];
}

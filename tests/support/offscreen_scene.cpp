#include "support/offscreen_scene.h"

#include <GL/glew.h>

#include <cstdlib>

#include "runtime/fake_window.h"
#include "runtime/game_manager.h"

OffscreenScene::OffscreenScene() {
    setenv("ALSOFT_DRIVERS", "null", 1);
    manager_ = std::make_unique<GameManager>(std::make_unique<FakeWindow>());
    global_manager = manager_.get();

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, Frame::kScreenWidth, Frame::kScreenHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture,
                              0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    manager_->offscreen_texture = texture;
    manager_->offscreen_framebuffer = framebuffer;

    frame_ = std::make_unique<Frame>("Scene", Frame::kScreenWidth, Frame::kScreenHeight,
                                     Color(0, 0, 0, 255), 0, manager_.get());
    frame_->add_layer(1.0, 1.0, true);
}

OffscreenScene::~OffscreenScene() {
    frame_->on_end();
    frame_.reset();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glDeleteFramebuffersEXT(1, &manager_->offscreen_framebuffer);
    glDeleteTextures(1, &manager_->offscreen_texture);
    global_manager = nullptr;
    manager_.reset();
}

void OffscreenScene::draw() {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, manager_->offscreen_framebuffer);
    frame_->draw();
    pixels_.assign(size_t(Frame::kScreenWidth) * Frame::kScreenHeight, 0);
    glReadPixels(0, 0, Frame::kScreenWidth, Frame::kScreenHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels_.data());
}

uint32_t OffscreenScene::at(int x, int y) {
    return pixels_[size_t(Frame::kScreenHeight - 1 - y) * Frame::kScreenWidth + size_t(x)];
}

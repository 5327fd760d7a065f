// A game manager on the fake window whose 800x512 off-screen target is a real
// texture and framebuffer in the current GL context, with a frame to draw
// into it: what background-reading shaders and the object kinds' draws need,
// without opening the game's window. Needs a current GL context (GlTestContext).
// Sound runs on OpenAL Soft's null backend.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/frame.h"

class GameManager;

class OffscreenScene {
public:
    // A black frame with one layer.
    OffscreenScene();
    ~OffscreenScene();
    OffscreenScene(const OffscreenScene&) = delete;
    OffscreenScene& operator=(const OffscreenScene&) = delete;

    Frame& frame() { return *frame_; }
    // Draws the frame into the off-screen target, as the manager's present does.
    void draw();
    // The target's pixel at frame column x, row y (row 0 at the top), as
    // R | G << 8 | B << 16 | A << 24; read after the last draw.
    uint32_t at(int x, int y);

    GameManager* manager() { return manager_.get(); }
    // Gives the manager the target that keeps a frame's first draws, as the
    // game's window does: from then on the frame draws again only what changed.
    void keep_draws();
    // The target's pixels after the last draw, bottom row first.
    const std::vector<uint32_t>& pixels() const { return pixels_; }

private:
    std::unique_ptr<GameManager> manager_;
    std::unique_ptr<Frame> frame_;
    std::vector<uint32_t> pixels_;
};

// Red, green, blue and alpha of a read-back pixel.
constexpr int red_of(uint32_t p) {
    return int(p & 0xFF);
}
constexpr int green_of(uint32_t p) {
    return int(p >> 8 & 0xFF);
}
constexpr int blue_of(uint32_t p) {
    return int(p >> 16 & 0xFF);
}
constexpr int alpha_of(uint32_t p) {
    return int(p >> 24);
}

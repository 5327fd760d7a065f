// A picture made in memory, for tests that need pixels without the sprite
// archive or a PNG file. The helper owns the pixels; the Image only points at
// them (as a loaded picture would).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/image.h"

// The pixel word of (r, g, b, a): R in the low byte, A in the high byte.
constexpr uint32_t rgba(int r, int g, int b, int a) {
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(a) << 24;
}

class TestImage {
public:
    TestImage(int w, int h, uint32_t fill, int hot_x = 0, int hot_y = 0, int action_x = 0,
              int action_y = 0)
        : data(static_cast<std::size_t>(w) * h, fill), image(-1, hot_x, hot_y, action_x, action_y) {
        image.pixels = data.data();
        image.width = w;
        image.height = h;
    }
    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;

    void set(int x, int y, uint32_t value) {
        data[static_cast<std::size_t>(y) * image.width + x] = value;
        image.forget_alpha_runs();
    }
    Image* get() { return &image; }

    std::vector<uint32_t> data;
    Image image;
};

// An off-screen colour target: an RGBA texture with linear filtering, clamped
// at its edges, attached to a framebuffer. The game draws every frame into one
// (the manager's 800x512 target) and scales it into the window.

#pragma once

#include <cstdint>
#include <vector>

struct RenderTarget {
    uint32_t texture = 0;
    uint32_t framebuffer = 0;
};

// Linear filtering and clamped edges for the bound 2D texture: how the game's
// pictures and targets are sampled.
void set_linear_clamped_texture_parameters();

// Makes the texture and framebuffer; the default framebuffer is bound afterwards.
RenderTarget create_render_target(int width, int height);
void destroy_render_target(const RenderTarget& target);

// A window stores its rows top first and its pixels blue first; a target
// stores rows bottom first, red first. A blit from one into the other turns
// every row over and every pixel round, which a software renderer does as a
// drawn pass. A window-order target stores its pixels as the window does, so
// that a same-size blit from it into the window is a copy; a frame gets into
// it through memory, read from its own target top row first. Where the driver
// can (GL_MESA_framebuffer_flip_y and GL_MESA_pack_invert). The frame's own
// target stays red first: drawn blue first, some blends round differently.
bool can_make_window_order_target();
RenderTarget create_window_order_target(int width, int height);
// A box of a frame, in pixels from its top-left corner, end exclusive.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Copies the boxes of the bound read framebuffer's frame, `height` pixels
// high, into the same places of the window-order target; `rows` is scratch
// memory kept between calls.
void copy_into_window_order(const RenderTarget& target, int height,
                            const std::vector<PixelBox>& boxes, std::vector<uint32_t>& rows);

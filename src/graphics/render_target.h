// An off-screen colour target: an RGBA texture with linear filtering, clamped
// at its edges, attached to a framebuffer. The game draws every frame into one
// (the manager's 800x512 target) and scales it into the window.
#pragma once

#include <cstdint>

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

// What the drawing costs a software renderer, and the switch that shows it
// costs no pixel. The renderer's time goes to the pixels it shades: this
// counts them, the area of every drawn quad clipped to the viewport and the
// scissor box (the
// frame's pictures, fills and glyphs, the layer pictures, the background
// copies) and every clear and blit, by kind. Counting is off until a
// benchmark turns it on; a counted quad reads the current matrices.
//
// Drawing leaves out what shows no pixel or costs more than it shows: only
// where draws changed is a frame drawn again, a frame's first draws that
// stayed the same are copied in whole from a target that keeps them, an
// object in a clear colour is not drawn, and an opaque
// picture in an opaque colour is drawn without blending. The plain switch
// draws without those savings, so a test can compare both frames byte for
// byte. Depends on OpenGL.
#pragma once

#include <array>
#include <cstdint>

enum class ShadedKind {
    Clear,    // a frame's or the window's clear
    Picture,  // an object's or backdrop's picture
    Fill,     // a plain filled box
    Layer,    // a layer's paste picture
    Glyph,    // a glyph of a text
    Copy,     // a background copy drawn by the renderer
    Present,  // the frame's copy into the window
    Kept,     // the frame's kept first draws copied into it
    Count
};

using ShadedPixels = std::array<uint64_t, static_cast<std::size_t>(ShadedKind::Count)>;

// Turns counting on or off; the counts stay as they are.
void set_shaded_pixel_counting(bool on);
bool is_counting_shaded_pixels();
// Adds a quad given by its corners in the current modelview's coordinates
// (in drawing order), clipped to the current viewport.
void count_shaded_quad(const double (&x)[4], const double (&y)[4], ShadedKind kind);
// Adds a clear of the bound target: the viewport, or the scissor box where
// the scissor test is on.
void count_shaded_clear(ShadedKind kind);
// Adds a width x height box of window pixels (a clear or a blit).
void count_shaded_box(long long width, long long height, ShadedKind kind);
// The counts since the last reset, by kind, and their sum.
const ShadedPixels& get_shaded_pixels();
uint64_t get_shaded_pixel_total();
void reset_shaded_pixels();

// Plain drawing: every object drawn, blended, nothing kept from earlier draws.
// For tests that compare it with the usual drawing; off by default.
void set_plain_drawing(bool plain);
bool is_plain_drawing();

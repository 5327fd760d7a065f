// The renderer's warm-up: a software GL compiles a program for every
// combination of drawing state (program, blend mode, filtering, the kinds of
// texture sizes) the first time a draw uses it, which can take tens of
// milliseconds inside a frame's draw. The warm-up draws each combination the
// game's pictures use once into a small target of its own, while the screen
// still shows a black or loading picture, so play's first draws find them
// compiled. Depends on graphics/image_table.h, graphics/shader.h and OpenGL.
#pragma once

#include <cstdint>
#include <span>

class Shader;

// Once per process (the first call that finds a loaded picture), with the GL
// context current: draws a loaded picture of each kind of size (each side a
// power of two or not) plainly and through each of the given shaders (a GLSL
// one is built here if it was not yet), with nearest and linear sampling, and
// in the layer pictures' premultiplied blend, plus an untextured quad.
// Background-reading shaders copy from the warm-up's target into copies of
// its own, freed afterwards; nothing is drawn into the frame's target, and
// the GL state the game sets per draw is restored. Does nothing when no
// table picture has pixels.
void warm_draw_variants(std::span<Shader* const> shaders);

/*
 * Creates an off-screen framebuffer, binds and clears it, and sets an orthographic pixel
 * projection whose y axis follows Rows. Reads flip row indices for Rows::Down, since GL counts
 * rows from the bottom.
 */
#include "support/gl_target.h"

#include <GL/glew.h>

#include <algorithm>

GlTarget::GlTarget(int w, int h, Rows order, Color clear)
    : width(w), height(h), rows(order), target(create_render_target(w, h)) {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // glOrtho with bottom h and top 0 puts y 0 at the top edge, as in the game's frames.
    if (rows == Rows::Down) {
        glOrtho(0, w, h, 0, -1, 1);
    } else {
        glOrtho(0, w, 0, h, -1, 1);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

GlTarget::~GlTarget() {
    // Unbinds first, so the context draws to the default framebuffer once the target is gone.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    destroy_render_target(target);
}

bool GlTarget::complete() const {
    return glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
}

std::array<uint8_t, 4> GlTarget::pixel(int x, int y) const {
    std::array<uint8_t, 4> p{};
    // With height 10, y 0 reads GL row 9.
    const int row = rows == Rows::Down ? height - 1 - y : y;
    glReadPixels(x, row, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

std::vector<uint8_t> GlTarget::rgba() const {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<uint8_t> bytes(stride * static_cast<std::size_t>(height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    if (rows == Rows::Down) {  // GL reads the bottom row first
        // Swaps row pairs from the outside in; the middle row of an odd height stays put.
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(bytes.begin() + top * stride, bytes.begin() + (top + 1) * stride,
                             bytes.begin() + bottom * stride);
        }
    }
    return bytes;
}

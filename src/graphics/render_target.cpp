#include "graphics/render_target.h"

#include <GL/glew.h>

void set_linear_clamped_texture_parameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

namespace {

// A target whose texture's pixels are stored in the order of `data_format`
// (GL_RGBA or GL_BGRA: the renderer picks the storage the data's order names).
RenderTarget create_target(int width, int height, GLenum data_format) {
    RenderTarget target;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, data_format, GL_UNSIGNED_BYTE,
                 nullptr);
    set_linear_clamped_texture_parameters();
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture,
                              0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    target.texture = texture;
    target.framebuffer = framebuffer;
    return target;
}

}  // namespace

RenderTarget create_render_target(int width, int height) {
    return create_target(width, height, GL_RGBA);
}

void destroy_render_target(const RenderTarget& target) {
    const GLuint framebuffer = target.framebuffer;
    const GLuint texture = target.texture;
    glDeleteFramebuffersEXT(1, &framebuffer);
    glDeleteTextures(1, &texture);
}

bool can_make_window_order_target() {
    return GLEW_MESA_framebuffer_flip_y && GLEW_MESA_pack_invert &&
           glFramebufferParameteri != nullptr;
}

RenderTarget create_window_order_target(int width, int height) {
    // Blue first, as the window's pixels are.
    const RenderTarget target = create_target(width, height, GL_BGRA);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
    glFramebufferParameteri(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    return target;
}

void copy_into_window_order(const RenderTarget& target, int height,
                            const std::vector<PixelBox>& boxes, std::vector<uint32_t>& rows) {
    // The renderer's threads may still be drawing the frame: a read from a
    // framebuffer that is no longer the one drawn into need not wait for them.
    glFinish();
    glBindTexture(GL_TEXTURE_2D, target.texture);
    for (const PixelBox& box : boxes) {
        const int w = box.right - box.left, h = box.bottom - box.top;
        if (w <= 0 || h <= 0) {
            continue;
        }
        // Grown only: a vector shrunk for a small box would clear its rows
        // again for the next large one, which the read overwrites anyway.
        const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        if (rows.size() < pixels) {
            rows.resize(pixels);
        }
        // Read in the frame's own order, top row first (GL counts rows from
        // the bottom); the upload turns it blue first, and the target's
        // texture holds the frame's row y at its row y.
        glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
        glReadPixels(box.left, height - box.bottom, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
        glTexSubImage2D(GL_TEXTURE_2D, 0, box.left, box.top, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                        rows.data());
    }
}

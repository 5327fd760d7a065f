#include "graphics/render_target.h"

#include <GL/glew.h>

void set_linear_clamped_texture_parameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

RenderTarget create_render_target(int width, int height) {
    RenderTarget target;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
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

void destroy_render_target(const RenderTarget& target) {
    const GLuint framebuffer = target.framebuffer;
    const GLuint texture = target.texture;
    glDeleteFramebuffersEXT(1, &framebuffer);
    glDeleteTextures(1, &texture);
}

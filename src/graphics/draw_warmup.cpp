// The renderer's warm-up; see draw_warmup.h.
#include "graphics/draw_warmup.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>

#include "graphics/draw_origin.h"
#include "graphics/image.h"
#include "graphics/image_table.h"
#include "graphics/render_target.h"
#include "graphics/shader.h"

namespace {

// The warm-up target: its width not a power of two and its height one, as
// the frame's 800x512 target, which the background-reading shaders copy from.
constexpr int kWarmWidth = 48;
constexpr int kWarmHeight = 32;

bool is_power_of_two(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// The first loaded picture of each kind of size: bit 0 set when the width is
// a power of two, bit 1 when the height is.
std::array<Image*, 4> pictures_by_size_kind() {
    std::array<Image*, 4> found{};
    for (int index = 0; index < kImageTableSize; ++index) {
        Image* image = get_table_image(index);
        if (image->pixels == nullptr || !fits_texture_size_limit(image->width, image->height)) {
            continue;
        }
        const int kind =
            (is_power_of_two(image->width) ? 1 : 0) | (is_power_of_two(image->height) ? 2 : 0);
        if (found[static_cast<std::size_t>(kind)] == nullptr) {
            found[static_cast<std::size_t>(kind)] = image;
        }
    }
    return found;
}

// Draws the picture unturned at scale 1 with its corner at (left, top),
// through the shader when there is one, with the box it fills.
void draw_through(Image& image, double left, double top, Shader* shader, BackgroundCopies& copies) {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    ShaderSubject subject;
    subject.left = static_cast<int>(left);
    subject.top = static_cast<int>(top);
    subject.right = subject.left + image.width;
    subject.bottom = subject.top + image.height;
    subject.upright = true;
    if (shader != nullptr) {
        shader->begin(subject, &image, copies);
    }
    const uint32_t background = shader != nullptr ? shader->get_background_texture(copies) : 0;
    image.draw(left + image.hot_x, top + image.hot_y, 0.0, 1.0, 1.0, false, background);
    if (shader != nullptr) {
        shader->end(subject);
    }
}

}  // namespace

void warm_draw_variants(std::span<Shader* const> shaders) {
    static bool warmed = false;
    if (warmed) {
        return;
    }
    const std::array<Image*, 4> pictures = pictures_by_size_kind();
    if (std::none_of(pictures.begin(), pictures.end(), [](Image* image) { return image; })) {
        return;
    }
    warmed = true;

    const RenderTarget target = create_render_target(kWarmWidth, kWarmHeight);
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT |
                 GL_TEXTURE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, kWarmWidth, kWarmHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glViewport(0, 0, kWarmWidth, kWarmHeight);
    // The background-reading shaders copy from, and return to, the target
    // being drawn: the warm-up's own.
    BackgroundCopies copies;
    copies.set_source(target.texture, target.framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
    set_draw_origin(0.0, 0.0);

    for (Image* image : pictures) {
        if (image == nullptr) {
            continue;
        }
        // A corner on a whole pixel samples nearest, half a pixel off linear.
        for (const double left : {0.0, 0.5}) {
            draw_through(*image, left, 0.0, nullptr, copies);
            for (Shader* shader : shaders) {
                draw_through(*image, left, 0.0, shader, copies);
            }
            // A layer's picture holds premultiplied colour.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            draw_through(*image, left, 0.0, nullptr, copies);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    glBegin(GL_QUADS);  // a filled box
    glVertex2f(0.0f, 0.0f);
    glVertex2f(4.0f, 0.0f);
    glVertex2f(4.0f, 4.0f);
    glVertex2f(0.0f, 4.0f);
    glEnd();
    // The driver compiles as it draws: wait here rather than in the first
    // frame's draw.
    glFinish();

    copies.release();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    destroy_render_target(target);
}

// Backdrop and QuickBackdrop; see backdrop.h.
#include "runtime/backdrop.h"

#include <GL/glew.h>

#include "graphics/image.h"
#include "graphics/shaded_pixels.h"

// The picture pointer is stored as given and may be null, in which case nothing draws and no draw
// key is made.
Backdrop::Backdrop(Image* backdrop_picture, const std::string& object_name, int start_x,
                   int start_y, int type_id)
    : FrameObject(object_name, start_x, start_y, type_id), picture(backdrop_picture) {}

void Backdrop::draw() {
    if (picture == nullptr) {
        return;
    }
    // White opaque leaves the picture's own colours unchanged, whatever colour the previous draw
    // set.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Placing the hot spot at (x + hot x, y + hot y) puts the top-left corner at
    // (x, y) without touching a picture other objects share.
    picture->draw_covering(static_cast<double>(x) + picture->hot_x,
                           static_cast<double>(y) + picture->hot_y, 0.0, 1.0, 1.0, false, true);
}

bool Backdrop::get_draw_key(DrawKey& key) const {
    if (picture == nullptr) {
        return false;
    }
    key.kind = DrawKind::Backdrop;
    key.picture = picture->serial;
    key.x = x;
    key.y = y;
    // The width and height slots carry the hot spot, which draw adds to x and y; the true extent
    // is in the bounds below.
    key.width = picture->hot_x;
    key.height = picture->hot_y;
    key.left = x;
    key.top = y;
    // The bounds run from (x, y) over the picture's size, matching the top-left placement draw
    // uses whatever the hot spot.
    key.right = static_cast<double>(x) + picture->width;
    key.bottom = static_cast<double>(y) + picture->height;
    return true;
}

QuickBackdrop::QuickBackdrop(const std::string& object_name, int start_x, int start_y, int type_id)
    : FrameObject(object_name, start_x, start_y, type_id) {}

bool QuickBackdrop::get_draw_key(DrawKey& key) const {
    key.kind = DrawKind::QuickBackdrop;
    key.x = x;
    key.y = y;
    key.width = width;
    key.height = height;
    // The key packs the same colour draw uses: the fill colour's red, green and blue with the
    // object colour's alpha.
    key.colour =
        static_cast<uint32_t>(Color(fill_color.r, fill_color.g, fill_color.b, color.a).to_int());
    // Taking min and max keeps left <= right when width or height is negative: x = 100, width =
    // -20 gives left 80, right 100.
    const double right = static_cast<double>(x) + width, bottom = static_cast<double>(y) + height;
    key.left = std::min<double>(x, right);
    key.top = std::min<double>(y, bottom);
    key.right = std::max<double>(x, right);
    key.bottom = std::max<double>(y, bottom);
    return true;
}

void QuickBackdrop::draw() {
    glColor4ub(fill_color.r, fill_color.g, fill_color.b, color.a);
    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);
    const float right = static_cast<float>(x + width);
    const float bottom = static_cast<float>(y + height);
    glBegin(GL_QUADS);
    glVertex2f(left, top);
    glVertex2f(right, top);
    glVertex2f(right, bottom);
    glVertex2f(left, bottom);
    glEnd();
    // The same four corners, in vertex order, are reported as one fill quad.
    count_shaded_quad({left, right, right, left}, {top, top, bottom, bottom}, ShadedKind::Fill);
}

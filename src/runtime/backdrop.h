// Backdrop and QuickBackdrop: the static scenery of a layer. A Backdrop shows
// one picture of the image table by its top-left corner; a QuickBackdrop is a
// rectangle filled with one colour. Neither is an instance: the frame places
// them with Frame::add_backdrop, they are never updated, have no alterable
// values and no collision shape, and draw with no shader, before the layer's
// paste surface and instances. Depends on graphics/image.h; GL is used only in
// draw.
#pragma once

#include <string>

#include "core/color.h"
#include "runtime/frame_object.h"

class Image;

class Backdrop : public FrameObject {
public:
    // The picture is not owned (the image table's pictures live for the process).
    Backdrop(Image* picture, const std::string& name, int x, int y, int type_id);

    // Draws the picture in white opaque with its top-left corner at (x, y),
    // whatever its hot spot; the picture itself is not changed.
    void draw() override;
    bool get_draw_key(DrawKey& key) const override;

    Image* picture;
};

class QuickBackdrop : public FrameObject {
public:
    // The creating code sets the fill colour, width and height.
    QuickBackdrop(const std::string& name, int x, int y, int type_id);

    // Fills (x, y, x + width, y + height) with the fill colour's red, green and
    // blue and the object colour's alpha, untextured.
    void draw() override;
    bool get_draw_key(DrawKey& key) const override;

    Color fill_color;  // its alpha is not used
};

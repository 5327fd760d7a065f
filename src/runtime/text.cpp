// Text objects: paragraphs, placement in the box, and drawing in the text font.
#include "runtime/text.h"

#include <GL/glew.h>

#include "core/numeric.h"
#include "graphics/font/ft_texture_font.h"
#include "graphics/font/text_font.h"

namespace {

// Glyphs draw in whatever mode; every text uses the same one.
constexpr int kRenderAll = 0xFFFF;

}  // namespace

InstanceBox::InstanceBox(FrameObject* owner_object) : owner(owner_object) {
    // With box_only set, every point of the box counts as solid. get_box reads the owner's
    // position and size at each call, so the box follows later moves and size changes.
    box_only = true;
}

void InstanceBox::get_box(int& x1, int& y1, int& x2, int& y2) const {
    x1 = owner->x;
    y1 = owner->y;
    x2 = owner->x + owner->width;
    y2 = owner->y + owner->height;
}

TextOrigin place_text(int x, int y, int width, int height, int flags, double text_width,
                      double ascender, double line_height) {
    double px = x;
    double py = y + ascender;
    if (flags & 1) {
        px += (width - text_width) * 0.5;
    } else if (flags & 2) {
        px += width - text_width;
    }
    // Reached for flags 2, 4 or 6 too, so right alignment also centres vertically; e.g. y 0,
    // height 50, ascender 12, line_height 20: py = 12 + 25 - 10 = 27.
    if (flags & 6) {
        py += height * 0.5 - line_height * 0.5;
    } else if (flags & 5) {
        py += line_height;
    }
    // Truncation goes toward zero, so a px of -3.7 becomes -3 and not -4.
    return TextOrigin{truncate_to_int(px), truncate_to_int(py)};
}

Text::Text(const std::string& object_name, int start_x, int start_y, int type_id)
    : FrameObject(object_name, start_x, start_y, type_id),
      collision(std::make_unique<InstanceBox>(this)) {
    create_alterables();
}

Text::~Text() = default;

void Text::add_paragraph(const std::string& paragraph) {
    paragraphs.push_back(paragraph);
    // Only the first paragraph added sets the shown text; later ones are just stored for
    // get_paragraph.
    if (!initialised) {
        text = paragraph;
        initialised = true;
    }
}

std::string Text::get_paragraph(int n) const {
    if (paragraphs.empty()) {
        return "";
    }
    // For 3 paragraphs, n = -2 reads paragraph 0 and n = 10 reads paragraph 2.
    if (n < 0) {
        n = 0;
    }
    if (static_cast<size_t>(n) >= paragraphs.size()) {
        n = static_cast<int>(paragraphs.size()) - 1;
    }
    return paragraphs[static_cast<size_t>(n)];
}

void Text::draw() {
    // text_font is measured and drawn with below, so it must exist before anything else in this
    // method uses it.
    ensure_default_font();
    glColor4ub(text_color.r, text_color.g, text_color.b, text_color.a);
    glPushMatrix();

    const int length = static_cast<int>(text.size());
    const BoundingBox box = text_font->get_bbox(text.c_str(), length, Point3(), Point3());
    // place_text reads line_height only when one of flags 0 to 2 is set, so the font is asked for
    // it only then and 0 is passed otherwise.
    const bool needs_line_height = (alignment & 7) != 0;
    const TextOrigin origin =
        place_text(x, y, width, height, alignment, box.upper.x - box.lower.x,
                   text_font->get_ascender(), needs_line_height ? text_font->get_line_height() : 0);

    // The font lays glyphs out with y up; the frame's y runs down.
    glTranslatef(static_cast<float>(origin.x), static_cast<float>(origin.y), 0.0f);
    glScalef(1.0f, -1.0f, 1.0f);
    text_font->render(text.c_str(), length, Point3(), Point3(), kRenderAll);
    // Popping restores the matrix saved above, so the translate and flip do not carry into later
    // draws.
    glPopMatrix();
}

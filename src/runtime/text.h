// Text: the object kind for one line of text in the program's text font (menu
// labels, titles, the error message, speech-bubble and information texts). It
// keeps its type's paragraphs and the text it shows, draws in its own text
// colour at a place its alignment flags choose inside its box, and collides by
// its box alone (InstanceBox). Depends on graphics/font for measuring and
// drawing; GL is used only in draw.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/color.h"
#include "runtime/collision.h"
#include "runtime/frame_object.h"

// The shape of an object that collides by its whole box: (x, y, x + width,
// y + height) of the owner, solid everywhere.
class InstanceBox : public CollisionBase {
public:
    explicit InstanceBox(FrameObject* owner_object);

    void get_box(int& x1, int& y1, int& x2, int& y2) const override;

    FrameObject* owner;
};

// Where a text's baseline starts, in whole pixels of the frame.
struct TextOrigin {
    int x = 0;
    int y = 0;
    bool operator==(const TextOrigin&) const = default;
};

// Alignment flags of a Text: bit 0 centres horizontally, bit 1 right-aligns
// (when bit 0 is clear); flags & 6 centre the line vertically in the box, and
// otherwise flags & 5 move the baseline down one line height.
//
// Places a text text_width pixels wide in the box (x, y, width, height) for a
// font with the given ascender and line height, in double precision, each
// coordinate truncated toward zero.
TextOrigin place_text(int x, int y, int width, int height, int flags, double text_width,
                      double ascender, double line_height);

class Text : public FrameObject {
public:
    Text(const std::string& name, int x, int y, int type_id);
    ~Text() override;

    // Appends a paragraph; the first one added becomes the shown text.
    void add_paragraph(const std::string& paragraph);
    void set_text(const std::string& new_text) { text = new_text; }
    // Paragraph n, n clamped to the paragraphs there are; "" without any.
    std::string get_paragraph(int n) const;
    void set_style_flag(uint8_t value) { style_byte0 = value; }

    // Draws the shown text in the text colour (GL). The text font is made and
    // sized at the first text draw of the process.
    void draw() override;
    CollisionBase* get_collision() override { return collision.get(); }

    std::vector<std::string> paragraphs;
    std::string text;  // the shown text
    int paragraph_index = 0;
    bool initialised = false;
    Color text_color;
    int alignment = 0;
    std::unique_ptr<InstanceBox> collision;
    // Copied from flags 1 and 2 of the type's font record; they do not change
    // the drawing (the bitmap text pass reads style byte 0).
    uint8_t style_byte0 = 0;
    uint8_t style_byte1 = 0;
};

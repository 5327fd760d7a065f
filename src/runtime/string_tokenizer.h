// StringTokenizer: an object that splits a string into elements which the
// event code then reads by index. It has no alterable values and no shape.
#pragma once

#include <string>
#include <vector>

#include "runtime/frame_object.h"

class StringTokenizer : public FrameObject {
public:
    StringTokenizer(const std::string& name, int x, int y, int type_id);
    // Draws nothing, whatever its state.
    bool get_draw_key(DrawKey& key) const override { return key_of_no_draw(key); }

    // The elements become the maximal non-empty runs of text between bytes of
    // delimiters, in order.
    void split(const std::string& text, const std::string& delimiters);
    // Element n from 0; "" for n negative or not below the element count.
    std::string get(int n) const;

    std::vector<std::string> elements;
};

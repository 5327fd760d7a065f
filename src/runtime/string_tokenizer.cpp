// StringTokenizer; see string_tokenizer.h.
#include "runtime/string_tokenizer.h"

#include "core/string_helpers.h"

StringTokenizer::StringTokenizer(const std::string& object_name, int start_x, int start_y,
                                 int type_id)
    : FrameObject(object_name, start_x, start_y, type_id) {}

// Elements are cleared first, so a split replaces the elements of any earlier split instead of
// adding to them.
void StringTokenizer::split(const std::string& text, const std::string& delimiters) {
    elements.clear();
    tokenize_string(text, delimiters, elements);
}

std::string StringTokenizer::get(int n) const {
    // A negative n is rejected before the cast to size_t, which would otherwise turn it into a
    // huge index.
    if (n < 0 || static_cast<std::size_t>(n) >= elements.size()) {
        return "";
    }
    return elements[static_cast<std::size_t>(n)];
}

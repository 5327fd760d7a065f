// Bitmap text: the pass over the text objects at the end of every tick, and
// the loops that lay out texts, words and letters as glyph sprites.
#include "gameplay/frame5.h"
#include "runtime/frame_object.h"
#include "runtime/selection.h"

namespace {

// Player Items, Container Items, Text Object, Item Usage Info, Speech Bubble
// Text, Blocked Transfer Explanation, Item.
constexpr int kTextTypeGroup[] = {77, 78, 104, 127, 128, 129, 130, 0};

}  // namespace

void Frame5::block_text_pass() {
    event();
    EventSelection selection(*this);
    for (FrameObject* text : selection.of_group(kTextTypeGroup)) {
        if (!foreach_auto_blit(*text)) {
            break;
        }
    }
}

bool Frame5::foreach_auto_blit(FrameObject& text) {
    (void)text;
    return true;
}

void Frame5::loop_blit_text() {}

void Frame5::loop_blit_word() {}

void Frame5::loop_blit_letter() {}

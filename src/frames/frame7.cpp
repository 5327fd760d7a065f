// Frame7, "Error"; see frame7.h.
#include "frames/frame7.h"

#include "core/tuning.h"
#include "core/values.h"
#include "objects/object_registry.h"
#include "runtime/text.h"

namespace {

constexpr int kErrorParagraph = 0;   // "Error:"
constexpr int kPromptParagraph = 1;  // "Press Enter to restart or Esc to exit"
// One line of the text font at its 16-pixel size, rounded up.
constexpr int kLineHeight = 19;

}  // namespace

Frame7::Frame7(GameManager* manager)
    : Frame("Error", tuning::kLogicalWidth, tuning::kLogicalHeight, Color(255, 255, 255, 255), 6,
            manager) {}

void Frame7::on_start() {
    add_layer(1, 1, true);
    // A text draws on one line and shows line ends as glyphs, so the message
    // and the prompt are two texts, each centred on the screen, one line above
    // and one line below the empty middle line that parts them.
    auto* message = static_cast<Text*>(place_object(*this, type::ErrorMessage, 0, -kLineHeight, 0));
    message->set_text(message->get_paragraph(kErrorParagraph) + " " +
                      global_strings->get(global_string::kErrorText));
    auto* prompt = static_cast<Text*>(place_object(*this, type::ErrorMessage, 0, kLineHeight, 0));
    prompt->set_text(prompt->get_paragraph(kPromptParagraph));
}

void Frame7::handle_events() {
    if (is_key_pressed(keys::kEnter)) {
        request_restart();
    }
    if (is_key_pressed(keys::kEscape)) {
        quit = true;  // a restart in the same tick wins: the switch comes first
    }
}

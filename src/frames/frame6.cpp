// Frame6, "Jump To Gameplay"; see frame6.h.
#include "frames/frame6.h"

#include "core/tuning.h"

namespace {
// Index of "Gameplay" in the frames table.
constexpr int kGameplayFrame = 4;
}

Frame6::Frame6(GameManager* manager)
    : Frame("Jump To Gameplay", tuning::kLogicalWidth, tuning::kLogicalHeight, Color(0, 0, 0, 255),
            5, manager) {}

void Frame6::on_start() {
    add_layer(1, 1, true);
}

void Frame6::handle_events() {
    // True only at the first test of each visit, so the switch is requested once per visit.
    if (start_check_.first_in_visit(*this)) {
        next_frame = kGameplayFrame;
    }
}

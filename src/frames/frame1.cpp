#include "frames/frame1.h"

#include "core/tuning.h"
#include "runtime/game_manager.h"

Frame1::Frame1(GameManager* manager)
    : Frame("Initialization", tuning::kLogicalWidth, tuning::kLogicalHeight,
            Color(255, 255, 255, 255), 0, manager) {}

void Frame1::handle_events() {
    // The first tick opens the window.
    if (loop_count == 0) {
        manager->create_window(false);
    }
}

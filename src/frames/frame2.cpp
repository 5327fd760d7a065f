// Frame2, "Logotypes"; see frame2.h.
#include "frames/frame2.h"

#include "core/tuning.h"
#include "frames/picture_check.h"
#include "frames/title_counter.h"
#include "objects/object_registry.h"
#include "runtime/active.h"

namespace {

// Ticks of the logo schedule.
constexpr int kFirstLogoTick = 15;
constexpr int kSecondLogoTick = 90;
constexpr int kThirdLogoTick = 180;
constexpr int kEndTick = 270;

}  // namespace

Frame2::Frame2(GameManager* manager)
    : Frame("Logotypes", tuning::kLogicalWidth, tuning::kLogicalHeight, Color(255, 255, 255, 255),
            1, manager) {}

void Frame2::on_start() {
    // When the preload fails, the frame leaves before any layer or object is placed.
    if (!preload_or_leave(*this)) {  // decodes once per process
        return;
    }
    add_layer(1, 1, true);
    place_object(*this, type::Logotypes, 400, 256, 0);
    place_object(*this, type::QuorvaleSettings, 0, -36, 0);
    place_object(*this, type::FrameVariables13, 36, -36, 0);
}

void Frame2::handle_events() {
    const int counter = title_counter::advance(*this);
    FrameObject* logos = get_instance(type::Logotypes);
    // Each step compares with ==, so it acts only on the one tick the counter reaches that value;
    // later ticks leave the logo as it was set.
    if (counter == kFirstLogoTick) {
        logos->set_visible(true);
    }
    if (counter == kSecondLogoTick) {
        // Directions 1 and then 2 switch the Logotypes object on to its later pictures.
        logos->set_direction(1);
    }
    if (counter == kThirdLogoTick) {
        logos->set_direction(2);
    }
    // The end tick or a skip key moves to index + 1. Frame2 has index 1, so this leads to "Game
    // Title" at index 2.
    if (counter == kEndTick || skip_key_pressed(*this)) {
        next_frame = index + 1;
    }
}

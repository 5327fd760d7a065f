// Input: the rules never test keys themselves. The first events of the main
// group clear Keyboard Variables and fill them from the held keys (the
// window's state) and the keys pressed in this tick (the frame's buffer), with
// a key repeat for the vertical step that the inventory cursor uses.
// Depends on core/expression.h for the held keys.
#include <algorithm>

#include "core/expression.h"
#include "core/values.h"
#include "core/window.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"

namespace {

constexpr int kKeyA = 'A';
constexpr int kKeyD = 'D';
constexpr int kKeyS = 'S';

// Ticks from a press to the first repeat step, and between repeat steps.
constexpr double kRepeatDelay = 20;
constexpr double kRepeatInterval = 5;

}  // namespace

void Frame5::block_input() {
    using namespace keyboard_value;
    ObjectValues& keys = keyboard_variables();

    event();
    for (unsigned value = kHorizontalHeld; value <= kVerticalStep; ++value) {
        keys.set(value, 0);
    }

    event();
    if (keys.get(kReadingEnabled) == 1) {
        groups.set(group_key_reading, true);
    }

    in_group(group_key_reading, [&] {
        // Where both keys of a pair count, the second one tested wins.
        event();
        if (is_key_held(keys::kLeft)) {
            keys.set(kHorizontalHeld, -1);
        }
        if (is_key_held(keys::kRight)) {
            keys.set(kHorizontalHeld, 1);
        }
        event();
        if (is_key_held(keys::kUp)) {
            keys.set(kVerticalHeld, -1);
        }
        if (is_key_held(keys::kDown)) {
            keys.set(kVerticalHeld, 1);
        }
        event();
        if (is_key_held(kKeyS)) {
            keys.set(kBoosterHeld, 1);
            keys.set(kSHeld, 1);
        }
        event();
        if (is_key_held(kKeyA)) {
            keys.set(kGripHeld, 1);
            keys.set(kAHeld, 1);
        }
        event();
        if (is_key_held(keys::kSpace) || is_key_held(kKeyD)) {
            keys.set(kSpaceOrDHeld, 1);
        }

        event();
        if (is_key_pressed(keys::kLeft)) {
            keys.set(kHorizontalPressed, -1);
        }
        if (is_key_pressed(keys::kRight)) {
            keys.set(kHorizontalPressed, 1);
        }
        event();
        if (is_key_pressed(keys::kUp)) {
            keys.set(kVerticalPressed, -1);
        }
        if (is_key_pressed(keys::kDown)) {
            keys.set(kVerticalPressed, 1);
        }
        event();
        if (is_key_pressed(kKeyS)) {
            keys.set(kJumpPressed, 1);
            keys.set(kTransferPressed, 1);
        }
        event();
        if (is_key_pressed(kKeyA)) {
            keys.set(kAPressed, 1);
            keys.set(kEquipPressed, 1);
        }
        event();
        if (is_key_pressed(keys::kSpace) || is_key_pressed(kKeyD)) {
            keys.set(kInventoryPressed, 1);
        }

        // The vertical step: once at a press, then again while the key is
        // held, first after the delay and then at every interval.
        event();
        if (is_key_pressed(keys::kUp)) {
            keys.set(kVerticalStep, -1);
            keys.set(kRepeatCountdown, kRepeatDelay);
        }
        if (is_key_pressed(keys::kDown)) {
            keys.set(kVerticalStep, 1);
            keys.set(kRepeatCountdown, kRepeatDelay);
        }
        event();
        if (is_key_held(keys::kUp) || is_key_held(keys::kDown)) {
            keys.set(kRepeatCountdown, std::max(keys.get(kRepeatCountdown) - 1, 0.0));
        }
        event();
        if (is_key_held(keys::kUp) && keys.get(kRepeatCountdown) == 0) {
            keys.set(kVerticalStep, -1);
            keys.set(kRepeatCountdown, kRepeatInterval);
        }
        event();
        if (is_key_held(keys::kDown) && keys.get(kRepeatCountdown) == 0) {
            keys.set(kVerticalStep, 1);
            keys.set(kRepeatCountdown, kRepeatInterval);
        }

        event();
        groups.set(group_key_reading, false);
    });
}

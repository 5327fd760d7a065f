// Once-conditions and start-of-frame checks; see once_condition.h.
#include "runtime/once_condition.h"

#include "runtime/frame.h"

bool OnceCondition::holds(const Frame& frame) {
    const int tick = frame.loop_count;
    if (visit_ != frame.visit_count) {
        visit_ = frame.visit_count;
        next_tick_ = tick;
    }
    const bool result = next_tick_ <= tick;
    // Evaluated again in the very next tick, it fails; one tick without an
    // evaluation lets it hold again.
    next_tick_ = tick + 2;
    return result;
}

bool StartOfFrameCheck::holds(const Frame& frame) {
    if (visit_ == frame.visit_count) {
        return false;
    }
    visit_ = frame.visit_count;
    return true;
}

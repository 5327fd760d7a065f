// The tick counter of "Logotypes" and "Game Title": alterable value 0 of the
// frame's first "Frame Variables" instance, new (so 0) at each visit.
// Depends on runtime/frame.h and objects/type_ids.h.
#pragma once

#include "objects/type_ids.h"
#include "runtime/frame.h"
#include "runtime/frame_object.h"

namespace title_counter {
inline constexpr unsigned kTicks = 0;  // alterable value of Frame Variables

// counter := counter + 1; the new count.
inline int advance(Frame& frame) {
    ObjectValues& values = *frame.get_instance(type::FrameVariables13)->alterables;
    values.add(kTicks, 1);
    return static_cast<int>(values.get(kTicks));
}
}  // namespace title_counter

// Enter, Space or Escape pressed this tick: the keys that skip a title frame.
inline bool skip_key_pressed(const Frame& frame) {
    return frame.is_key_pressed(keys::kEnter) || frame.is_key_pressed(keys::kSpace) ||
           frame.is_key_pressed(keys::kEscape);
}

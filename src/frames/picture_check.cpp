// A picture set that cannot show the game; see picture_check.h.
#include "frames/picture_check.h"

#include "core/values.h"
#include "graphics/image_table.h"

namespace {
constexpr int kErrorFrame = 6;
}

void leave_for_damaged_pictures(Frame& frame) {
    frame.global_strings->set(global_string::kErrorText, kPicturesDamaged);
    frame.next_frame = kErrorFrame;
}

bool preload_or_leave(Frame& frame) {
    if (preload_frame_images(frame.name)) {
        return true;
    }
    leave_for_damaged_pictures(frame);
    return false;
}

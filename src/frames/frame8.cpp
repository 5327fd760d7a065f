#include "frames/frame8.h"

#include "core/tuning.h"

Frame8::Frame8(GameManager* manager)
    : Frame("Credits", tuning::kLogicalWidth, tuning::kLogicalHeight, Color(255, 255, 255, 255), 7,
            manager) {}

#include "frames/frame2.h"

#include "core/tuning.h"

Frame2::Frame2(GameManager* manager)
    : Frame("Logotypes", tuning::kLogicalWidth, tuning::kLogicalHeight, Color(255, 255, 255, 255),
            1, manager) {}

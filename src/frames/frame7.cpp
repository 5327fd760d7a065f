#include "frames/frame7.h"

#include "core/tuning.h"

Frame7::Frame7(GameManager* manager)
    : Frame("Error", tuning::kLogicalWidth, tuning::kLogicalHeight, Color(255, 255, 255, 255), 6,
            manager) {}

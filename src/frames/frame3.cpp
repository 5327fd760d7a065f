#include "frames/frame3.h"

#include "core/tuning.h"

Frame3::Frame3(GameManager* manager)
    : Frame("Game Title", tuning::kLogicalWidth, tuning::kLogicalHeight, Color(255, 255, 255, 255),
            2, manager) {}

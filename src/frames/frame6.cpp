#include "frames/frame6.h"

#include "core/tuning.h"

Frame6::Frame6(GameManager* manager)
    : Frame("Jump To Gameplay", tuning::kLogicalWidth, tuning::kLogicalHeight, Color(0, 0, 0, 255),
            5, manager) {}

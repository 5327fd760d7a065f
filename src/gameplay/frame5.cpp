#include "gameplay/frame5.h"

#include "core/tuning.h"

Frame5::Frame5(GameManager* manager)
    : Frame("Gameplay", tuning::kLogicalWidth, tuning::kLogicalHeight, Color(0, 0, 0, 255), 4,
            manager) {}

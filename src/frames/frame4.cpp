#include "frames/frame4.h"

#include "core/tuning.h"

Frame4::Frame4(GameManager* manager)
    : Frame("Main Menu", tuning::kLogicalWidth, 3072, Color(255, 255, 255, 255), 3, manager) {}

// Frame6: the "Jump To Gameplay" frame.
#pragma once

#include "runtime/frame.h"

class Frame6 : public Frame {
public:
    explicit Frame6(GameManager* manager);
};

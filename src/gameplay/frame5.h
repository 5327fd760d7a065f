// Frame5: the "Gameplay" frame.
#pragma once

#include "runtime/frame.h"

class Frame5 : public Frame {
public:
    explicit Frame5(GameManager* manager);
};

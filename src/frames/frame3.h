// Frame3: the "Game Title" frame.
#pragma once

#include "runtime/frame.h"

class Frame3 : public Frame {
public:
    explicit Frame3(GameManager* manager);
};

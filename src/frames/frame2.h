// Frame2: the "Logotypes" frame.
#pragma once

#include "runtime/frame.h"

class Frame2 : public Frame {
public:
    explicit Frame2(GameManager* manager);
};

// Frame7: the "Error" frame.
#pragma once

#include "runtime/frame.h"

class Frame7 : public Frame {
public:
    explicit Frame7(GameManager* manager);
};

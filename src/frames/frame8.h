// Frame8: the "Credits" frame.
#pragma once

#include "runtime/frame.h"

class Frame8 : public Frame {
public:
    explicit Frame8(GameManager* manager);
};

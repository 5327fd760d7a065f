// Frame4: the "Main Menu" frame.
#pragma once

#include "runtime/frame.h"

class Frame4 : public Frame {
public:
    explicit Frame4(GameManager* manager);
};

// Frame1: the "Initialization" frame.
#pragma once

#include "runtime/frame.h"

class Frame1 : public Frame {
public:
    explicit Frame1(GameManager* manager);
    void handle_events() override;

};

// Frame2: the "Logotypes" frame. Three logos one after the other on a tick
// counter (from ticks 15, 90 and 180), then "Game Title" at tick 270 or at
// once on Enter, Space or Escape. Depends on runtime/frame.h and the title
// types of objects/.
#pragma once

#include "runtime/frame.h"

class Frame2 : public Frame {
public:
    explicit Frame2(GameManager* manager);
    void on_start() override;
    void handle_events() override;
};

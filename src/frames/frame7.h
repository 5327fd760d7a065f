// Frame7: the "Error" frame. It shows the error text the main menu left in
// global string 3 above the prompt; Enter restarts the game and Escape quits.
// Depends on runtime/frame.h and the error type of objects/.
#pragma once

#include "runtime/frame.h"

class Frame7 : public Frame {
public:
    explicit Frame7(GameManager* manager);
    void on_start() override;
    void handle_events() override;
};

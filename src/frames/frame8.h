// Frame8: the "Credits" frame. It plays the menu music when channel 4 is free,
// loads the world's "Credits.png" and scrolls it up one pixel a tick from just
// below the screen, and returns to "Main Menu" once the picture has passed the
// top, at Escape, or at once when there is no picture it can show. Depends on
// runtime/frame.h, the credits types of objects/ and frames/game_settings.h.
#pragma once

#include "runtime/frame.h"

class Frame8 : public Frame {
public:
    explicit Frame8(GameManager* manager);
    void on_start() override;
    void handle_events() override;

private:
    bool credits_group_ = false;
};

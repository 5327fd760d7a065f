// Frame6: the "Jump To Gameplay" frame. Each visit lasts one undrawn tick and
// then starts "Gameplay" again, so that the gameplay rules get a fresh visit
// after the death sequence. Depends on runtime/frame.h.
#pragma once

#include "frames/game_settings.h"
#include "runtime/frame.h"

class Frame6 : public Frame {
public:
    explicit Frame6(GameManager* manager);
    void on_start() override;
    void handle_events() override;

private:
    VisitCheck start_check_;
};

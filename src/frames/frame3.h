// Frame3: the "Game Title" frame. It starts the menu music, shows the title
// pictures under two white overlays that fade out (from ticks 25 and 90) while
// four sliders move off to the sides, and goes to "Main Menu" at tick 420 or at
// once on Enter, Space or Escape. Depends on runtime/frame.h, the title types
// of objects/ and frames/game_settings.h.
#pragma once

#include "frames/game_settings.h"
#include "runtime/frame.h"

class Frame3 : public Frame {
public:
    explicit Frame3(GameManager* manager);
    void on_start() override;
    void handle_events() override;

private:
    VisitCheck music_check_;
    VisitCheck sliders_check_;
};

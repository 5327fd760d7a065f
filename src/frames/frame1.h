// Frame1: the "Initialization" frame, first of the process and of every
// restart. Its one tick sets the data paths (and the font, once per process),
// reads "Game.ini", chooses the settings folder, reads "Settings.ini", opens
// the window, fixes the world folder, reads the world's "World.ini" and then
// sends the game to the logos on the first start, or to the main menu after a
// restart; a damaged picture set sends it to the error screen instead.
// Depends on runtime/ (frame, INI, manager), graphics/ and audio/ for the
// paths, frames/picture_check.h, and the title types of objects/.
#pragma once

#include "frames/game_settings.h"
#include "runtime/frame.h"

class Frame1 : public Frame {
public:
    explicit Frame1(GameManager* manager);
    void on_start() override;
    void handle_events() override;

private:
    // The settings folder the game settings choose (global string 1).
    std::string settings_folder(const INI& game_ini) const;

    bool initialization_group_ = false;
    VisitCheck font_check_;
};

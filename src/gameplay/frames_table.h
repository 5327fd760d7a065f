// The game's frames table: the eight frames the game manager switches
// between. It lives in the top layer because it names every frame, the title
// and menu frames below and "Gameplay" here; main hands it to the manager.
#pragma once

#include "runtime/frame.h"
#include "runtime/game_manager.h"

// Builds Frame1..Frame8 for the manager, by index 0..7.
FramesTable make_game_frames(GameManager* manager);

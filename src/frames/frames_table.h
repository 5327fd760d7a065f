// The frames table: the eight frames, built on the first call and kept for the
// whole process. By index: 0 Initialization, 1 Logotypes, 2 Game Title,
// 3 Main Menu, 4 Gameplay, 5 Jump To Gameplay, 6 Error, 7 Credits.
#pragma once

#include <array>

class Frame;
class GameManager;

using FramesTable = std::array<Frame*, 8>;

FramesTable& get_frames(GameManager* manager);

// Frees the table so another manager can build its own (tests; the game never
// calls it).
void destroy_frames();

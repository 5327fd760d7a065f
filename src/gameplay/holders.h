// The holder objects of the "Gameplay" frame that its rules read and write
// through their alterable values: their type ids and the meaning of each value.
// The ids are those of the object-type catalogue; the rules reach each holder
// as the first instance of its type.
#pragma once

#include "objects/type_ids.h"

// Keyboard Variables: the keys as the rules see them, refilled every tick.
constexpr int kKeyboardVariablesType = type::KeyboardVariables83;
namespace keyboard_value {
constexpr unsigned kHorizontalHeld = 0;  // -1 Left, +1 Right, 0 none
constexpr unsigned kHorizontalPressed = 1;
constexpr unsigned kVerticalHeld = 2;  // -1 Up, +1 Down, 0 none
constexpr unsigned kVerticalPressed = 3;
constexpr unsigned kBoosterHeld = 4;  // S held
constexpr unsigned kJumpPressed = 5;  // S pressed
constexpr unsigned kGripHeld = 6;     // A held
constexpr unsigned kAPressed = 7;
constexpr unsigned kSpaceOrDHeld = 8;
constexpr unsigned kInventoryPressed = 9;  // Space or D pressed
constexpr unsigned kAHeld = 10;
constexpr unsigned kEquipPressed = 11;  // A pressed
constexpr unsigned kSHeld = 12;
constexpr unsigned kTransferPressed = 13;  // S pressed
constexpr unsigned kVerticalStep = 14;     // -1 up, +1 down, with key repeat
constexpr unsigned kRepeatCountdown = 15;  // ticks until the next repeat step
constexpr unsigned kReadingEnabled = 16;   // 1 while the keys are read
}  // namespace keyboard_value

// Frame Variables: scratch state shared by several blocks of the tick.
constexpr int kFrameVariablesType = type::FrameVariables115;
namespace frame_value {
constexpr unsigned kTouchedContainer = 0;  // reference of the touched Item Container, -1 none
constexpr unsigned kDeathTicks = 1;
constexpr unsigned kDropRowY = 2;
constexpr unsigned kDropRowGap = 3;
constexpr unsigned kMainTicks = 4;  // ticks in which the main group ran
}  // namespace frame_value
namespace frame_string {
constexpr unsigned kTouchedContainerName = 0;  // "" when none this tick
constexpr unsigned kLastContainerName = 1;
}  // namespace frame_string

// Music Values: the music events' state.
namespace music_value {
constexpr unsigned kTicksToNextSong = 0;
}  // namespace music_value

// Item Information Distortion: where the first tick places it.
namespace distortion_value {
constexpr unsigned kX = 0;
constexpr unsigned kY = 1;
}  // namespace distortion_value

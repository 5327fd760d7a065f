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

// Sound Values: the event-sound request and the channel rotation. Channel
// numbers count from 1; number n plays on the player's channel n - 1.
namespace sound_value {
constexpr unsigned kSourceX = 0;   // x of the sound's source, 0..800 spans the screen
constexpr unsigned kPanWidth = 1;  // pan from -width at x 0 to +width at x 800
constexpr unsigned kFirstChannel = 2;
constexpr unsigned kLastChannel = 3;
constexpr unsigned kChannel = 4;  // number of the current sound's channel
}  // namespace sound_value
namespace sound_string {
constexpr unsigned kEvent = 0;    // "Footstep", "Splash", "Exploder" or "Death"
constexpr unsigned kVariant = 1;  // the variant within the event
}  // namespace sound_string

// Music Values: the music events' state.
namespace music_value {
constexpr unsigned kTicksToNextSong = 0;  // ticks of silence still to wait
constexpr unsigned kLastSong = 1;         // playlist index last chosen
constexpr unsigned kDrawnSong = 2;        // index just drawn by "Randomize Song"
}  // namespace music_value
namespace music_string {
constexpr unsigned kQueuedSong = 0;  // file of a song to play once, "" for none
}  // namespace music_string

// Item Information Distortion: where the first tick places it.
namespace distortion_value {
constexpr unsigned kX = 0;
constexpr unsigned kY = 1;
}  // namespace distortion_value

// ---- Inventory screen ----
// Player Item Background: the page of carried items on show.
namespace page_value {
constexpr unsigned kPage = 0;       // 0-based
constexpr unsigned kPageCount = 1;  // at least 1
}  // namespace page_value
// Item Marker: the item the cursor rests on ("" when none).
namespace marker_string {
constexpr unsigned kMarkedItem = 0;
}  // namespace marker_string
// Item Information: the item whose encyclopedia page is on show.
namespace information_string {
constexpr unsigned kShownItem = 0;
}  // namespace information_string

// The value slots of the main menu's object types (ids 15-56, records in
// objects/menu_types.cpp): which alterable value or string of each value
// holder, cursor and sprite carries what. The menu frame's events read and
// write them by these names. No dependencies.
#pragma once

// A cursor of the main, slot and options pages.
namespace cursor_value {
inline constexpr unsigned kItem = 0;    // A: the item under the cursor, from 0
inline constexpr unsigned kStep = 1;    // B: pixels between items (100.4)
inline constexpr unsigned kExactX = 2;  // C: exact x; the object's x is C truncated
inline constexpr unsigned kHomeX = 3;   // D: x of item 0 (slot and options cursors)
}  // namespace cursor_value

// "Keyboard Variables": the input state of the current tick.
namespace keyboard_value {
inline constexpr unsigned kHorizontal = 0;     // A: -1 Left, 1 Right pressed, else 0
inline constexpr unsigned kSelectPressed = 1;  // B: Enter, A or S pressed this tick
inline constexpr unsigned kSelectHeld = 2;     // C: Enter, A or S held
inline constexpr unsigned kEscapePressed = 3;  // D: Escape pressed this tick
}  // namespace keyboard_value

// "Frame Variables" of the menu: the sound request and the page state.
namespace menu_frame_value {
inline constexpr unsigned kRequestedSample = 0;  // string A: sample name, "" for none
inline constexpr unsigned kNextChannel = 1;      // B: channel + 1 of the next request
inline constexpr unsigned kFirstChannel = 2;     // C: lowest B (6)
inline constexpr unsigned kLastChannel = 3;      // D: highest B (22)
inline constexpr unsigned kEraseChannel = 4;     // E: B of the running erase sound
inline constexpr unsigned kInfoPage = 5;         // F: information page 0..2
}  // namespace menu_frame_value

// "Erase Blob".
namespace erase_blob_value {
inline constexpr unsigned kCountdown = 0;  // A: ticks left of a held erase, -1 idle
}  // namespace erase_blob_value

// The links of the information pages.
namespace link_string {
inline constexpr unsigned kAddress = 0;  // string A: the web address it opens
}  // namespace link_string

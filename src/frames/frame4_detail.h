// What the two source files of the main menu frame share: its pages, items,
// type groups, sample names and timings. Private to frames/frame4*.cpp.
#pragma once

#include "objects/type_ids.h"

namespace menu {

// Display centre y of each page.
inline constexpr int kMainPageCentre = 256;
inline constexpr int kSlotPageCentre = 768;  // also the erase page
inline constexpr int kOptionsPageCentre = 1280;
inline constexpr int kFirstInfoPageCentre = 1792;
inline constexpr int kPageHeight = 512;

// Items under the cursors, from the left.
inline constexpr int kTutorial = 0;
inline constexpr int kPlay = 1;
inline constexpr int kErase = 2;
inline constexpr int kOptions = 3;
inline constexpr int kFilmMusic = 4;
inline constexpr int kCredits = 5;
inline constexpr int kExit = 6;
inline constexpr int kMainLastItem = kExit;
inline constexpr int kLastSlotItem = 2;  // items 0..2 are slots 1..3
inline constexpr int kSlotBackItem = 3;
inline constexpr int kQualityItem = 0;
inline constexpr int kFullscreenItem = 1;
inline constexpr int kOptionsBackItem = 2;

inline constexpr double kCursorStep = 100.4;
inline constexpr int kEraseTicks = 70;
inline constexpr int kFadeStep = 4;     // the fade-in, in alpha per tick
inline constexpr int kFadeOutStep = 3;  // the fade-out at a game start

inline constexpr int kMusicChannel = 4;
inline constexpr int kGameplayFrame = 4;
inline constexpr int kErrorFrame = 6;
inline constexpr int kCreditsFrame = 7;

// A link shows direction 0, or 1 while the mouse is over it.
inline constexpr int kLinkNormal = 0;
inline constexpr int kLinkHighlighted = 1;
inline constexpr int kLeftButton = 0;

inline constexpr const char* kGetLevelData = "Get Level Data";

// The frame's type groups, zero-terminated.
inline constexpr int kSlotLabels[] = {type::Slot1Label, type::Slot2Label, type::Slot3Label, 0};
inline constexpr int kLinks[] = {type::EmberSaltLink, type::DorvishMusicLink, type::DorvishLink,
                                 type::TovmereLink,   type::CommunityLink,    0};

inline constexpr const char* kMoveCursor = "Move Cursor";
inline constexpr const char* kSelect = "Select";
inline constexpr const char* kEraseSample = "Erase";
inline constexpr const char* kCompleteErase = "Complete Erase";

}  // namespace menu

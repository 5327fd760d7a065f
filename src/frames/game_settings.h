// What the title and menu frames share: the names in "Game.ini" and
// "Settings.ini", the sound channels they use by convention, the once-per-visit
// check of their events, the menu music and the test for a world folder.
// Depends on runtime/frame.h and runtime/ini.h.
#pragma once

#include <string>

#include "runtime/frame.h"
#include "runtime/ini.h"

namespace game_settings {
// "Game.ini" in the game's folder, read-only: every key lies in "General".
inline constexpr const char* kGameFile = "Game.ini";
inline constexpr const char* kGroup = "General";
inline constexpr const char* kPortableMode = "Portable Mode";
inline constexpr const char* kDefaultWorld = "Default World";
inline constexpr const char* kTutorialWorld = "Tutorial World";
inline constexpr const char* kMenuMusic = "Menu Music";
// "Settings.ini" in the settings folder, group "General".
inline constexpr const char* kSettingsFile = "/Settings.ini";
inline constexpr const char* kFullscreen = "Fullscreen";
inline constexpr const char* kQuality = "Quality";
// The portable settings folder under the game's folder.
inline constexpr const char* kPortableFolder = "Settings";
// A world's own settings file, inside its folder.
inline constexpr const char* kWorldFile = "/World.ini";
}  // namespace game_settings

namespace sound_channel {
inline constexpr int kMusic = 4;
// Never plays: its volume drops from 100 to 0 once the logos have run, which
// tells a restart from the first start of the process.
inline constexpr int kLogosShown = 31;
}  // namespace sound_channel

// A start-of-frame check: true at the first test in each visit of the frame,
// false at every later test of the same visit. Frames live for the whole
// process, so the copy of the visit counter lives as long.
class VisitCheck {
public:
    bool first_in_visit(const Frame& frame) {
        if (copy_ == frame.visit_count) {
            return false;
        }
        copy_ = frame.visit_count;
        return true;
    }

private:
    int copy_ = -1;
};

// Channel 4 takes the music volume (global value 8) and loops the game
// settings' "Menu Music", relative to the game's folder.
void play_menu_music(Frame& frame, const INI& game_ini);

// Whether the world named by a "Default World" or "Tutorial World" value can
// be played: a non-empty name whose folder holds a "World.ini" file. An empty
// name would otherwise test the game's own folder.
bool world_exists(const std::string& world_name);

// The named sounds: what the game calls each sound and its file in the sounds
// folder. The sound player loads them in this order; the data generator makes
// the placeholder files from the same list.
#pragma once

#include <array>

struct NamedSound {
    const char* name;
    const char* file;
};

inline constexpr std::array<NamedSound, 21> named_sound_table = {{
    {"Footstep Dirt I", "Footstep Dirt I.wav"},
    {"Footstep Dirt A", "Footstep Dirt A.wav"},
    {"Footstep Dirt B", "Footstep Dirt B.wav"},
    {"Footstep Dirt C", "Footstep Dirt C.wav"},
    {"Footstep Dirt D", "Footstep Dirt D.wav"},
    {"Footstep Dirt E", "Footstep Dirt E.wav"},
    {"Footstep Dirt F", "Footstep Dirt F.wav"},
    {"Footstep Dirt G", "Footstep Dirt G.wav"},
    {"Footstep Dirt H", "Footstep Dirt H.wav"},
    {"Splash Up", "Splash Up.wav"},
    {"Splash Down", "Splash Down.wav"},
    {"Hurt", "Hurt.ogg"},
    {"Footstep Underwater A", "Footstep Underwater A.wav"},
    {"Footstep Underwater B", "Footstep Underwater B.wav"},
    {"Footstep Underwater C", "Footstep Underwater C.wav"},
    {"Exploder Appear", "Exploder Appear.wav"},
    {"Exploder Attack", "Exploder Attack.wav"},
    {"Move Cursor", "Move Cursor.wav"},
    {"Select", "Select.wav"},
    {"Erase", "Erase.wav"},
    {"Complete Erase", "Complete Erase.wav"},
}};

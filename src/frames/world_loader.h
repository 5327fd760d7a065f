// The world loader: what the main menu does with a world's files when a game
// starts. It reads "World.ini" and the level files it lists into the shared
// INI store's key "Level", and the six data files of the world's "Settings"
// folder into their keys, where the "Gameplay" frame's data objects find them.
// It also checks the names that become keys of the save file. Depends on
// runtime/ini.h and the object type ids.
#pragma once

#include <string>
#include <vector>

#include "core/ini_text.h"

// Loads the world's data into the shared INI store, through INI objects named
// as the menu's are, so every file prints its "Loading" line. Level: the
// world's "World.ini", then merged, in the order of the items of its group
// "Level Data", every level file they name (world folder + "/" + value). The
// data files: world folder + "/Settings/" + "Items.ini", "Reactions.ini",
// "Containers.ini", "Abilities.ini", "Power Conditions.ini", "Powers.ini",
// read-only. Then reports every save-file name that would not read back.
void load_world_data(const std::string& world_folder);

// A name from the world's data that the save file would store as a key but
// could not read back under that name (ini_key_reads_back).
struct SaveNameProblem {
    std::string file;   // "Items.ini", "Reactions.ini" or "Level"
    std::string group;  // where the name stands
    std::string key;    // the item holding it; "" when the name is the group's own
    std::string name;
    bool operator==(const SaveNameProblem&) const = default;
};

// The item names (groups of Items.ini and items added by reactions), reaction
// names (groups of Reactions.ini) and song names ("Queue" of the level groups)
// that would not read back from a save, in that order.
std::vector<SaveNameProblem> find_unreadable_save_names(const IniData& level, const IniData& items,
                                                        const IniData& reactions);
// The one line printed for each problem.
std::string describe(const SaveNameProblem& problem);

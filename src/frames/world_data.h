// What a world folder holds, in one place for the world loader (the game
// start of the main menu) and the world checker: "World.ini" with its groups,
// the level files that its "Level Data" lists and the map groups in them, the
// six data files of its "Settings" folder with their shared keys and object
// types, the default save game, and the picture folders. Depends on the object
// type ids and the shared store keys.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "objects/type_ids.h"
#include "runtime/ini.h"

namespace world_data {

inline constexpr const char* kWorldFile = "World.ini";

// "World.ini", group "World".
inline constexpr const char* kWorldGroup = "World";
inline constexpr const char* kTitle = "Title";
inline constexpr const char* kNoTitle = "No Title";
inline constexpr const char* kAuthor = "Author";
inline constexpr const char* kNoAuthor = "No Author";
inline constexpr const char* kWinItem = "Win Item";
inline constexpr const char* kWinContainer = "Win Container";
// Group "Level Data": any item names, each value a level file relative to the
// world folder, merged in the byte order of the item names.
inline constexpr const char* kLevelDataGroup = "Level Data";
// Group "Ambiance" and, in a map group, the ambiance settings group names.
inline constexpr const char* kAmbianceGroup = "Ambiance";
inline constexpr int kAmbianceChannels = 4;  // "Channel 1" to "Channel 4"
inline constexpr const char* kChannelPrefix = "Channel ";

// A map group is named "x,y" and holds the rows "0" to "15"; cell c of a row
// is its byte c + 1, so a full row is 26 bytes.
inline constexpr int kMapRows = 16;
inline constexpr int kMapColumns = 25;
inline constexpr int kRowBytes = kMapColumns + 1;
inline constexpr int kCellSize = 32;
inline constexpr const char* kQueue = "Queue";
inline constexpr const char* kPlaylist = "Playlist";

// The data files, in the order the menu loads them.
inline constexpr const char* kSettingsFolder = "Settings";
struct DataFile {
    const char* file;  // in the "Settings" folder; also the object's name
    int type_id;
    const char* shared_key;
};
inline constexpr std::array<DataFile, 6> kDataFiles = {{
    {"Items.ini", type::ItemsIni, shared_ini_key::kItems},
    {"Reactions.ini", type::ReactionsIni, shared_ini_key::kReactions},
    {"Containers.ini", type::ContainersIni, shared_ini_key::kContainers},
    {"Abilities.ini", type::AbilitiesIni, shared_ini_key::kAbilities},
    {"Power Conditions.ini", type::PowerConditionsIni, shared_ini_key::kPowerConditions},
    {"Powers.ini", type::PowersIni, shared_ini_key::kPowers},
}};
inline constexpr int kItemsFile = 0;
inline constexpr int kReactionsFile = 1;
inline constexpr int kContainersFile = 2;
inline constexpr int kAbilitiesFile = 3;
inline constexpr int kPowerConditionsFile = 4;
inline constexpr int kPowersFile = 5;

// Items of the data files that name other things.
inline constexpr const char* kReactionContainer = "Container";
inline constexpr const char* kCondition = "Condition ";  // + n (+ " Item" ...)
inline constexpr const char* kAction = "Action ";        // + n: "+" or "-" and an item
inline constexpr const char* kEvent = " Event ";         // container + " Event " + n
inline constexpr const char* kPower = "Power";
inline constexpr const char* kAbilitiesGroup = "General";

// The default save game: group "Position" ("X Map", "Y Map", "X", "Y").
inline constexpr const char* kDefaultSavegame = "Default Savegame.ini";
inline constexpr const char* kPositionGroup = "Position";

// The groups of a save game that are no container: the restart position, the
// player's items, the reaction counters and the songs already played. A
// reaction whose container named one would rewrite them.
inline constexpr std::array<const char*, 4> kSaveGroups = {"Position", "Player", "Reactions",
                                                           "Played Songs"};
inline bool is_save_group(std::string_view name) {
    return std::ranges::any_of(kSaveGroups,
                               [name](std::string_view group) { return group == name; });
}

// Picture folders of a world; the file is the item's name + ".png".
inline constexpr std::array<const char*, 3> kPictureFolders = {"Item Icons", "Encyclopedia",
                                                               "Item in Level"};
inline constexpr const char* kCreditsPicture = "Credits.png";

}  // namespace world_data

// The world loader: what the main menu does with a world's files when a game
// starts. It reads "World.ini" and the level files it lists into the shared
// INI store's key "Level", and the six data files of the world's "Settings"
// folder into their keys, where the "Gameplay" frame's data objects find them.
// It also checks the names that become keys of the save file. The main menu
// runs the same three steps with its own INI objects, one per event. Depends
// on runtime/ini.h, frames/world_data.h and the world-path check.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/ini_text.h"
#include "frames/world_data.h"

class INI;

// The texts with which the menu refuses a world.
inline constexpr const char* kWorldNotFound = "World not found!";
inline constexpr const char* kIllegalCharacters =
    "Illegal characters found in this world's Title or Author strings!";
// The longest save folder name accepted, in bytes.
inline constexpr std::size_t kMaxSaveFolderName = 200;

// "<Author> - <Title>" of a loaded "World.ini", with "No Author" and "No Title"
// for missing items.
std::string save_folder_name(const INI& world);
// True when the name cannot name the save folder: neither title nor author,
// one of the characters . : \ / * ? < > | and the double quote, more than 200
// bytes, or a byte below 0x20 (either would make every slot write fail).
bool save_folder_name_refused(const std::string& name);

// The world's "World.ini" into the level object, replacing its data (writable).
void load_world_ini(INI& level, const std::string& world_folder);
// One pass of the level merge: the level file named by the item at `index` of
// the level object's current group (byte order of the item names), merged so
// that what is loaded already wins. A path that would leave the world folder
// is refused with one line and skipped. Items of the file's map groups that
// the game never reads (a map row under a wrong name) print one line a group,
// and so does a map group of the file that holds some of its rows but not all
// (its text cut short): the missing rows would be built as solid ground.
void merge_level_file(INI& level, const std::string& world_folder, int index);
// Every level file of "Level Data", one pass per item counted before the first.
void merge_level_files(INI& level, const std::string& world_folder);
// One data file of the "Settings" folder into its object, read-only.
void load_data_file(INI& object, const std::string& world_folder, const world_data::DataFile& file);

// Loads the world's data into the shared INI store, through INI objects named
// as the menu's are, so every file prints its "Loading" line: "World.ini" and
// the level files under "Level", the six data files under their keys. Then
// reports every save-file name that would not read back.
void load_world_data(const std::string& world_folder);
// Prints a line for each save-file name of the loaded data that would not
// read back (the menu's check after its loads).
void report_unreadable_save_names(const IniData& level, const IniData& items,
                                  const IniData& reactions);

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

// The save game on disk: where a slot and a world's default save live, loading
// a slot without losing a damaged one, and writing a slot. The game in
// progress lives in Savegame Ini; these functions move it between that object
// and its file. Depends on runtime/ini.h and the global stores.
#pragma once

#include <string>

class GlobalStrings;
class GlobalValues;
class INI;

// Save folder + "/Slot " + global value 5 (the slot) + ".ini".
std::string slot_file_path(const GlobalStrings& strings, const GlobalValues& values);
// World folder + "/Settings/Default Savegame.ini".
std::string default_save_path(const GlobalStrings& strings);

// Loads the slot file into the save; true only when the whole file was read.
// A file that fails to load prints one line and is copied to path + ".bad"
// before any save can replace it; the caller then starts from the world's
// default save.
bool load_save_slot(INI& save, const std::string& path);

// Writes the whole save to the file, replacing it safely, even when the save
// was loaded read-only; the save's file path becomes path and missing folders
// are made. Every key is checked first: one that would not read back under its
// name (see ini_key_reads_back) prints one line, since its item would be lost
// at the next load. A failed write prints one line and leaves the old file;
// the result says whether the file now holds the save.
bool write_save_game(INI& save, const std::string& path);

// The cells a saved restart position may name: the screen holds 25 columns
// and 16 rows of 32-pixel cells.
namespace save_cell {
constexpr int kSize = 32;
constexpr double kLastColumn = 24;
constexpr double kLastRow = 15;
}  // namespace save_cell
// A cell number held to 0..last, so that a position saved or loaded at the
// map's edge never puts the player outside the map; NaN gives 0.
double clamp_saved_cell(double cell, double last);

// The slot writes of one visit. Each write replaces the file with two disk
// syncs, so a write whose text equals the text this writer last wrote to the
// same file is skipped. A visit starts with forget(): the file may have been
// changed or erased in between.
class SaveSlotWriter {
public:
    // Writes the save to the file unless it already holds exactly this text
    // from this writer; true when the file holds the save.
    bool write(INI& save, const std::string& path);
    void forget();

private:
    std::string path_;
    std::string text_;  // what path_ holds since the last write
};

namespace save_game_testing {
// Called with the path before every save-game write that goes to disk; null
// (the default) calls nothing. Lets a test count the writes.
void set_write_hook(void (*hook)(const std::string& path));
}  // namespace save_game_testing

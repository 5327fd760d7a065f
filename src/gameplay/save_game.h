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

// Writes the whole save to the file, replacing it safely. Every key is checked
// first: one that would not read back under its name (see ini_key_reads_back)
// prints one line, since its item would be lost at the next load.
void write_save_game(INI& save, const std::string& path);

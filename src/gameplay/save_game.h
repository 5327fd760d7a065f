// The save game on disk: where a slot and a world's default save live, loading
// a slot without losing a damaged one, and writing a slot. The game in
// progress lives in Savegame Ini; these functions move it between that object
// and its file. Depends on runtime/ini.h, the global stores and the
// background file writer of core/.
#pragma once

#include <cstdint>
#include <string>

class GlobalStrings;
class GlobalValues;
class INI;

// Save folder + "/Slot " + global value 5 (the slot) + ".ini".
std::string slot_file_path(const GlobalStrings& strings, const GlobalValues& values);
// World folder + "/Settings/Default Savegame.ini".
std::string default_save_path(const GlobalStrings& strings);

// The restart position every save writes, each item a number: a slot without
// all of it is damaged.
namespace save_position {
inline constexpr const char* kGroup = "Position";
inline constexpr const char* kMapX = "X Map";
inline constexpr const char* kMapY = "Y Map";
inline constexpr const char* kX = "X";
inline constexpr const char* kY = "Y";
inline constexpr const char* kDirection = "Direction";
}  // namespace save_position

// Loads the slot file (which must be there) into the save; true only when it
// holds a whole save: read to its end with no bad line, no NUL or 0x1A byte
// (no save writes one; the reader would take it for a line's or the text's
// end, so damage would read as short, clean text), a last line that ends, and
// the whole restart position. A damaged file prints one line and is renamed
// to path + ".bad" (which needs no room on the disk) before any save can
// replace it; the caller then starts from the world's default save. One that
// cannot be kept so (not a regular file, or something other than a file at
// path + ".bad") stays where it is, and no save replaces it while it is there.
bool load_save_slot(INI& save, const std::string& path);

// Writes the whole save to the file, replacing it safely, even when the save
// was loaded read-only; the save's file path becomes path and missing folders
// are made. Every key is checked first: one that would not read back under its
// name (see ini_key_reads_back) prints one line, since its item would be lost
// at the next load. A failed write prints one line and leaves the old file, as
// does a write over a damaged slot that could not be kept; the result says
// whether the file now holds the save.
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

// The slot writes of one visit. The tick only formats the save and hands the
// text to the background file writer, whose thread replaces the file with its
// two disk syncs; a reader of slot files flushes that writer first. A write
// whose text equals the text this writer last handed over for the same file
// is skipped, unless a background write has failed since. A visit starts with
// forget(): the file may have been changed or erased in between.
class SaveSlotWriter {
public:
    // Hands the save over to be written to the file, unless the file already
    // holds (or is about to hold) exactly this text from this writer. A failed
    // write prints its one line from the writer's thread and leaves the old
    // file; a damaged slot that could not be kept is not handed over at all,
    // and the line is printed here.
    void write(INI& save, const std::string& path);
    void forget();

private:
    std::string path_;
    std::string text_;            // what path_ holds once the writes handed over land
    std::uint64_t failures_ = 0;  // the background writer's failures at that hand-over
};

namespace save_game_testing {
// Called with the path before every save-game write, whether written at once
// or handed to the background writer; null (the default) calls nothing. Lets
// a test count the writes.
void set_write_hook(void (*hook)(const std::string& path));
}  // namespace save_game_testing

// The save game on disk; see save_game.h.
#include "gameplay/save_game.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>

#include "core/background_file_writer.h"
#include "core/ini_text.h"
#include "core/platform.h"
#include "core/safe_file.h"
#include "core/string_helpers.h"
#include "core/values.h"
#include "runtime/ini.h"

std::string slot_file_path(const GlobalStrings& strings, const GlobalValues& values) {
    return strings.get(global_string::kSaveFolder) + "/Slot " +
           double_to_string(values.get(global_value::kSaveSlot)) + ".ini";
}

std::string default_save_path(const GlobalStrings& strings) {
    return strings.get(global_string::kWorldFolder) + "/Settings/Default Savegame.ini";
}

bool load_save_slot(INI& save, const std::string& path) {
    if (save.load_file(path, false, false, IniPathOrigin::UserFolder)) {
        return true;
    }
    // The next save would replace the file: keep what it held for the player.
    const std::string kept = convert_path(path) + ".bad";
    std::ifstream input(convert_path(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(input)),
                            std::istreambuf_iterator<char>());
    if (!input.is_open() || input.bad() || !write_file_safely(kept, bytes)) {
        std::cout << "Save slot " << path << " is damaged and could not be kept" << std::endl;
        return false;
    }
    std::cout << "Save slot " << path << " is damaged; kept as " << kept << std::endl;
    return false;
}

namespace {

void (*write_hook)(const std::string& path) = nullptr;

// Everything a save write does before the bytes go to disk: a warning for
// each key that would not read back, the test hook, the save pointed at its
// file. The result is the file's path.
const std::string& prepare_save_write(INI& save, const std::string& path) {
    for (const auto& [group, items] : save.data) {
        for (const auto& [item, value] : items) {
            if (!ini_key_reads_back(item)) {
                std::cout << "Save key \"" << item << "\" in group \"" << group
                          << "\" will not read back from " << path << std::endl;
            }
        }
    }
    if (write_hook != nullptr) {
        write_hook(path);
    }
    save.file_path = convert_path(path);
    return save.file_path;
}

}  // namespace

bool write_save_game(INI& save, const std::string& path) {
    const std::string text = save.to_string();
    // A slot write still waiting on the background writer would otherwise
    // land after this one, or share its temporary file.
    background_file_writer().flush();
    const std::string& file = prepare_save_write(save, path);
    return write_file_creating_folders(file, text);
}

double clamp_saved_cell(double cell, double last) {
    if (std::isnan(cell)) {
        return 0;
    }
    return std::clamp(cell, 0.0, last);
}

void SaveSlotWriter::write(INI& save, const std::string& path) {
    std::string text = save.to_string();
    BackgroundFileWriter& disk = background_file_writer();
    // A write that failed since the last hand-over may have been this one:
    // the same text then goes again.
    if (path == path_ && text == text_ && disk.failures() == failures_) {
        return;
    }
    path_ = path;
    text_ = text;
    failures_ = disk.failures();
    disk.write(prepare_save_write(save, path), std::move(text));  // makes the folder too
}

void SaveSlotWriter::forget() {
    path_.clear();
    text_.clear();
    failures_ = 0;
}

namespace save_game_testing {
void set_write_hook(void (*hook)(const std::string& path)) {
    write_hook = hook;
}
}  // namespace save_game_testing

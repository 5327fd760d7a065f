// The save game on disk; see save_game.h.
#include "gameplay/save_game.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>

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

bool write_save_text(INI& save, const std::string& path, const std::string& text) {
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
    ensure_parent_directory(save.file_path);
    return write_file_safely(save.file_path, text);
}

}  // namespace

bool write_save_game(INI& save, const std::string& path) {
    return write_save_text(save, path, save.to_string());
}

double clamp_saved_cell(double cell, double last) {
    if (std::isnan(cell)) {
        return 0;
    }
    return std::clamp(cell, 0.0, last);
}

bool SaveSlotWriter::write(INI& save, const std::string& path) {
    std::string text = save.to_string();
    if (path == path_ && text == text_) {
        return true;
    }
    // A failed write keeps the old file, which is still what path_ and text_
    // describe.
    if (!write_save_text(save, path, text)) {
        return false;
    }
    path_ = path;
    text_ = std::move(text);
    return true;
}

void SaveSlotWriter::forget() {
    path_.clear();
    text_.clear();
}

namespace save_game_testing {
void set_write_hook(void (*hook)(const std::string& path)) {
    write_hook = hook;
}
}  // namespace save_game_testing

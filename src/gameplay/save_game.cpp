// The save game on disk; see save_game.h.
#include "gameplay/save_game.h"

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

void write_save_game(INI& save, const std::string& path) {
    for (const auto& [group, items] : save.data) {
        for (const auto& [item, value] : items) {
            if (!ini_key_reads_back(item)) {
                std::cout << "Save key \"" << item << "\" in group \"" << group
                          << "\" will not read back from " << path << std::endl;
            }
        }
    }
    save.save_file(path, false);
}

// The save game on disk; see save_game.h.
#include "gameplay/save_game.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#include "core/background_file_writer.h"
#include "core/file_read.h"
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

namespace {

// A damaged slot that could not be kept: no save replaces it while the file
// at its path is still that one (the menu's erase, or the player, may take it
// away). Touched on the main thread only, where slots are loaded and saves
// handed over.
struct UnkeptSlot {
    std::string file;
    struct stat identity;
};
std::vector<UnkeptSlot> unkept_slots;

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Whether the file (a converted path) is a damaged slot that could not be
// kept; a save to it then prints its line instead.
bool refuse_unkept_slot(const std::string& file) {
    if (unkept_slots.empty()) {
        return false;  // as every save finds it: no look at the disk
    }
    struct stat now;
    const bool there = ::stat(file.c_str(), &now) == 0;
    std::erase_if(unkept_slots, [&](const UnkeptSlot& slot) {
        return slot.file == file && (!there || !same_file(slot.identity, now));
    });
    if (std::none_of(unkept_slots.begin(), unkept_slots.end(),
                     [&](const UnkeptSlot& slot) { return slot.file == file; })) {
        return false;
    }
    std::cout << "Could not save " + file + " (The damaged slot there could not be kept)\n"
              << std::flush;
    return true;
}

// Far above any save a world can fill; a larger slot is damage, and is not
// read into memory.
constexpr std::size_t kMaxSlotBytes = std::size_t{64} << 20;

// Number text as a save writes it: a finite decimal number and nothing else.
bool is_saved_number(std::string_view text) {
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc{} && stop == end && std::isfinite(number);
}

// The slot's bytes as every save writes them, and the restart position loaded
// from them.
bool holds_whole_save(std::string_view bytes, const INI& save) {
    using namespace save_position;
    if (bytes.empty() || bytes.back() != '\n' ||
        bytes.find_first_of(std::string_view("\0\x1A", 2)) != std::string_view::npos) {
        return false;
    }
    return std::ranges::all_of(std::array{kMapX, kMapY, kX, kY, kDirection}, [&](const char* item) {
        return save.has_group_item(kGroup, item) &&
               is_saved_number(save.get_group_string(kGroup, item, ""));
    });
}

}  // namespace

bool load_save_slot(INI& save, const std::string& path) {
    // One read gives both the bytes that are checked and the text loaded.
    const std::string file = convert_path(path);
    std::vector<char> bytes;
    if (load_whole_file(file, kMaxSlotBytes, bytes) == FileReadStatus::Ok) {
        const std::string_view text(bytes.data(), bytes.size());
        if (save.load_file_bytes(file, text, false) && holds_whole_save(text, save)) {
            return true;
        }
    }
    // The next save would replace the file: keep what it held for the player.
    // A rename needs no room on a full disk, and it reads nothing: only a
    // regular file is moved, over nothing or an older regular copy.
    const std::string kept = file + ".bad";
    struct stat slot;
    struct stat older;
    const bool is_file = ::stat(file.c_str(), &slot) == 0 && S_ISREG(slot.st_mode);
    const bool may_replace =
        ::lstat(kept.c_str(), &older) == 0 ? S_ISREG(older.st_mode) : errno == ENOENT;
    if (!is_file || !may_replace || ::rename(file.c_str(), kept.c_str()) != 0) {
        std::cout << "Save slot " << path << " is damaged and could not be kept" << std::endl;
        std::erase_if(unkept_slots, [&](const UnkeptSlot& unkept) { return unkept.file == file; });
        if (::stat(file.c_str(), &slot) == 0) {
            unkept_slots.push_back({file, slot});
        }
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
    // land after this one.
    background_file_writer().flush();
    if (refuse_unkept_slot(convert_path(path))) {
        return false;
    }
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
    if (refuse_unkept_slot(convert_path(path))) {
        return;
    }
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

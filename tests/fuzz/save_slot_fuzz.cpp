// Fuzzes a save slot in play: the input is "Slot 1.ini" of the demo world,
// which the first tick of a visit loads (position, direction, the player's and
// the containers' groups), followed by a few hundred ticks of scripted
// inventory use: open, move, give, take, equip and close, a walk, and again.
// Each input is a new visit of one gameplay harness with the slot file
// rewritten. Besides not crashing or hanging, the slot the game wrote last
// must load whole again and, when every key of it reads back, give back the
// save as written (an empty group aside, which the text cannot hold).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/ini_text.h"
#include "fuzz_files.h"
#include "fuzz_play.h"
#include "gameplay/save_game.h"
#include "runtime/ini.h"
#include "support/level_stage.h"

namespace {

constexpr int kSlot = 1;

// The keys of fuzz_play.h as script letters.
enum : char {
    kNone = 0,
    kLeft = 1,
    kRight = 2,
    kUp = 4,
    kTransfer = 8,
    kDown = 16,
    kEquip = 32,
    kInventory = 64,
};

// Settle, then open the inventory, give from the player's column, move to the
// container's column and take, step down and take again, equip in both
// columns, close; walk right and left, and once more.
std::string inventory_script() {
    const char round[] = {kInventory, kNone, kTransfer, kNone, kDown,      kNone, kTransfer, kNone,
                          kRight,     kNone, kTransfer, kNone, kDown,      kNone, kTransfer, kNone,
                          kEquip,     kNone, kLeft,     kNone, kUp,        kNone, kEquip,    kNone,
                          kDown,      kNone, kTransfer, kNone, kInventory, kNone};
    std::string script(30, kNone);
    for (int n = 0; n < 4; ++n) {
        script.append(round, std::size(round));
        script.append(20, n % 2 == 0 ? kRight : kLeft);
        script.append(20, kNone);
    }
    return script;
}

LevelStage* stage = nullptr;
std::string* script = nullptr;
int writes = 0;
IniData* written = nullptr;  // the save as the game's last write of this input saw it

// What a save's text gives back when read: its groups with items.
IniData read_back_form(const IniData& data) {
    IniData kept;
    for (const auto& [group, items] : data) {
        if (!items.empty()) {
            kept[group] = items;
        }
    }
    return kept;
}

bool every_key_reads_back(const IniData& data) {
    for (const auto& [group, items] : data) {
        if (!ini_key_reads_back(group)) {
            return false;
        }
        for (const auto& [item, value] : items) {
            if (!ini_key_reads_back(item)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_files::silence_stdout();
    LevelStage::load_placeholder_pictures(fuzz_files::scratch_dir());
    stage = new LevelStage(std::string(SALT_SOURCE_DIR) + "/data/Worlds/Demo World", kSlot);
    script = new std::string(inventory_script());
    written = new IniData();
    save_game_testing::set_write_hook([](const std::string&) {
        ++writes;
        *written = stage->game.ini(type::SavegameIni).data;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GameplayHarness& game = stage->game;
    const std::string path =
        game.write_slot(kSlot, std::string(reinterpret_cast<const char*>(data), size));
    std::filesystem::remove(path + ".bad");
    game.start();
    writes = 0;
    fuzz_play::play(game, *script, static_cast<int>(script->size()));
    if (writes == 0) {
        return 0;
    }
    // What the game wrote, read as the next visit's first tick reads it.
    INI slot("Savegame Ini", 0, 0, type::SavegameIni);
    fuzz_play::check(load_save_slot(slot, path));
    if (every_key_reads_back(*written)) {
        fuzz_play::check(slot.data == read_back_form(*written));
    }
    return 0;
}

// Fuzzes the world's rules data in play: the input is carved at each "\0\0"
// into "Items.ini", "Reactions.ini", "Containers.ini", "Abilities.ini",
// "Power Conditions.ini" and "Powers.ini" (the order in which the game start
// loads them), and what follows is the keys held in each of 600 ticks
// (fuzz_play.h). The world is the demo world; its slot puts the Alchemist in
// front of the furnace with what its reactions need stored in it and more in
// his bag, so the inventory, the furnace's reactions, the power check and the
// abilities all read the data. Each input is a new visit of one gameplay
// harness: the slot file is rewritten and the six files are loaded into the
// visit's data objects with the game start's own loader.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "frames/world_data.h"
#include "frames/world_loader.h"
#include "fuzz_files.h"
#include "fuzz_play.h"
#include "support/level_stage.h"

namespace {

constexpr int kTicks = 600;
constexpr int kSlot = 1;

// At the furnace of map 2,0, with the first reaction ready to brew.
const char* const kSlotText =
    "[Position]\nX Map=2\nY Map=0\nX=12\nY=6\nDirection=0\n"
    "[Player]\nIron Key=Unequipped\nSpring Boots=Equipped\nSalt Journal=Unequipped\n"
    "Lantern Oil=Unequipped\nOld Coin=Unequipped\n"
    "[Furnace]\nGlass Vial=Stored\nMoon Dew=Stored\n";

LevelStage* stage = nullptr;
std::string* world = nullptr;  // a folder of its own: the demo world's files, linked

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_files::silence_stdout();
    namespace fs = std::filesystem;
    const fs::path demo = fs::path(SALT_SOURCE_DIR) / "data/Worlds/Demo World";
    world = new std::string(fuzz_files::scratch_dir() + "/world");
    fs::create_directories(*world + "/" + world_data::kSettingsFolder);
    for (const fs::directory_entry& entry : fs::directory_iterator(demo)) {
        if (entry.path().filename() != world_data::kSettingsFolder) {
            fs::create_symlink(entry.path(), fs::path(*world) / entry.path().filename());
        }
    }
    fs::copy(demo / world_data::kSettingsFolder, *world + "/" + world_data::kSettingsFolder,
             fs::copy_options::overwrite_existing);
    LevelStage::load_placeholder_pictures(fuzz_files::scratch_dir());
    stage = new LevelStage(*world, kSlot);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz_play::Parts input = fuzz_play::carve(data, size, world_data::kDataFiles.size());
    GameplayHarness& game = stage->game;
    game.write_slot(kSlot, kSlotText);
    game.start();
    for (std::size_t i = 0; i < world_data::kDataFiles.size(); ++i) {
        const world_data::DataFile& file = world_data::kDataFiles[i];
        fuzz_files::write("world/" + std::string(world_data::kSettingsFolder) + "/" + file.file,
                          reinterpret_cast<const std::uint8_t*>(input.parts[i].data()),
                          input.parts[i].size());
        load_data_file(game.ini(file.type_id), *world, file);
    }
    fuzz_play::play(game, input.rest, kTicks);
    return 0;
}

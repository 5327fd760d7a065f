// Fuzzes a level group as play reads it: the input up to its first "\0\0" is
// the body of map 0,0's group in INI text (its rows "0" to "15", "FX 1" to
// "FX 6", "Water Type", the "Teleport X/Y Map" and "Teleport X/Y Position" of
// its teleporter, "Playlist" or "Queue", "Channel 1" to "Channel 4", "Text",
// the gradients and the background), and what follows it the keys held in
// each of 120 ticks (fuzz_play.h). Each input is a new visit of one gameplay
// harness whose Level Ini holds the fixture world's groups and this one; the
// first two ticks load the save and build the map. Besides not crashing or
// hanging, the builder's flags must be off once the map is built.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_files.h"
#include "fuzz_play.h"
#include "runtime/ini.h"
#include "support/level_stage.h"

namespace {

constexpr int kTicks = 120;
constexpr int kGameplayFrame = 4;
const std::string kMapGroup = "0,0";

LevelStage* stage = nullptr;
IniData* world_levels = nullptr;  // the fixture world's Level Ini

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_files::silence_stdout();
    LevelStage::load_placeholder_pictures(fuzz_files::scratch_dir());
    stage = new LevelStage();
    world_levels = new IniData(stage->game.ini(type::LevelIni).data);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz_play::Parts input = fuzz_play::carve(data, size, 1);
    // A new visit on the world's own levels (the last input's group and any
    // group it added are gone), then this group as the level file gives it.
    stage->game.start();
    INI& level = stage->game.ini(type::LevelIni);
    level.data = *world_levels;
    level.data.erase(kMapGroup);
    level.load_string("[" + kMapGroup + "]\n" + std::string(input.parts[0]), true);
    stage->set_map(0, 0);

    stage->run_ticks(2);
    if (stage->game.current_frame_index() == kGameplayFrame) {
        fuzz_play::check(stage->builder_flags_off());
    }
    fuzz_play::play(stage->game, input.rest, kTicks);
    return 0;
}

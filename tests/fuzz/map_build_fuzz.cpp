// Fuzzes the level builder through the gameplay harness: the input's lines
// are the 16 rows of map 0,0 (any bytes, 0x00 included), then its "Gradient
// Top", "Gradient Bottom", "Background", "Background Offset" and "Text". The
// map is built after a map change's teardown, torn down and built again, and
// after a tick of play on it torn down once more for the next input. Besides
// not crashing or hanging (under the address and undefined-behaviour
// sanitizers, so no paste reads or writes outside the picture or the obstacle
// mask), every build must leave the builder's flags off, rebuild the same
// pastes, and every map change must empty the paste queues of layers 4 and 5.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "support/level_stage.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

const char* const kKeys[] = {"Gradient Top", "Gradient Bottom", "Background", "Background Offset",
                             "Text"};
constexpr int kRows = 16;
constexpr int kGameplayFrame = 4;
constexpr int kMostTicks = 4;

// One visit for the whole run: every input is a new map of it.
LevelStage* stage = nullptr;

// Ticks until the flag is as asked; false when it is not within a few ticks.
bool tick_until(int group, bool on) {
    for (int tick = 0; tick < kMostTicks; ++tick) {
        if (stage->frame.groups.is_on(group) == on) {
            return true;
        }
        stage->tick();
    }
    return stage->frame.groups.is_on(group) == on;
}

// A map change to map 0,0, as a screen-edge crossing makes it: in play, once
// the last build is shown; then the teardown tick, after which the next tick
// builds the map from what the Level Ini holds then. False when play does not
// run within a few ticks. Played, the tick that starts play runs the play and
// main blocks on the map (the Alchemist may swim, die or take a teleporter);
// unplayed, the main group sits it out, as in a death sequence, so that only
// the level's start and the blocks of every tick run. The main group sits the
// teardown tick out either way: play is stopped then, and of the rest only
// the map change serves the next build.
bool tear_down_map_0_0(bool played) {
    const bool main_on = stage->frame.groups.is_on(group_main);
    stage->frame.groups.set(group_main, played && main_on);
    const bool running = tick_until(group_play_running, true);
    if (running) {
        stage->cross_to(0, 0);
        stage->frame.groups.set(group_main, false);
        stage->tick();
    }
    stage->frame.groups.set(group_main, main_on);
    if (!running) {
        return false;
    }
    check(stage->pastes(LevelStage::kObstacleLayer).empty());
    check(stage->pastes(LevelStage::kTileLayer).empty());
    return true;
}

// The build after a teardown. It waits a tick when the alchemist was swimming
// (his swim exit runs first): it is done once the level set-up's flag is off.
void build_torn_down_map() {
    check(tick_until(group_level_setup, false));
    check(stage->builder_flags_off());
}

// A map with dangers can kill the Alchemist, and a few ticks later the death
// hands over to "Jump To Gameplay": a fresh visit is due, as the game starts
// one, before the death is under way.
bool needs_fresh_visit() {
    return stage->game.current_frame_index() != kGameplayFrame ||
           stage->frame.groups.is_on(group_death);
}

// A fresh visit, with map 0,0 torn down after its first ticks. It starts on
// an empty map 0,0: on the rows of the map that killed him the Alchemist could
// die again at once. Whether the teardown was done.
bool start_fresh_visit() {
    stage->write_map(0, 0, std::vector<std::string>(kRows));
    stage->restart_visit();
    stage->run_ticks(2);
    return tear_down_map_0_0(false);
}

// Whether the last input left map 0,0 torn down, its build due at the next tick.
bool torn_down = false;
// Inputs in a row that found play stopped and could not start it.
int stopped_inputs = 0;
constexpr int kMostStoppedInputs = 8;

}  // namespace

// Every input builds and tears down a few hundred objects, strings and
// containers; the address sanitizer's allocator would hand the freed pages
// back to the system every few seconds and fault them in again at the next
// build, which cost this target about a quarter of its run. Keeping them
// changes nothing the sanitizer checks (an environment ASAN_OPTIONS still
// overrides it).
// Freed blocks wait in a quarantine of 32 MiB instead of 256 before they are
// handed out again. The heaviest inputs free about 5.6 MiB each, so a block
// freed anywhere in an input stays poisoned through that input and the next
// few, and a use after its free is still reported. A quarantine of 256 MiB
// made every allocation take memory not touched for dozens of inputs (a page
// fault and a cold fill each time) and grew the process to about 800 MiB,
// beside 14 other targets in the test run.
// The allocator's fill of new memory stays, though it costs the target a few
// percent: a bool or an enum read before it is written then holds a byte the
// undefined-behaviour sanitizer reports, where memory left zero would pass
// unseen. So do the allocation and free stacks at their full depth, which
// only the reports read.
extern "C" const char* __asan_default_options() {
    return "allocator_release_to_os_interval_ms=-1:quarantine_size_mb=32";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_files::silence_stdout();
    LevelStage::load_placeholder_pictures(fuzz_files::scratch_dir());
    stage = new LevelStage();
    stage->run_ticks(2);
    torn_down = tear_down_map_0_0(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += static_cast<char>(bytes[i]);
        }
    }
    lines.resize(kRows + std::size(kKeys));

    stage->level_keys.clear();
    for (std::size_t k = 0; k < std::size(kKeys); ++k) {
        stage->level_keys.emplace_back(kKeys[k], lines[kRows + k]);
    }
    if (needs_fresh_visit() || stopped_inputs >= kMostStoppedInputs) {
        torn_down = start_fresh_visit();
        stopped_inputs = 0;
    }
    stage->write_map(0, 0, std::vector<std::string>(lines.begin(), lines.begin() + kRows));
    // After a fresh visit, or when the last input's map is still up, the map
    // is torn down without playing it.
    if (!torn_down) {
        torn_down = tear_down_map_0_0(false);
        if (!torn_down) {
            ++stopped_inputs;
            return 0;
        }
    }
    stopped_inputs = 0;
    torn_down = false;
    build_torn_down_map();
    const std::vector<Paste> obstacles = stage->pastes(LevelStage::kObstacleLayer);
    const std::vector<Paste> tiles = stage->pastes(LevelStage::kTileLayer);
    // Each of the 400 cells pastes at most three of each: a ground cell its
    // obstacle, and a slope ("/" or "\\") two pieces or a "." between two
    // "H" both caps on top of it.
    check(obstacles.size() <= 3 * 400 && tiles.size() <= 3 * 400);
    // Replays the pastes into the picture and the mask, and reads the mask.
    for (unsigned layer : {LevelStage::kObstacleLayer, LevelStage::kTileLayer}) {
        if (LayerBackground* background = stage->frame.get_layer(layer)->background.get()) {
            background->flush();
        }
    }
    stage->alchemist().overlaps_background();

    if (!tear_down_map_0_0(false)) {
        return 0;
    }
    build_torn_down_map();
    check(stage->pastes(LevelStage::kObstacleLayer) == obstacles);
    check(stage->pastes(LevelStage::kTileLayer) == tiles);
    // Each input ends as it began, with its map torn down: the objects its
    // builds made are freed before it returns, so that an input rarely holds
    // more memory at its end than at its start, which makes libFuzzer run it
    // again for the leak check. Play runs a tick on the map first. A map
    // whose teleporter leads onto a teleporter rebuilds itself at every
    // contact, for good (the world checker reports such a map), and the
    // Alchemist may stand on one: play never runs long enough to cross, and
    // the map goes without play. After a death the map goes with the visit.
    torn_down = tear_down_map_0_0(true) ||
                (!stage->frame.groups.is_on(group_death) && tear_down_map_0_0(false));
    if (needs_fresh_visit()) {
        torn_down = start_fresh_visit();
    }
    stage->level_keys.clear();
    return 0;
}

// The level builder headless on the fake window, with the test world of
// tests/fixtures loaded as the game start loads a world and the pictures
// already decoded: the set-up tick that builds a map (a demo-like map, and the
// stress maps: all ground, a checkerboard, ".H.H" rows, every character), the map-change tick
// that tears down 2,000 level objects, and the longest of the three ticks of a
// map change (T, T + 1, T + 2). Targets: a demo map under 4 ms, a stress map
// under 12 ms, the teardown under 2 ms, no tick over 16.7 ms. The first draw
// after a build needs GL and is not measured here.
//
// Reported counters (medians over the iterations): build_ms, teardown_ms,
// longest_tick_ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "core/fake_window.h"
#include "core/values.h"
#include "frames/world_loader.h"
#include "gameplay/frame5.h"
#include "gameplay/frames_table.h"
#include "graphics/image.h"
#include "objects/object_registry.h"
#include "runtime/game_manager.h"
#include "runtime/ini.h"

namespace {

constexpr int kGameplayFrame = 4;
constexpr int kTeardownObjects = 2000;
const std::string kWorld = std::string(SALT_SOURCE_DIR) + "/tests/fixtures/gameplay_world";
const std::string kArchive = std::string(SALT_GAME_DIR) + "/World/Sprites.dat";

using Rows = std::vector<std::string>;

// Ground below, air with ledges above, "%" edges, decorations and holes.
Rows demo_map() {
    Rows rows(16, "-" + std::string(25, '-'));
    for (int r = 11; r < 16; ++r) {
        rows[static_cast<std::size_t>(r)] = "-" + std::string(25, '#');
    }
    rows[10] = "--M--m--B----b--R--r---M--";
    rows[11] = "-%%%%#####---#####%%%%%###";
    rows[6] = "------%%%%%-------%%%%----";
    rows[13] = "-##M##mm###-###bb###RR#r##";
    return rows;
}
Rows filled(char c) {
    return Rows(16, "-" + std::string(25, c));
}
Rows checkerboard() {
    Rows rows;
    for (int r = 0; r < 16; ++r) {
        std::string row = "-";
        for (int c = 0; c < 25; ++c) {
            row += (r + c) % 2 == 0 ? '#' : '-';
        }
        rows.push_back(row);
    }
    return rows;
}
Rows h_rows() {
    Rows rows;
    for (int r = 0; r < 16; ++r) {
        std::string row = "-";
        for (int c = 0; c < 25; ++c) {
            row += c % 2 == 0 ? '.' : 'H';
        }
        rows.push_back(row);
    }
    return rows;
}

// Every map character of the demo world, with the effect items and the water
// type its digits and surface read, over a ground floor.
Rows every_character() {
    Rows rows(16, "-" + std::string(25, '-'));
    for (int r = 13; r < 16; ++r) {
        rows[static_cast<std::size_t>(r)] = "-" + std::string(25, '#');
    }
    rows[1] = "-#%MmBbRr(AC+:cFOTo-------";
    rows[3] = "-aN\xD6UnlEJkDf\xDAL\xB5Z--------";
    rows[5] = "-PpGg\xA7WwYyjIi\xCF\xEF*!\xF6Xx----";
    rows[7] = "-Ss~<>H.h\xA4\xA9\xF8[]H.------";
    rows[9] = "-123456/\\V^v,$_t--------";
    rows[12] = "-#/---\\#-V-^-v-,-$-_-t-.H.";
    return rows;
}

// One manager for the whole run, with the world loaded and a visit started
// (pictures preloaded). Its lines stay out of the report.
GameManager& game() {
    static GameManager* manager = [] {
        std::cout.setstate(std::ios::failbit);
        if (std::ifstream(kArchive)) {
            set_sprite_archive(kArchive);
        }
        auto* made = new GameManager(std::make_unique<FakeWindow>(), make_game_frames);
        global_manager = made;
        load_world_data(kWorld);
        made->strings->set(global_string::kWorldFolder, kWorld);
        made->set_frame(kGameplayFrame);
        made->update_frame();
        made->update_frame();
        std::cout.clear();
        return made;
    }();
    return *manager;
}

Frame5& gameplay() {
    return static_cast<Frame5&>(*game().frame);
}

void write_map(const Rows& rows) {
    auto& level = static_cast<INI&>(*gameplay().get_instance(type::LevelIni));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        level.set_group_string("0,0", std::to_string(r), rows[r]);
    }
}

void write_effect_items() {
    auto& level = static_cast<INI&>(*gameplay().get_instance(type::LevelIni));
    level.set_group_string("0,0", "Water Type", "1");
    for (char d = '1'; d <= '6'; ++d) {
        level.set_group_string("0,0", std::string("FX ") + d, "3|1.5|255|100|+|0|200|60|30");
    }
}

// A screen-edge crossing back onto map 0,0, as the movement loops raise it.
void cross() {
    Frame5& frame = gameplay();
    frame.global_values->set(global_value::kMapX, 0);
    frame.global_values->set(global_value::kMapY, 0);
    frame.groups.set(group_map_change, true);
    frame.groups.set(group_play_running, false);
}

double timed_tick() {
    const double start = now_ms();
    game().update_frame();
    return now_ms() - start;
}

const Rows& map_of(int which) {
    static const Rows maps[] = {demo_map(), filled('#'), checkerboard(), h_rows(),
                                every_character()};
    return maps[which];
}

void BM_BuildMap(benchmark::State& state) {
    game();
    std::cout.setstate(std::ios::failbit);
    write_map(map_of(static_cast<int>(state.range(0))));
    write_effect_items();
    std::vector<double> builds;
    std::vector<double> longest;
    for (auto _ : state) {
        cross();
        const double teardown = timed_tick();  // T
        const double build = timed_tick();     // T + 1
        const double ready = timed_tick();     // T + 2
        builds.push_back(build);
        longest.push_back(std::max({teardown, build, ready}));
    }
    std::cout.clear();
    state.counters["build_ms"] = median(builds);
    state.counters["longest_tick_ms"] = median(longest);
}
BENCHMARK(BM_BuildMap)
    ->ArgName("map")
    ->Arg(0)  // demo
    ->Arg(1)  // all ground
    ->Arg(2)  // checkerboard
    ->Arg(3)  // ".H.H" rows
    ->Arg(4)  // every character of the demo world
    ->Iterations(200);

void BM_TearDownLevelObjects(benchmark::State& state) {
    game();
    std::cout.setstate(std::ios::failbit);
    write_map(filled('#'));
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kTeardownObjects; ++i) {
            place_object(gameplay(), type::StaticDecorationAnimation, i % 800, i % 512, 5);
        }
        cross();
        state.ResumeTiming();
        times.push_back(timed_tick());
        state.PauseTiming();
        game().update_frame();
        game().update_frame();
        state.ResumeTiming();
    }
    std::cout.clear();
    state.counters["teardown_ms"] = median(times);
}
BENCHMARK(BM_TearDownLevelObjects)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();

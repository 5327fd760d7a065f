// The "Gameplay" frame headless on the fake window, with the test world of
// tests/fixtures loaded as the game start loads a world: the cost of one tick
// of an idle visit (the map not built yet) and of entering the frame (its
// pictures already decoded by an earlier visit: ten layers, the start-up
// objects and the border lines). Targets: a tick under 0.2 ms, entering the
// frame under 10 ms.
//
// Reported counters: tick_ms and enter_ms, the medians over the iterations.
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
#include "gameplay/frames_table.h"
#include "graphics/image.h"
#include "runtime/frame.h"
#include "runtime/game_manager.h"

namespace {

constexpr int kGameplayFrame = 4;
const std::string kWorld = std::string(SALT_SOURCE_DIR) + "/tests/fixtures/gameplay_world";
const std::string kArchive = std::string(SALT_GAME_DIR) + "/World/Sprites.dat";

// One manager for the whole run, with the world loaded and one visit made so
// the preload is warm. Its lines stay out of the report.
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
        std::cout.clear();
        return made;
    }();
    return *manager;
}

void BM_IdleGameplayTick(benchmark::State& state) {
    GameManager& manager = game();
    std::cout.setstate(std::ios::failbit);
    manager.set_frame(kGameplayFrame);
    manager.update_frame();  // the first tick and the level set-up
    manager.update_frame();  // play starts, the power check
    std::vector<double> times;
    for (auto _ : state) {
        const double start = now_ms();
        manager.update_frame();
        times.push_back(now_ms() - start);
    }
    std::cout.clear();
    state.counters["tick_ms"] = median(times);
}
BENCHMARK(BM_IdleGameplayTick)->Iterations(2000);

void BM_EnterGameplay(benchmark::State& state) {
    GameManager& manager = game();
    std::cout.setstate(std::ios::failbit);
    std::vector<double> times;
    for (auto _ : state) {
        const double start = now_ms();
        manager.set_frame(kGameplayFrame);  // ends the last visit, starts a new one
        times.push_back(now_ms() - start);
    }
    std::cout.clear();
    state.counters["enter_ms"] = median(times);
}
BENCHMARK(BM_EnterGameplay)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();

// The Alchemist's physics and probes of one tick: the ground-and-air events,
// the pixel moves with their obstacle tests, the contact probes and the
// restore step, on the "Gameplay" frame of the test world with a floor pasted
// into the obstacle mask. Speeds of 1 to 16 pixels a tick, walking on the
// flat floor, walking up a "/" slope (every pixel tries a step up) and
// falling. Target: under 50 us a tick at the 99th percentile, reported as the
// p99_us counter beside the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "core/expression.h"
#include "core/fake_window.h"
#include "core/values.h"
#include "frames/world_loader.h"
#include "gameplay/alchemist.h"
#include "gameplay/events.h"
#include "gameplay/frame5.h"
#include "gameplay/frames_table.h"
#include "gameplay_bench_game.h"
#include "graphics/image.h"
#include "graphics/image_table.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/game_manager.h"
#include "runtime/ini.h"
#include "runtime/layer.h"
#include "runtime/layer_background.h"

namespace {

using namespace alchemist_value;

constexpr int kFloorTop = 384;
constexpr int kStartX = 176;
constexpr int kStartY = 368;
constexpr int kPlay[] = {group_main, group_play_running};

enum Scenario { kWalk, kSlope, kFall };

// One game on the fake window, started and run to its first tick of play.
class Game : private GameplayBenchGame {
public:
    explicit Game(Scenario scenario) : GameplayBenchGame("alchemist_world") {
        manager_->update_frame();
        Layer& layer = *frame_->layers[4];
        layer.ensure_background();
        ZeroedBytes& mask = layer.background->mask;
        const int margin = LayerBackground::kMaskMargin;
        for (int x = -margin; x < 800 + margin; ++x) {
            int top = kFloorTop;
            if (scenario == kSlope && x >= kStartX + 8) {
                top = std::max(0, kFloorTop - (x - kStartX - 8));
            }
            for (int y = top; y < 512 + margin; ++y) {
                mask[static_cast<std::size_t>(y + margin) * LayerBackground::kMaskWidth +
                     static_cast<std::size_t>(x + margin)] = 255;
            }
        }
        manager_->update_frame();  // play starts; the power check fills the abilities
        alchemist_ = static_cast<Active*>(frame_->find_instance(type::TheAlchemist));
        // Limits high enough for 16 pixels a tick.
        INI& abilities = static_cast<INI&>(*frame_->find_instance(type::ModifiedAbilities));
        for (const char* limit : {"X Ground Limit", "X Air Limit", "Y Fall Limit"}) {
            abilities.set_group_string("General", limit, "4096");
        }
        // Step smoke is an effect object, not physics; it would pile up here
        // since no tick ends to let the puffs go.
        abilities.set_group_string("General", "Run Effect X Threshold", "1e9");
    }
    // The physics, swimming, movement and restore blocks of one tick.
    void tick() {
        frame_->groups.run_in(kPlay, [&] {
            frame_->block_physics();
            frame_->block_swimming();
            frame_->block_movement();
            frame_->block_death_check();
        });
    }

    Active& alchemist() { return *alchemist_; }

private:
    Active* alchemist_ = nullptr;
};

void BM_AlchemistTick(benchmark::State& state, Scenario scenario) {
    Game game(scenario);
    Active& alchemist = game.alchemist();
    ObjectValues& v = *alchemist.alterables;
    const double speed = static_cast<double>(state.range(0)) * 256;
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        // Each tick starts from the same place so the move stays on screen.
        alchemist.set_position(kStartX, scenario == kFall ? 100 : kStartY);
        v.set(kXSpeed, scenario == kFall ? 0 : speed);
        v.set(kYSpeed, scenario == kFall ? speed : 0);
        v.set(kXToMove, 0);
        v.set(kYToMove, 0);
        v.set(kFloor, scenario == kFall ? 0 : 1);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        game.tick();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["median_us"] = micros[micros.size() / 2];
    }
}

}  // namespace

// A fixed count of ticks per case: 20,000 samples give a steady median and
// 99th percentile in one pass, where the default time-based run set up the
// game for several trial passes and took two seconds a case (pausing the
// clock for each tick's reset costs more than the tick).
constexpr int kTicks = 20000;
BENCHMARK_CAPTURE(BM_AlchemistTick, walk, kWalk)
    ->RangeMultiplier(2)
    ->Range(1, 16)
    ->Iterations(kTicks);
BENCHMARK_CAPTURE(BM_AlchemistTick, slope, kSlope)
    ->RangeMultiplier(2)
    ->Range(1, 16)
    ->Iterations(kTicks);
BENCHMARK_CAPTURE(BM_AlchemistTick, fall, kFall)
    ->RangeMultiplier(2)
    ->Range(1, 16)
    ->Iterations(kTicks);

BENCHMARK_MAIN();

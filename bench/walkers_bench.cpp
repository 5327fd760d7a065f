// Walkers headless on the fake window, with the empty maps of
// tests/fixtures/alchemist_world, the game's pictures and a floor pasted into
// the obstacle mask: 20 walkers in reach of the Alchemist, attracted, running
// (put back where they started before every measured tick, so they never
// reach him). Target: the walker block under 0.1 ms a tick. Also reported:
// the whole tick with those walkers, and as the reference the whole tick of
// the same visit without walkers.
//
// Reported counters (medians over the iterations): walker_block_ms, tick_ms;
// reference_tick_ms for the run without walkers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "gameplay/frame5.h"
#include "gameplay_bench_game.h"
#include "objects/creature_types.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/game_manager.h"
#include "runtime/ini.h"
#include "runtime/layer.h"
#include "runtime/layer_background.h"

namespace {

constexpr int kWalkers = 20;
constexpr unsigned kLayer = 4;
constexpr int kAlchemistX = 700, kAlchemistY = 368, kFloorTop = 384;

// A visit in its first tick of play, the Alchemist standing on a floor with
// "Attract Hedgehog" on.
struct Visit : GameplayBenchGame {
    Visit() : GameplayBenchGame("alchemist_world") {
        start_visit();
        manager = manager_.get();
        frame = frame_;

        Layer& layer = *frame->layers[kLayer];
        layer.ensure_background();
        LayerBackground& background = *layer.background;
        background.flush();
        const int margin = LayerBackground::kMaskMargin;
        for (int y = kFloorTop; y < 512 + margin; ++y) {
            for (int x = -margin; x < 800 + margin; ++x) {
                background.mask[static_cast<std::size_t>(y + margin) * LayerBackground::kMaskWidth +
                                static_cast<std::size_t>(x + margin)] = 255;
            }
        }
        frame->get_instance(type::TheAlchemist)->set_position(kAlchemistX, kAlchemistY);
        static_cast<INI&>(*frame->get_instance(type::ModifiedAbilities))
            .set_group_string("General", "Attract Hedgehog", "1");
    }

    void add_walkers() {
        for (int i = 0; i < kWalkers; ++i) {
            const int x = 320 + 15 * i;
            auto* walker = static_cast<Active*>(place_object(*frame, type::Walker, x, 360, kLayer));
            walker->set_animation(12);
            walker->alterables->set(kDeadlyValue, 0);
            walkers.push_back(walker);
            starts.push_back(x);
        }
    }

    void put_walkers_back() {
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            walkers[i]->set_x(starts[i]);
        }
    }

    // The puffs of smoke are left to the scenery rules in the game; here they
    // are removed so that they do not pile up over the run.
    void clear_smoke() {
        for (FrameObject* smoke : frame->get_instances(type::StepSmoke)) {
            smoke->destroy();
        }
    }

    GameManager* manager = nullptr;
    Frame5* frame = nullptr;
    std::vector<Active*> walkers;
    std::vector<int> starts;
};

void BM_TwentyRunningWalkers(benchmark::State& state) {
    Visit visit;
    visit.add_walkers();
    std::vector<double> block_times, tick_times;
    for (auto _ : state) {
        visit.put_walkers_back();
        double start = now_ms();
        visit.frame->block_walkers();
        block_times.push_back(now_ms() - start);

        visit.put_walkers_back();
        visit.clear_smoke();
        start = now_ms();
        visit.manager->update_frame();
        tick_times.push_back(now_ms() - start);
    }
    state.counters["walker_block_ms"] = median(block_times);
    state.counters["tick_ms"] = median(tick_times);
    state.counters["walkers_moving"] = static_cast<double>(
        std::count_if(visit.walkers.begin(), visit.walkers.end(),
                      [](const Active* w) { return w->alterables->get(walker::kStep) != 0; }));
}
BENCHMARK(BM_TwentyRunningWalkers)->Iterations(2000);

void BM_ReferenceTickWithoutWalkers(benchmark::State& state) {
    Visit visit;
    std::vector<double> times;
    for (auto _ : state) {
        const double start = now_ms();
        visit.manager->update_frame();
        times.push_back(now_ms() - start);
    }
    state.counters["reference_tick_ms"] = median(times);
}
BENCHMARK(BM_ReferenceTickWithoutWalkers)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();

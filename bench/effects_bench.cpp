// The water, exploder and light effects of one tick: the splash block, the
// exploder-and-bullet block and the interaction lights, on the "Gameplay"
// frame of the test world. A busy map: 40 exploders (half of them within
// reach of the Alchemist with their ability off, so a pick runs every tick and
// none wakes), 80 bullets hovering in open air (every bullet event runs on all
// of them and none leaves), 20 containers with their lights, one water surface
// and ten waves. Targets: under 150 us a tick; with 400 exploders under 1 ms.
// Reported as the median_us counter beside the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/expression.h"
#include "core/fake_window.h"
#include "core/values.h"
#include "frames/world_loader.h"
#include "gameplay/events.h"
#include "gameplay/frame5.h"
#include "gameplay/frames_table.h"
#include "gameplay_bench_game.h"
#include "graphics/image.h"
#include "graphics/image_table.h"
#include "objects/creature_types.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/game_manager.h"

namespace {

constexpr int kPlay[] = {group_main, group_play_running};
constexpr int kMain[] = {group_main};
constexpr unsigned kLayer = 4;
constexpr int kAlchemistX = 176;  // where the test world's save puts it
constexpr int kAlchemistY = 368;

class Game : private GameplayBenchGame {
public:
    explicit Game(int exploders) : GameplayBenchGame("alchemist_world") {
        // The containers, before the level set-up makes their lights.
        for (int i = 0; i < 20; ++i) {
            FrameObject* chest = place(type::ItemContainer, 40 * i, 100 + i % 3 * 150);
            chest->alterable_strings->set(item_container::kName, "Chest " + std::to_string(i));
        }
        manager_->update_frame();  // the level set-up
        manager_->update_frame();  // play starts

        place(type::WaterSurface, 0, 450);
        for (int i = 0; i < 10; ++i) {
            place(type::WaterWave, 80 * i, 450);
        }
        for (int i = 0; i < exploders; ++i) {
            // Alternately within reach and far off, spread over the screen.
            const bool near = i % 2 == 0;
            auto* exploder = static_cast<Active*>(
                place(type::Exploder, near ? kAlchemistX + 100 + i % 40 : 600 + i % 200,
                      near ? kAlchemistY - i % 50 : 40 + i % 300));
            exploder->set_animation(exploder::kBursting);
            exploder->force_frame(0);
        }
        for (int i = 0; i < 80; ++i) {
            FrameObject* bullet = place(type::Bullet, 300 + i * 5, 60);
            static_cast<Active*>(bullet)->set_animation(12);
        }
    }
    void tick() {
        frame_->groups.run_in(kPlay, [&] {
            frame_->block_splashes();
            frame_->block_exploders();
        });
        frame_->groups.run_in(kMain, [&] { frame_->block_player_interaction_light(); });
    }

private:
    FrameObject* place(int id, int x, int y) { return place_object(*frame_, id, x, y, kLayer); }
};

void BM_EffectsTick(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.tick();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
    }
}

}  // namespace

BENCHMARK(BM_EffectsTick)->Arg(40)->Arg(400);

BENCHMARK_MAIN();

// The level-object block of one tick on a busy map: 150 to 450 swaying
// plants, 60 bubbles among 4 streams under a water surface, 50 waves, 40
// puffs of step smoke, 20 fireflies, 12 glows and fogs, 10 glimmers, the
// distortion, 6 map effects, 8 birds and 8 people, on the "Gameplay" frame of
// the test world with the game's pictures. Target: a median under 250 us and
// a 99th percentile under 800 us, reported as the median_us and p99_us
// counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "core/expression.h"
#include "core/fake_window.h"
#include "core/values.h"
#include "frames/world_loader.h"
#include "gameplay/events.h"
#include "gameplay/frame5.h"
#include "gameplay/frames_table.h"
#include "gameplay/rules/level_objects.h"
#include "gameplay_bench_game.h"
#include "graphics/image_table.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/game_manager.h"

namespace {

constexpr int kMain[] = {group_main};
constexpr unsigned kLayer = 4;
constexpr int kSurfaceY = 200;

// One game on the fake window, started and run to its first tick of play,
// with the busy map's objects placed as the builder and the play rules would.
class BusyMap : private GameplayBenchGame {
public:
    explicit BusyMap(int plants) : GameplayBenchGame("gameplay_world") {
        manager_->update_frame();
        manager_->update_frame();
        populate(plants);
    }
    // Keeps the short-lived sprites alive from one measured tick to the next:
    // no tick ends here, so nothing destroyed would ever leave the lists.
    void renew(int iteration) {
        for (Active* wave : waves_) {
            wave->alterables->set(water_wave::kAge, iteration % 30);
        }
        for (Active* puff : smoke_) {
            puff->alterables->set(step_smoke::kAge, iteration % 30);
        }
        for (std::size_t i = 0; i < bubbles_.size(); ++i) {
            bubbles_[i]->set_position(static_cast<int>(i * 13 % 800), kSurfaceY + 40);
        }
    }

    void block() {
        frame_->groups.run_in(kMain, [&] { frame_->block_level_objects(); });
    }

private:
    Active& make(int id, int x, int y) {
        return static_cast<Active&>(*place_object(*frame_, id, x, y, kLayer));
    }

    void populate(int plants) {
        for (int i = 0; i < plants; ++i) {
            Active& plant = make(type::SineRotator, i * 7 % 800, 300 + i % 200);
            plant.set_animation(12 + i % 9);
            plant.alterables->set(sine_rotator::kPeriod, 300 + random_int(100));
            plant.alterables->set(sine_rotator::kPhase, random_int(300));
            plant.alterables->set(sine_rotator::kAmplitude, 5);
        }
        const int effect_types[] = {type::Glow1, type::Glow2, type::Glow3,
                                    type::Glow4, type::Fog5,  type::Fog6};
        for (int i = 0; i < 12; ++i) {
            Active& glow = make(effect_types[i % 6], i * 60, 100);
            glow.alterables->set(glow::kPulseFrom, 100);
            glow.alterables->set(glow::kPulseTo, 200);
            glow.alterables->set(glow::kPeriod, 60 + i);
            glow.alterables->set(fog::kStep, 1);
        }
        for (int i = 0; i < 20; ++i) {
            Active& firefly = make(type::Firefly, 40 * i, 150);
            firefly.alterables->set(firefly::kHomeX, 40 * i);
            firefly.alterables->set(firefly::kHomeY, 150);
        }
        make(type::WaterSurface, 0, kSurfaceY).set_scale(800.0 / 256);
        for (int i = 0; i < 4; ++i) {
            Active& stream = make(type::Stream, 100 + 200 * i, kSurfaceY + 40);
            stream.set_scale(2.5);
            stream.alterables->set(stream::kPush, i % 2 == 0 ? -1 : 1);
        }
        for (int i = 0; i < 60; ++i) {
            bubbles_.push_back(&make(type::WaterBubble, 0, 0));
        }
        for (int i = 0; i < 50; ++i) {
            waves_.push_back(&make(type::WaterWave, 16 * i, kSurfaceY));
        }
        for (int i = 0; i < 10; ++i) {
            make(type::WaterSurfaceGlimmer, 0, kSurfaceY);
        }
        make(type::WaterDistortion, 0, kSurfaceY).set_scale(8.0);
        for (int i = 0; i < 6; ++i) {
            make(type::Effect, 100 * i, 400).alterables->set(effect::kCountdown, i * 10);
        }
        for (int i = 0; i < 40; ++i) {
            Active& puff = make(type::StepSmoke, 20 * i, 380);
            puff.alterables->set(step_smoke::kTurn, 3);
            smoke_.push_back(&puff);
        }
        for (int i = 0; i < 8; ++i) {
            Active& person = make(type::People, 100 * i, 368);
            person.set_animation(12 + i);
            person.alterables->set(people::kTriggerDistance, i % 2 == 0 ? 130 : -130);
        }
        for (int i = 0; i < 8; ++i) {
            Active& bird = make(type::Birdfly, 100 * i + 50, 80);
            bird.set_animation(birdfly::kResting);
            for (unsigned v : {birdfly::kPerchX, birdfly::kExactX}) {
                bird.alterables->set(v, 100 * i + 50);
            }
            for (unsigned v : {birdfly::kPerchY, birdfly::kExactY}) {
                bird.alterables->set(v, 80);
            }
        }
    }

    std::vector<Active*> bubbles_;
    std::vector<Active*> waves_;
    std::vector<Active*> smoke_;
};

void BM_LevelObjects(benchmark::State& state) {
    BusyMap map(static_cast<int>(state.range(0)));
    std::vector<double> micros;
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        map.renew(iteration++);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        map.block();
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

BENCHMARK(BM_LevelObjects)->Arg(150)->Arg(300)->Arg(450);

BENCHMARK_MAIN();

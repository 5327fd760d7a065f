// The reactions of one tick: loop "Transmutate" over 200 reactions of four
// conditions each, in 20 containers, with long item and reaction names. In
// half of the containers every condition holds, so those counters grow each
// tick; in the other half the fourth condition fails, so the counters stay
// deleted. No reaction reaches its time. Target: under 0.1 ms a tick, and no
// heap allocation in a tick once the counters exist.
//
// The "Gameplay" frame runs headless on the fake window with the test world of
// tests/fixtures; the reactions block is called on its own, inside the main
// group as the tick table calls it. Reported counters: tick_us, the median
// over the iterations, and allocations per tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench_timing.h"
#include "core/fake_window.h"
#include "core/values.h"
#include "frames/world_loader.h"
#include "gameplay/frame5.h"
#include "gameplay/frames_table.h"
#include "objects/type_ids.h"
#include "runtime/game_manager.h"
#include "runtime/ini.h"

namespace {

constexpr int kGameplayFrame = 4;
constexpr int kReactions = 200;
constexpr int kConditions = 4;
constexpr int kContainers = 20;
const std::string kWorld = std::string(SALT_SOURCE_DIR) + "/tests/fixtures/gameplay_world";

double now_us() {
    using namespace std::chrono;
    return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

std::string container(int k) {
    return "Copper Cauldron of the Deep Cellar " + std::to_string(k);
}

std::string item(int c) {
    return "Crystallised Ember Salt " + std::to_string(c);
}

// The reactions and a save game in which the even containers hold every
// ingredient and the odd ones all but the last.
void write_world(Frame5& frame) {
    std::string reactions;
    for (int r = 0; r < kReactions; ++r) {
        reactions += "[Slow Distillation Number " + std::to_string(1000 + r) + "]\n";
        reactions += "Container=" + container(r % kContainers) + "\nTime=2000000\n";
        for (int c = 0; c < kConditions; ++c) {
            reactions += "Condition " + std::to_string(c) + "=" + item(c) + "\n";
        }
        reactions += "Action 0=+Gold\n";
    }
    static_cast<INI&>(*frame.get_instance(type::ReactionsIni)).load_string(reactions, false);
    INI& save = static_cast<INI&>(*frame.get_instance(type::SavegameIni));
    for (int k = 0; k < kContainers; ++k) {
        const int stored = k % 2 == 0 ? kConditions : kConditions - 1;
        for (int c = 0; c < stored; ++c) {
            save.set_group_string(container(k), item(c), "Stored");
        }
    }
}

void BM_TransmutateTwoHundredReactions(benchmark::State& state) {
    std::cout.setstate(std::ios::failbit);
    GameManager manager(std::make_unique<FakeWindow>(), make_game_frames);
    global_manager = &manager;
    load_world_data(kWorld);
    manager.strings->set(global_string::kWorldFolder, kWorld);
    manager.set_frame(kGameplayFrame);
    manager.update_frame();  // the first tick and the level set-up
    std::cout.clear();

    auto& frame = static_cast<Frame5&>(*manager.frame);
    write_world(frame);
    static constexpr int kMain[] = {group_main};
    auto tick = [&] { frame.groups.run_in(kMain, [&] { frame.block_transmutation(); }); };
    tick();  // the counters appear
    tick();

    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(state.max_iterations));  // none counted in the loop
    long allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        const double start = now_us();
        tick();
        times.push_back(now_us() - start);
        allocated += allocations.load() - before;
    }
    state.counters["tick_us"] = median(times);
    state.counters["allocations per tick"] =
        static_cast<double>(allocated) / static_cast<double>(times.size());
    global_manager = nullptr;
}
BENCHMARK(BM_TransmutateTwoHundredReactions)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

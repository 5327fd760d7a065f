// A drawn frame of the death curtain with the real window under Xvfb/llvmpipe:
// the "Gameplay" frame on a demo-like map of the test world, 100 ticks after
// the Alchemist's death (all 16 Drop Rows down, the Death Fader half closed),
// drawn into the off-screen target and shown letterboxed. Target: under 4 ms.
// Reference: the same map drawn in the tick before the death, in the same run.
//
// Reported counters (medians over the iterations): curtain_ms, reference_ms.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "core/values.h"
#include "gameplay/frame5.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/game_manager.h"
#include "runtime/ini.h"
#include "windowed_gameplay.h"

namespace {

constexpr int kCurtainCount = 100;

// Ground below, ledges, edges and plants above.
const char* const kRows[] = {
    "--------------------------", "--------------------------", "--------------------------",
    "--------------------------", "--------------------------", "--------------------------",
    "-------%%%%%-------%%%%---", "--------------------------", "--------------------------",
    "--------------------------", "--M--m--B----b--R--r---M--", "-%%%%#####---#####%%%%%###",
    "-#########################", "-##M##mm###-###bb###RR#r##", "-#########################",
    "-#########################",
};

double seconds_of(const std::function<void()>& draw) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DeathCurtainFrame(benchmark::State& state) {
    GameManager* manager =
        open_windowed_gameplay(std::string(SALT_SOURCE_DIR) + "/tests/fixtures/gameplay_world");
    auto& frame = static_cast<Frame5&>(*manager->frame);
    auto& level = static_cast<INI&>(*frame.get_instance(type::LevelIni));
    for (int r = 0; r < 16; ++r) {
        level.set_group_string("0,0", std::to_string(r), kRows[r]);
    }
    manager->update_frame();  // builds the map
    manager->update_frame();  // play
    auto draw = [manager] { manager->present(); };
    std::vector<double> reference;
    for (int i = 0; i < 30; ++i) {
        reference.push_back(seconds_of(draw));
    }

    const FrameObject& self = *frame.get_instance(type::TheAlchemist);
    auto& spike =
        static_cast<Active&>(*place_object(frame, type::Dangers, self.x, self.y, self.layer));
    spike.set_animation(12);
    for (int c = 0; c <= kCurtainCount; ++c) {
        manager->update_frame();
    }
    std::cout.clear();
    const bool dying = frame.groups.is_on(group_death);

    std::vector<double> curtain;
    for (auto _ : state) {
        curtain.push_back(seconds_of(draw));
    }
    state.counters["curtain_ms"] = median(curtain) * 1e3;
    state.counters["reference_ms"] = median(reference) * 1e3;
    state.counters["drop_rows"] = static_cast<double>(frame.get_instances(type::DropRow).size());
    state.counters["dying"] = dying ? 1 : 0;
}
BENCHMARK(BM_DeathCurtainFrame)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

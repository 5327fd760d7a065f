// A whole tick of play on every map of the demo world, with the real window
// under Xvfb/llvmpipe: the update (every block of the tick table) and the draw
// (the off-screen frame shown letterboxed), over 300 ticks per map with the
// alchemist standing where the world's default save or an edge crossing puts
// it. Targets: on the busiest map an update under 1 ms median (goal 0.33 ms),
// a draw under 6 ms (the Pool, 1,0: a median under 4 ms and no tick over
// 14 ms), and no tick (update and draw) over 16.7 ms.
//
// Reported counters per map: update_median_ms, update_max_ms, draw_median_ms,
// tick_max_ms, and of the map change's ticks build_draw_ms, the slowest draw
// (target for the first draw after a build: under 8 ms), and
// build_tick_max_ms, the slowest update and draw (target: no tick over
// 16.7 ms across a map change). The first map's row
// also reports start_draw_ms, the frame's first draw (a black screen before
// the first build, which makes the pictures' textures and warms the
// renderer), and texture_mb, the texture storage of the preloaded pictures.
// Each map also reports the pixels a tick's draw shades (bench/shaded_counters.h).
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_timing.h"
#include "core/values.h"
#include "gameplay/events.h"
#include "gameplay/frame5.h"
#include "graphics/image.h"
#include "graphics/image_table.h"
#include "runtime/game_manager.h"
#include "shaded_counters.h"
#include "windowed_gameplay.h"

namespace {

constexpr int kTicksPerMap = 300;

const std::string kWorld = std::string(SALT_GAME_DIR) + "/Worlds/Demo World";

// The demo world's maps, as "x,y" pairs.
const std::pair<int, int> kMaps[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};

// The frame's first tick, updated and drawn as the main loop does after the
// menu's switch: its draw makes the preloaded pictures' textures and warms
// the renderer (start_draw_ms).
double start_draw_ms = 0;

GameManager* started_game() {
    static GameManager* manager = [] {
        GameManager* made = open_windowed_gameplay(kWorld);
        made->update_frame();
        const double t0 = now_ms();
        made->present();
        glFinish();
        start_draw_ms = now_ms() - t0;
        std::cout.clear();
        return made;
    }();
    return manager;
}

// Texture storage of the frame's preloaded pictures, in MiB (4 bytes a pixel).
double preload_texture_mb() {
    std::size_t bytes = 0;
    for (int index : get_preload_list("Gameplay")) {
        const Image* image = get_table_image(index);
        if (image->texture != 0) {
            bytes += std::size_t{4} * static_cast<std::size_t>(image->width) * image->height;
        }
    }
    return static_cast<double>(bytes) / (1 << 20);
}

void BM_DemoMapTick(benchmark::State& state) {
    GameManager* manager = started_game();
    auto& frame = static_cast<Frame5&>(*manager->frame);
    const auto [x, y] = kMaps[state.range(0)];
    std::cout.setstate(std::ios::failbit);
    manager->values->set(global_value::kMapX, x);
    manager->values->set(global_value::kMapY, y);
    frame.groups.set(group_map_change, true);
    frame.groups.set(group_play_running, false);
    // The map change and the build: the draws of these ticks are the first
    // after the build.
    double build_draw = 0, build_tick = 0;
    for (int settle = 0; settle < 3; ++settle) {
        const double t0 = now_ms();
        manager->update_frame();
        const double t1 = now_ms();
        manager->present();
        glFinish();
        const double t2 = now_ms();
        build_draw = std::max(build_draw, t2 - t1);
        build_tick = std::max(build_tick, t2 - t0);
    }
    std::vector<double> updates, draws, ticks;
    for (auto _ : state) {
        for (int tick = 0; tick < kTicksPerMap; ++tick) {
            const double t0 = now_ms();
            manager->update_frame();
            const double t1 = now_ms();
            manager->present();
            glFinish();
            const double t2 = now_ms();
            updates.push_back(t1 - t0);
            draws.push_back(t2 - t1);
            ticks.push_back(t2 - t0);
        }
    }
    // The pixels shaded, over a few more ticks: counting reads the GL's
    // matrices at every quad, so the timed ticks above run without it.
    report_shaded_pixels(state, 10, [manager] {
        manager->update_frame();
        manager->present();
    });
    std::cout.clear();
    state.SetLabel(std::to_string(x) + "," + std::to_string(y));
    state.counters["update_median_ms"] = median(updates);
    state.counters["update_max_ms"] = *std::max_element(updates.begin(), updates.end());
    state.counters["draw_median_ms"] = median(draws);
    state.counters["tick_max_ms"] = *std::max_element(ticks.begin(), ticks.end());
    state.counters["build_draw_ms"] = build_draw;
    state.counters["build_tick_max_ms"] = build_tick;
    if (state.range(0) == 0) {
        state.counters["start_draw_ms"] = start_draw_ms;
        state.counters["texture_mb"] = preload_texture_mb();
    }
}
BENCHMARK(BM_DemoMapTick)
    ->DenseRange(0, std::size(kMaps) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

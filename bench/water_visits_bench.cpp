// Memory and draw time over repeated visits to a map full of water at
// quality 0, with the real window under Xvfb/llvmpipe: every "~" cell adds a
// screen-wide water distortion, and a frame drawn by keys gives each such
// draw a copy texture of its own, of 1024 x 512, while those copies stay
// within tuning::kLensCopyBytes; the rest share copies. The demo world is
// copied with its pool flooded to 13 water cells (its water row all "~") and
// to 200 (its basin and most of the air above it too); the alchemist walks
// into the pool and out to the workshop 20 times (10 for the larger pool).
// The 13 copies of the smaller pool fit in the bound; of the larger pool's
// 200, 16 do, and the others share copies and are drawn again whole, with
// all they read, at every tick where something under them moves.
//
// Reported counters, for each: draw_median_ms (the median draw of the ticks
// in the pool); copy_mb_in_pool and copy_mb_away (the copy textures the
// frame holds, in MiB, after the first and the last visit: the same in the
// pool; away, none but the shared copies a frame keeps until it ends);
// rss_mb_first, rss_mb_third, rss_mb_fifth, rss_mb_tenth and rss_mb_last (the
// process's resident memory after leaving the pool the first, third, fifth,
// tenth and last time); heap_live_mb_first and
// heap_live_mb_last (the bytes malloc has handed out and not had back, at the
// same times: equal, so nothing piles up from visit to visit); heap_mb_first
// and heap_mb_last (the size of the process's brk heap); and rss_ceiling_mb,
// the resident memory after the last visit plus the pages of the heap that
// nothing has touched yet: the most it can reach while the heap keeps its
// size.
//
// The renderer allocates each copy texture's storage (about 2 MiB) with
// malloc, and malloc takes it from a free stretch of the heap wherever one
// fits, whatever its mmap threshold says. Freed at the end of the visit, the
// stretch goes back to the heap, the next map's own allocations take pieces
// of it, and the next visit's copies land elsewhere: the resident memory
// rises, 2 MiB at a time, as copies land on heap pages nothing had touched.
// The live bytes stay the same and the heap keeps its size, so the rise
// ends below rss_ceiling_mb; over 120 visits of the smaller pool the heap
// grew once, by 18 MiB (somewhere between the 5th and the 70th visit), and
// never again, and the resident memory ended 234 to 245 MiB.
// Handing the freed pages back (malloc_trim) would keep it at the first
// visit's level, but takes 2.5 to 7 ms of the main thread at every map change.
#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "core/values.h"
#include "gameplay/events.h"
#include "gameplay/frame5.h"
#include "graphics/background_copies.h"
#include "run_folder.h"
#include "runtime/frame.h"
#include "runtime/game_manager.h"
#include "windowed_gameplay.h"

namespace {

constexpr int kTicksPerVisit = 10;

// The pool's rows flooded first, in this order: the water row (13 cells with
// the one already there), the basin under it, then the air above it from the
// bottom up.
constexpr int kFloodOrder[] = {9, 10, 11, 12, 13, 8, 7, 6, 5, 4, 3, 2, 1};

// A copy of the demo world whose pool holds `cells` water cells: the empty
// cells of its rows made water, in kFloodOrder, each row from the left.
std::string flooded_world(int cells) {
    namespace fs = std::filesystem;
    const fs::path world = fs::path(make_run_folder("salt-water-bench-")) / "Demo World";
    fs::copy(fs::path(SALT_GAME_DIR) / "Worlds" / "Demo World", world, fs::copy_options::recursive);
    const fs::path pool = world / "Levels" / "Pool.ini";
    std::vector<std::string> lines;
    std::ifstream in(pool, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // The map part of each row's line, by row.
    std::map<int, std::string*> rows;
    for (std::string& line : lines) {
        const std::size_t bar = line.find("=|");
        if (bar != std::string::npos && bar > 0 &&
            std::all_of(line.begin(), line.begin() + static_cast<long>(bar),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            rows[std::stoi(line.substr(0, bar))] = &line;
        }
    }
    long water = 0;
    for (const auto& [row, line] : rows) {
        water += std::count(line->begin(), line->end(), '~');
    }
    for (const int row : kFloodOrder) {
        std::string& line = *rows.at(row);
        for (std::size_t at = line.find("=|") + 2; at < line.size() && water < cells; ++at) {
            if (line[at] == ' ') {
                line[at] = '~';
                ++water;
            }
        }
    }
    if (water != cells) {
        std::cerr << "the pool holds " << water << " water cells, not " << cells << "\n";
        std::abort();
    }
    std::ofstream out(pool, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) {
        out << line << '\n';
    }
    return world.string();
}

// The process's resident memory, in MiB.
double resident_mb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The bytes malloc has handed out and not had back, in MiB.
double heap_live_mb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1 << 20);
}

// The brk heap's size and resident part, in MiB.
struct HeapPages {
    double size_mb = 0, resident_mb = 0;
};

HeapPages heap_pages() {
    HeapPages heap;
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool in_heap = false;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key.find('-') != std::string::npos) {
            in_heap = line.ends_with("[heap]");
            continue;
        }
        double kib = 0;
        if (in_heap && (key == "Size:" || key == "Rss:") && fields >> kib) {
            (key == "Size:" ? heap.size_mb : heap.resident_mb) = kib / 1024;
        }
    }
    return heap;
}

double copy_mb(const GameManager& manager) {
    return static_cast<double>(manager.frame->background_copies().texture_bytes()) / (1 << 20);
}

// Changes to the map and runs a few ticks there, drawn; adds each tick's
// draw time to `draws` when given.
void visit(GameManager& manager, int x, int y, std::vector<double>* draws = nullptr) {
    auto& frame = static_cast<Frame5&>(*manager.frame);
    manager.values->set(global_value::kMapX, x);
    manager.values->set(global_value::kMapY, y);
    frame.groups.set(group_map_change, true);
    frame.groups.set(group_play_running, false);
    for (int tick = 0; tick < kTicksPerVisit; ++tick) {
        manager.update_frame();
        const double start = now_ms();
        manager.present();
        glFinish();
        if (draws != nullptr) {
            draws->push_back(now_ms() - start);
        }
    }
}

// What one visit leaves: measured after leaving the pool.
struct VisitReading {
    double copy_mb_in_pool = 0, copy_mb_away = 0, rss_mb = 0, heap_live_mb = 0;
    HeapPages heap;
};

// The pool flooded to state.range(0) water cells, visited state.range(1) times.
void BM_WaterMapVisits(benchmark::State& state) {
    GameManager* manager = open_windowed_gameplay(flooded_world(static_cast<int>(state.range(0))));
    manager->values->set(global_value::kQuality, 0);
    manager->update_frame();
    manager->present();
    std::vector<VisitReading> visits;
    std::vector<double> draws;
    for (auto _ : state) {
        for (int v = 0; v < state.range(1); ++v) {
            VisitReading reading;
            visit(*manager, 1, 0, &draws);
            reading.copy_mb_in_pool = copy_mb(*manager);
            visit(*manager, 0, 0);
            reading.copy_mb_away = copy_mb(*manager);
            reading.rss_mb = resident_mb();
            reading.heap_live_mb = heap_live_mb();
            reading.heap = heap_pages();
            visits.push_back(reading);
        }
    }
    std::cout.clear();
    const VisitReading& first = visits.front();
    const VisitReading& last = visits.back();
    state.counters["draw_median_ms"] = median(draws);
    state.counters["copy_mb_in_pool_first"] = first.copy_mb_in_pool;
    state.counters["copy_mb_in_pool_last"] = last.copy_mb_in_pool;
    state.counters["copy_mb_away_first"] = first.copy_mb_away;
    state.counters["copy_mb_away_last"] = last.copy_mb_away;
    state.counters["rss_mb_first"] = first.rss_mb;
    state.counters["rss_mb_third"] = visits[2].rss_mb;
    state.counters["rss_mb_fifth"] = visits[4].rss_mb;
    state.counters["rss_mb_tenth"] = visits[9].rss_mb;
    state.counters["rss_mb_last"] = last.rss_mb;
    state.counters["rss_ceiling_mb"] = last.rss_mb + last.heap.size_mb - last.heap.resident_mb;
    state.counters["heap_live_mb_first"] = first.heap_live_mb;
    state.counters["heap_live_mb_last"] = last.heap_live_mb;
    state.counters["heap_mb_first"] = first.heap.size_mb;
    state.counters["heap_mb_last"] = last.heap.size_mb;
}
// Ten visits of the larger pool: each of its draws costs about a second.
BENCHMARK(BM_WaterMapVisits)
    ->Args({13, 20})
    ->Args({200, 10})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

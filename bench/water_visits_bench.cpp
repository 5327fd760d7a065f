// Memory over repeated visits to a map full of water at quality 0, with the
// real window under Xvfb/llvmpipe: every "~" cell adds a screen-wide water
// distortion, and a frame drawn by keys gives each such draw a copy texture
// of its own. The demo world is copied with its pool's water row made all
// "~"; the alchemist walks into the pool and out to the workshop 20 times.
//
// Reported counters: copy_mb_in_pool and copy_mb_away (the copy textures the
// frame holds, in MiB, after the first and the last visit: the same in the
// pool, none away); rss_mb_first, rss_mb_third, rss_mb_fifth, rss_mb_tenth
// and rss_mb_last (the process's resident memory after leaving the pool the
// first, third, fifth, tenth and last time); heap_live_mb_first and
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
// ends below rss_ceiling_mb; over 120 visits the heap grew once, by 18 MiB
// (somewhere between the 5th and the 70th visit), and never again, and the
// resident memory ended 234 to 245 MiB.
// Handing the freed pages back (malloc_trim) would keep it at the first
// visit's level, but takes 2.5 to 7 ms of the main thread at every map change.
#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/values.h"
#include "gameplay/events.h"
#include "gameplay/frame5.h"
#include "graphics/background_copies.h"
#include "run_folder.h"
#include "runtime/frame.h"
#include "runtime/game_manager.h"
#include "windowed_gameplay.h"

namespace {

constexpr int kVisits = 20;
constexpr int kTicksPerVisit = 10;

// The pool's water row, and the same row all water.
const std::string kWaterRow = "9=|####\\      ~      /######";
const std::string kFloodedRow = "9=|####\\~~~~~~~~~~~~~/######";

// A copy of the demo world whose pool's water row is all water.
std::string flooded_world() {
    namespace fs = std::filesystem;
    const fs::path world = fs::path(make_run_folder("salt-water-bench-")) / "Demo World";
    fs::copy(fs::path(SALT_GAME_DIR) / "Worlds" / "Demo World", world, fs::copy_options::recursive);
    const fs::path pool = world / "Levels" / "Pool.ini";
    std::stringstream text;
    text << std::ifstream(pool, std::ios::binary).rdbuf();
    std::string rows = text.str();
    const std::size_t at = rows.find(kWaterRow);
    if (at == std::string::npos) {
        std::cerr << "the pool has no water row to flood\n";
        std::abort();
    }
    rows.replace(at, kWaterRow.size(), kFloodedRow);
    std::ofstream(pool, std::ios::binary | std::ios::trunc) << rows;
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

// Changes to the map and runs a few ticks there, drawn.
void visit(GameManager& manager, int x, int y) {
    auto& frame = static_cast<Frame5&>(*manager.frame);
    manager.values->set(global_value::kMapX, x);
    manager.values->set(global_value::kMapY, y);
    frame.groups.set(group_map_change, true);
    frame.groups.set(group_play_running, false);
    for (int tick = 0; tick < kTicksPerVisit; ++tick) {
        manager.update_frame();
        manager.present();
    }
    glFinish();
}

// What one visit leaves: measured after leaving the pool.
struct VisitReading {
    double copy_mb_in_pool = 0, copy_mb_away = 0, rss_mb = 0, heap_live_mb = 0;
    HeapPages heap;
};

void BM_WaterMapVisits(benchmark::State& state) {
    GameManager* manager = open_windowed_gameplay(flooded_world());
    manager->values->set(global_value::kQuality, 0);
    manager->update_frame();
    manager->present();
    std::vector<VisitReading> visits;
    for (auto _ : state) {
        for (int v = 0; v < kVisits; ++v) {
            VisitReading reading;
            visit(*manager, 1, 0);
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
BENCHMARK(BM_WaterMapVisits)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The game start of the main menu for a world of 100 maps: "World.ini", the
// 100 level files merged into the level data in item-name order, and the six
// data files, as the menu loads them in the tick of the choice. Target: under
// 30 ms for that tick's loads. The world is written to a temporary folder
// first; its maps are full 26-byte rows with the usual keys.
//
// Reported counter: start_ms, the median over the iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "frames/world_data.h"
#include "frames/world_loader.h"
#include "objects/type_ids.h"
#include "runtime/ini.h"

namespace {

constexpr int kMaps = 100;

std::string make_world() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "salt_world_start_bench";
    fs::remove_all(folder);
    fs::create_directories(folder / "Levels");
    fs::create_directories(folder / "Settings");
    std::ofstream world(folder / "World.ini");
    world << "[World]\nTitle=Bench\nAuthor=Salt\n[Level Data]\n";
    for (int m = 0; m < kMaps; ++m) {
        world << m << "=Levels/Map " << m << ".ini\n";
        std::ofstream level(folder / "Levels" / ("Map " + std::to_string(m) + ".ini"));
        level << "[" << m % 10 << "," << m / 10 << "]\n";
        for (int r = 0; r < 16; ++r) {
            level << r << "=|#" << std::string(23, r < 14 ? ' ' : '#') << "#\n";
        }
        level << "Gradient Top=7346457\nText=Map " << m << "\nFX 1=3|1|16777215|60|+|0|0|0|0\n";
    }
    for (const world_data::DataFile& file : world_data::kDataFiles) {
        std::ofstream data(folder / "Settings" / file.file);
        for (int g = 0; g < 20; ++g) {
            data << "[Group " << g << "]\nCondition 0=Item\nAction 0=+Item\nInfo=Some text\n";
        }
    }
    return folder.string();
}

void BM_GameStartLoads(benchmark::State& state) {
    static const std::string world = make_world();
    INI level("Level Ini", 0, 0, type::LevelIni);
    std::vector<INI*> data;
    for (const world_data::DataFile& file : world_data::kDataFiles) {
        data.push_back(new INI(file.file, 0, 0, file.type_id));
    }
    std::vector<double> times;
    std::cout.setstate(std::ios::failbit);  // the "Loading" lines stay out of the report
    for (auto _ : state) {
        const double start = now_ms();
        load_world_ini(level, world);
        merge_level_files(level, world);
        for (std::size_t i = 0; i < data.size(); ++i) {
            load_data_file(*data[i], world, world_data::kDataFiles[i]);
        }
        times.push_back(now_ms() - start);
        benchmark::DoNotOptimize(level.data.size());
    }
    std::cout.clear();
    std::sort(times.begin(), times.end());
    state.counters["start_ms"] = times[times.size() / 2];
    state.counters["target_ms"] = 30;
    for (INI* ini : data) {
        delete ini;
    }
}
BENCHMARK(BM_GameStartLoads)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();

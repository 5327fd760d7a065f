// The "Gameplay" frame's first-visit preload: 2,372 pictures decoded from the
// generated sprite archive through libpng, against decoding the same streams
// to RGBA with libspng in the same run, and the resident memory the loaded
// pictures take.
//
// Reported counters: preload_ms and spng_ms (medians over the iterations),
// ratio (preload median / spng median, target at most 1.5), and after one
// preload in a fresh process: rss_mb, pixel_mb and rss_over_pixels_mb
// (target at most 40).
#include <benchmark/benchmark.h>
#include <spng.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "graphics/image_table.h"

namespace {

const std::string kArchive = std::string(SALT_GAME_DIR) + "/World/Sprites.dat";

double resident_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

// Archive offsets of the pictures the "Gameplay" preload loads, as the
// game reads them from the table file.
std::vector<long> gameplay_offsets() {
    reset_image_table();
    set_sprite_archive(kArchive);
    load_image_table();
    std::vector<long> offsets;
    for (int index : get_preload_list("Gameplay")) {
        const int offset = get_table_image(index)->offset;
        if (offset >= 0) {
            offsets.push_back(offset);
        }
    }
    return offsets;
}

bool archive_present(benchmark::State& state) {
    if (!std::ifstream(kArchive)) {
        state.SkipWithError("no generated archive; build the game data first");
        return false;
    }
    return true;
}

// One "Gameplay" preload from a fresh table; returns its time in ms.
double preload_once() {
    reset_image_table();
    std::fflush(stdout);
    set_sprite_archive(kArchive);
    const double start = now_ms();
    preload_frame_images("Gameplay");
    return now_ms() - start;
}

struct Spng {
    std::vector<std::unique_ptr<unsigned char[]>> pictures;

    // Decodes the streams at the offsets to RGBA8 with tRNS applied; returns
    // the time in ms.
    double decode(FILE* file, const std::vector<long>& offsets) {
        pictures.clear();
        pictures.reserve(offsets.size());
        const double start = now_ms();
        for (long offset : offsets) {
            std::fseek(file, offset, SEEK_SET);
            spng_ctx* ctx = spng_ctx_new(0);
            size_t size = 0;
            if (spng_set_png_file(ctx, file) == 0 &&
                spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
                auto out = std::make_unique<unsigned char[]>(size);
                if (spng_decode_image(ctx, out.get(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) ==
                    0) {
                    pictures.push_back(std::move(out));
                }
            }
            spng_ctx_free(ctx);
        }
        return now_ms() - start;
    }
};

// Runs first, so the process holds nothing else yet.
void BM_PreloadMemory(benchmark::State& state) {
    if (!archive_present(state)) {
        return;
    }
    double pixel_bytes = 0;
    for (auto _ : state) {
        preload_once();
        pixel_bytes = 0;
        for (int index : get_preload_list("Gameplay")) {
            const Image* image = get_table_image(index);
            pixel_bytes += 4.0 * image->width * image->height;
        }
    }
    const double rss = resident_mb();
    const double pixels = pixel_bytes / (1024.0 * 1024.0);
    state.counters["rss_mb"] = rss;
    state.counters["pixel_mb"] = pixels;
    state.counters["rss_over_pixels_mb"] = rss - pixels;
}
BENCHMARK(BM_PreloadMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PreloadVersusSpng(benchmark::State& state) {
    if (!archive_present(state)) {
        return;
    }
    const std::vector<long> offsets = gameplay_offsets();
    FILE* file = std::fopen(kArchive.c_str(), "rb");
    std::vector<double> ours;
    std::vector<double> reference;
    Spng spng;
    for (auto _ : state) {
        const double ms = preload_once();
        ours.push_back(ms);
        reference.push_back(spng.decode(file, offsets));
        state.SetIterationTime(ms / 1000.0);
    }
    std::fclose(file);
    reset_image_table();
    state.counters["preload_ms"] = median(ours);
    state.counters["spng_ms"] = median(reference);
    state.counters["ratio"] = median(ours) / median(reference);
    state.counters["pictures"] = double(offsets.size());
    state.counters["spng_decoded"] = double(spng.pictures.size());
}
BENCHMARK(BM_PreloadVersusSpng)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

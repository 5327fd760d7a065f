// Collision tests of sprites: a pixel test between two rotated and scaled
// 64x64 sprites, and a 30x50 sprite's test against a layer's obstacle mask,
// each next to a plain box test of the same shapes measured in the same run.
// Targets: pixel test under 2 us, background test under 1 us (medians).
// Reported apart: pairs that meet (deep inside each other, or only grazing),
// a pair whose boxes overlap while their pixels do not (the whole intersection
// must be looked at), and the first test after a change of the transform: one
// sprite turns between two angles before every test (or every second test),
// so nothing it kept from earlier tests is of use, while its partner keeps
// what it has; the reference turns it too and then tests the boxes. Prints
// each median with its ratio to its box test after the run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/image.h"
#include "runtime/active.h"
#include "runtime/frame.h"
#include "runtime/layer.h"
#include "runtime/layer_background.h"

namespace {

constexpr uint32_t kOpaque = 0xFFFFFFFFu;

// A picture whose pixels live in memory: an opaque disc (transparent corners)
// or an opaque rectangle, hot spot at the centre.
struct Picture {
    Picture(int w, int h, bool disc)
        : data(static_cast<std::size_t>(w) * h, 0), image(-1, w / 2, h / 2, 0, 0) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int dx = 2 * x + 1 - w;
                const int dy = 2 * y + 1 - h;
                if (!disc || dx * dx + dy * dy <= (w - 4) * (w - 4)) {
                    data[static_cast<std::size_t>(y) * w + x] = kOpaque;
                }
            }
        }
        image.pixels = data.data();
        image.width = w;
        image.height = h;
    }
    std::vector<uint32_t> data;
    Image image;
};

// A frame with one layer, sprites of one picture each.
struct Scene {
    Scene() : frame("Bench", 800, 512, Color(0, 0, 0), 0, nullptr) { frame.add_layer(1, 1, true); }
    ~Scene() { frame.on_end(); }

    Active* add(Picture& picture, int x, int y, double angle, double scale) {
        tables.push_back(std::make_unique<AnimationTable>());
        auto* sprite = new Active("Sprite", x, y, 1);
        sprite->animations = tables.back().get();
        sprite->add_direction(0, 0, 0, 0, false, 0);
        sprite->add_frame(0, 0, &picture.image);
        sprite->fill_empty_directions();
        sprite->create_collision();
        sprite->set_angle(angle);
        sprite->set_scale(scale);
        frame.add_object(sprite, 0);
        return sprite;
    }

    std::vector<std::unique_ptr<AnimationTable>> tables;
    Frame frame;
};

// Two 64x64 discs (radius 30), turned 30 and 75 degrees and scaled 1.5 and
// 0.75, the second at (dx, dy) from the first: well inside it, just meeting
// it (about 430 pixel pairs scanned before the hit), or apart while their
// boxes overlap (the whole 46x46 intersection scanned).
void sprite_pair(benchmark::State& state, int dx, int dy, bool hit, bool boxes_only) {
    Picture disc(64, 64, true);
    Scene scene;
    Active* a = scene.add(disc, 100, 100, 30, 1.5);
    Active* b = scene.add(disc, 100 + dx, 100 + dy, 75, 0.75);
    a->collision->box_only = b->collision->box_only = boxes_only;
    if (a->overlaps(b) != (hit || boxes_only)) {
        state.SkipWithError("unexpected collision result");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(a->overlaps(b));
    }
}

void BM_SpriteBoxes(benchmark::State& state) {
    sprite_pair(state, 50, 50, false, true);
}
void BM_SpritePixelOverlap(benchmark::State& state) {
    sprite_pair(state, 15, 8, true, false);
}
void BM_SpritePixelGrazing(benchmark::State& state) {
    sprite_pair(state, 40, 20, true, false);
}
void BM_SpritePixelMiss(benchmark::State& state) {
    sprite_pair(state, 50, 50, false, false);
}

// The same pairs, the first sprite turned to 30 or 31 degrees (in turn) before
// each round of `tests` tests.
void turned_pair(benchmark::State& state, int dx, int dy, bool hit, bool boxes_only, int tests) {
    Picture disc(64, 64, true);
    Scene scene;
    Active* a = scene.add(disc, 100, 100, 30, 1.5);
    Active* b = scene.add(disc, 100 + dx, 100 + dy, 75, 0.75);
    a->collision->box_only = b->collision->box_only = boxes_only;
    for (double angle : {31.0, 30.0}) {
        a->set_angle(angle);
        if (a->overlaps(b) != (hit || boxes_only)) {
            state.SkipWithError("unexpected collision result");
            return;
        }
    }
    bool turned = false;
    for (auto _ : state) {
        turned = !turned;
        a->set_angle(turned ? 31.0 : 30.0);
        for (int i = 0; i < tests; ++i) {
            benchmark::DoNotOptimize(a->overlaps(b));
        }
    }
}

void BM_TurnedBoxes(benchmark::State& state) {
    turned_pair(state, 50, 50, false, true, 1);
}
void BM_TurnedPixelGrazing(benchmark::State& state) {
    turned_pair(state, 40, 20, true, false, 1);
}
void BM_TurnedPixelMiss(benchmark::State& state) {
    turned_pair(state, 50, 50, false, false, 1);
}
// Tested twice between turns: the pattern in which keeping anything for later
// tests pays least.
void BM_TurnedPixelMissTwice(benchmark::State& state) {
    turned_pair(state, 50, 50, false, false, 2);
}

// A map's obstacles: a ground band of 32x32 tiles along the bottom and a few
// blocks, stamped into the mask and replayed once. A 30x50 sprite stands just
// above the ground (nothing under its box) or on it (the last row touches).
void background_test(benchmark::State& state, bool on_ground, bool boxes_only) {
    Picture tile(32, 32, false);
    Picture body(30, 50, false);
    Scene scene;
    Active* paster = scene.add(tile, 16, 16, 0, 1);
    for (int x = -32; x < 832; x += 32) {
        for (int y = 448; y < 544; y += 32) {
            paster->set_position(x + 16, y + 16);
            paster->paste_into_background(LayerBackground::kObstacleType);
        }
    }
    for (int x : {96, 320, 640}) {
        paster->set_position(x + 16, 300 + 16);
        paster->paste_into_background(LayerBackground::kObstacleType);
    }
    paster->set_visible(false);
    scene.frame.layers[0]->background->flush();

    Active* probe = scene.add(body, 415, on_ground ? 424 : 420, 0, 1);  // box bottom 449 / 445
    if (boxes_only) {
        // The plain box test of the same two boxes.
        LayerBackground* background = scene.frame.layers[0]->background.get();
        MaskCollision mask_box = background->mask_shape;
        mask_box.box_only = true;
        probe->collision->box_only = true;
        for (auto _ : state) {
            benchmark::DoNotOptimize(collide_shapes(probe->get_collision(), &mask_box));
        }
        return;
    }
    if (probe->overlaps_background() != on_ground) {
        state.SkipWithError("unexpected background result");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(probe->overlaps_background());
    }
}

void BM_BackgroundInAir(benchmark::State& state) {
    background_test(state, false, false);
}
void BM_BackgroundOnGround(benchmark::State& state) {
    background_test(state, true, false);
}
void BM_BackgroundBoxes(benchmark::State& state) {
    background_test(state, false, true);
}

// Each repetition runs a few million tests in 0.05 s: the median of 15 is as
// steady as with the default half second, at a tenth of the wall time.
#define SALT_MEDIAN(name)                                                              \
    BENCHMARK(name)->Repetitions(15)->MinTime(0.05)->ReportAggregatesOnly(true)->Unit( \
        benchmark::kNanosecond)
SALT_MEDIAN(BM_SpriteBoxes);
SALT_MEDIAN(BM_SpritePixelOverlap);
SALT_MEDIAN(BM_SpritePixelGrazing);
SALT_MEDIAN(BM_SpritePixelMiss);
SALT_MEDIAN(BM_TurnedBoxes);
SALT_MEDIAN(BM_TurnedPixelGrazing);
SALT_MEDIAN(BM_TurnedPixelMiss);
SALT_MEDIAN(BM_TurnedPixelMissTwice);
SALT_MEDIAN(BM_BackgroundBoxes);
SALT_MEDIAN(BM_BackgroundInAir);
SALT_MEDIAN(BM_BackgroundOnGround);

// Keeps the medians (real time, ns) to compare them after the run.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

// Prints a median with its ratio to the reference; target_ns 0 = no target.
void compare(const MedianReporter& r, const std::string& name, const std::string& reference,
             double target_ns) {
    const auto it = r.medians.find(name);
    const auto ref = r.medians.find(reference);
    if (it == r.medians.end() || ref == r.medians.end()) {
        return;
    }
    std::cout << name << ": median " << it->second << " ns, " << it->second / ref->second << " x "
              << reference << " (" << ref->second << " ns)";
    if (target_ns > 0) {
        std::cout << "; target < " << target_ns
                  << " ns: " << (it->second < target_ns ? "met" : "MISSED");
    }
    std::cout << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::cout << "\n";
    compare(reporter, "BM_SpritePixelOverlap", "BM_SpriteBoxes", 2000);
    compare(reporter, "BM_SpritePixelGrazing", "BM_SpriteBoxes", 2000);
    compare(reporter, "BM_SpritePixelMiss", "BM_SpriteBoxes", 2000);
    compare(reporter, "BM_TurnedPixelGrazing", "BM_TurnedBoxes", 0);
    compare(reporter, "BM_TurnedPixelMiss", "BM_TurnedBoxes", 0);
    compare(reporter, "BM_TurnedPixelMissTwice", "BM_TurnedBoxes", 0);
    compare(reporter, "BM_BackgroundInAir", "BM_BackgroundBoxes", 1000);
    compare(reporter, "BM_BackgroundOnGround", "BM_BackgroundBoxes", 1000);
    benchmark::Shutdown();
    return 0;
}

// The object-type factory: building every Active type's animation table from
// its records, and creating many small instances of one type at once (opening
// the inventory makes hundreds in one tick). Targets: every table under 2 ms;
// 10,000 glyph-sized instances under 10 ms. Also counts the heap allocations
// per instance, which should be the instance, its alterables (values and
// strings) and its collision shape, and reports them as counters next to the
// median.
//
// The heap is set up as the program's main sets it (core/heap.h): each batch
// is freed between runs, and with the C library's default settings the heap
// handed those pages back and faulted them in again in the next run, which
// cost 20 to 100 times the work itself on a virtual machine.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "allocation_counter.h"
#include "core/heap.h"
#include "objects/object_registry.h"
#include "runtime/animation.h"
#include "runtime/frame_object.h"

namespace {

constexpr int kInstances = 10000;
// 0.1 s a repetition: the operation takes micro- to milliseconds, so each
// repetition still times many runs, and the median of five stays as steady.
constexpr double kRepetitionSeconds = 0.1;

void BM_BuildEveryActiveTable(benchmark::State& state) {
    std::vector<const ObjectType*> actives;
    for (const ObjectType* type : object_registry().types()) {
        if (type->kind == ObjectKind::Active) {
            actives.push_back(type);
        }
    }
    for (auto _ : state) {
        for (const ObjectType* type : actives) {
            benchmark::DoNotOptimize(build_animation_table(*type));
        }
    }
    state.counters["types"] = static_cast<double>(actives.size());
}
BENCHMARK(BM_BuildEveryActiveTable)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->MinTime(kRepetitionSeconds)
    ->ReportAggregatesOnly();

// The Text Blitter's glyphs once its family is in the registry; until then
// the water bubble, an 8 x 8 sprite of the same form.
int glyph_sized_type() {
    return object_registry().find(type::TextBlitter) != nullptr ? type::TextBlitter
                                                                : type::WaterBubble;
}

void BM_CreateTenThousandSmallInstances(benchmark::State& state) {
    const int id = glyph_sized_type();
    delete create_object_of_type(id, 0, 0).object;  // the table is built once, not here
    std::vector<FrameObject*> made(kInstances);
    long per_run = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        for (int i = 0; i < kInstances; ++i) {
            made[static_cast<std::size_t>(i)] = create_object_of_type(id, i % 800, i % 512).object;
        }
        per_run = allocations.load() - before;
        state.PauseTiming();
        for (FrameObject* object : made) {
            delete object;
        }
        state.ResumeTiming();
    }
    state.counters["allocations per instance"] =
        static_cast<double>(per_run) / static_cast<double>(kInstances);
}
BENCHMARK(BM_CreateTenThousandSmallInstances)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->MinTime(kRepetitionSeconds)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    configure_heap();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The pixels a frame shades, as benchmark counters: the renderer's work on a
// software renderer, counted by the draw code itself (graphics/shaded_pixels.h)
// and steady from run to run, where times are not. Depends on Google Benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include "core/tuning.h"
#include "graphics/shaded_pixels.h"

// Runs draw_one `frames` times with the count on and reports the mean per
// frame: shaded_px in all, screens (that over the 800x512 screen's pixels),
// and by kind the pictures' (objects and backdrops), the layer pictures',
// the texts', fills' and background copies', the clears' and present's, and
// the copies of the frame's kept first draws.
template <typename Draw>
void report_shaded_pixels(benchmark::State& state, int frames, Draw draw_one) {
    reset_shaded_pixels();
    set_shaded_pixel_counting(true);
    for (int i = 0; i < frames; ++i) {
        draw_one();
    }
    set_shaded_pixel_counting(false);
    const ShadedPixels& counts = get_shaded_pixels();
    const auto per_frame = [frames](uint64_t pixels) {
        return static_cast<double>(pixels) / frames;
    };
    const auto of = [&](ShadedKind kind) {
        return per_frame(counts[static_cast<std::size_t>(kind)]);
    };
    const double total = per_frame(get_shaded_pixel_total());
    state.counters["shaded_px"] = total;
    state.counters["screens"] =
        total / (static_cast<double>(tuning::kLogicalWidth) * tuning::kLogicalHeight);
    state.counters["picture_px"] = of(ShadedKind::Picture);
    state.counters["layer_px"] = of(ShadedKind::Layer);
    state.counters["text_fill_copy_px"] =
        of(ShadedKind::Glyph) + of(ShadedKind::Fill) + of(ShadedKind::Copy);
    state.counters["clear_present_px"] = of(ShadedKind::Clear) + of(ShadedKind::Present);
    state.counters["kept_px"] = of(ShadedKind::Kept);
}

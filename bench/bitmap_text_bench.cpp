// The bitmap text of the "Gameplay" frame, headless on the fake window with the
// game's pictures and the test world: a tick in which the inventory's texts
// change (40 lines of 20 characters: the 30 item captions, the two column
// captions, the blocked-transfer line, 4 lines of usage info and 3 of speech;
// the old glyphs are removed and about 800 new ones laid out), and the text
// pass of a tick in which no text changed. Targets: the changing tick under
// 1 ms; the unchanged pass under 0.02 ms. Reference: creating the same number
// of glyph sprites through the factory, the floor of any layout.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gameplay/frame5.h"
#include "gameplay_bench_game.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/frame_object.h"
#include "runtime/game_manager.h"
#include "runtime/text.h"

namespace {

// 0.1 s a repetition: the operation takes micro- to milliseconds, so each
// repetition still times many runs, and the median of five stays as steady.
constexpr double kRepetitionSeconds = 0.1;

constexpr int kLineLength = 20;

// One visit to "Gameplay" after its first two ticks, shared by the benchmarks.
struct Visit : GameplayBenchGame {
    Visit() : GameplayBenchGame("gameplay_world") {
        start_visit();
        manager = manager_.get();
        frame = frame_;
        for (int type_id : {type::PlayerItems, type::ContainerItems, type::ItemUsageInfo,
                            type::SpeechBubbleText, type::BlockedTransferExplanation, type::Item}) {
            for (FrameObject* object : frame->get_instances(type_id)) {
                Text& text = static_cast<Text&>(*object);
                text.set_style_flag(1);
                texts.push_back({&text, type_id == type::ItemUsageInfo      ? 4
                                        : type_id == type::SpeechBubbleText ? 3
                                                                            : 1});
            }
        }
    }

    // Every text gets new lines; `round` makes them differ from the last ones.
    void change_texts(int round) {
        for (std::size_t n = 0; n < texts.size(); ++n) {
            std::string lines;
            for (int line = 0; line < texts[n].lines; ++line) {
                if (line > 0) {
                    lines += '\\';
                }
                std::string words =
                    "Salt " + std::to_string(round) + " of Embers " + std::to_string(n) + " ab";
                words.resize(kLineLength, 'x');
                lines += words;
            }
            texts[n].text->set_text(lines);
        }
    }

    int line_count() const {
        int lines = 0;
        for (const auto& entry : texts) {
            lines += entry.lines;
        }
        return lines;
    }

    struct Entry {
        Text* text;
        int lines;
    };
    GameManager* manager = nullptr;
    Frame5* frame = nullptr;
    std::vector<Entry> texts;
};

Visit& visit() {
    static Visit* shared = new Visit();
    return *shared;
}

void BM_TickWithTheInventoryTextsChanged(benchmark::State& state) {
    Visit& v = visit();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        v.change_texts(++round);
        state.ResumeTiming();
        v.manager->update_frame();
    }
    state.counters["lines"] = v.line_count();
    state.counters["glyphs"] =
        static_cast<double>(v.frame->get_instances(type::TextBlitter).size());
}
BENCHMARK(BM_TickWithTheInventoryTextsChanged)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->MinTime(kRepetitionSeconds)
    ->ReportAggregatesOnly();

void BM_TextPassWithTheInventoryTextsChanged(benchmark::State& state) {
    Visit& v = visit();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        v.change_texts(++round);
        state.ResumeTiming();
        v.frame->block_text_pass();
        state.PauseTiming();
        v.manager->update_frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TextPassWithTheInventoryTextsChanged)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->MinTime(kRepetitionSeconds)
    ->ReportAggregatesOnly();

void BM_TextPassWithNothingChanged(benchmark::State& state) {
    Visit& v = visit();
    v.change_texts(-1);
    v.manager->update_frame();
    for (auto _ : state) {
        v.frame->block_text_pass();
    }
    state.counters["text_objects"] = static_cast<double>(v.texts.size()) + 1;
}
BENCHMARK(BM_TextPassWithNothingChanged)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->MinTime(kRepetitionSeconds)
    ->ReportAggregatesOnly();

// The same number of glyphs made and freed without any layout.
void BM_ReferenceCreateAndFreeTheGlyphs(benchmark::State& state) {
    const int glyphs = visit().line_count() * kLineLength;
    std::vector<FrameObject*> made(static_cast<std::size_t>(glyphs));
    for (auto _ : state) {
        for (FrameObject*& glyph : made) {
            glyph = create_object_of_type(type::TextBlitter, 0, 0).object;
        }
        for (FrameObject* glyph : made) {
            delete glyph;
        }
    }
    state.counters["glyphs"] = glyphs;
}
BENCHMARK(BM_ReferenceCreateAndFreeTheGlyphs)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->MinTime(kRepetitionSeconds)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();

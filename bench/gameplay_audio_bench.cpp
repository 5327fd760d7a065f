// The "Gameplay" frame's audio ticks on OpenAL Soft's null backend, against the
// demo world's generated songs and ambiance loops (build the game data first):
//  - a tick that starts a playlist song (target: under 8 ms);
//  - the first tick of a visit: the four ambiance files opened on channels 0
//    to 3, then the tick with the ambiance and music events (target: under
//    60 ms);
//  - beside them, opening a song and decoding the three one-second buffers a
//    stream fills before it plays, which is most of a song start;
//  - a steady tick, with the file reads (read system calls of the main thread)
//    it makes (target: none), beside the bare tick loop of an empty frame.
// The frame runs headless on the fake window with its audio holders; the
// start-up and level blocks are switched off. Each reports the median of its
// repetitions.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "audio/audio_tuning.h"
#include "audio/media.h"
#include "audio/sound_decoder.h"
#include "core/expression.h"
#include "core/fake_window.h"
#include "core/values.h"
#include "core/window.h"
#include "gameplay/effects/world_sound.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "objects/object_registry.h"
#include "runtime/frame_object.h"
#include "runtime/ini.h"

namespace {

const std::string kWorld = std::string(SALT_GAME_DIR) + "/Worlds/Demo World";

const char* const kAmbianceFiles[] = {"Sounds/Wind.ogg", "Sounds/Water.ogg", "Sounds/Birds.ogg",
                                      "Sounds/Cave.ogg"};

const char* const kLevel =
    "[Songs]\nA=Music/Salt Road.ogg\nB=Music/Ember Hollow.ogg\n"
    "[Breeze]\nVolume=70\nFrequency=40000\n[Stream]\nVolume=50\n"
    "[Map]\nPlaylist=Songs\nChannel 1=Breeze\nChannel 2=Stream\n";

// A visit of the frame with what its audio events need.
struct Visit {
    explicit Visit(Media& media) {
        set_window(&window);
        init_globals(values, strings);
        strings.set(global_string::kWorldFolder, kWorld);
        frame.global_values = &values;
        frame.global_strings = &strings;
        frame.media = &media;
        frame.on_start();
        frame.groups.set(group_first_tick, false);
        frame.groups.set(group_level_setup, false);
        frame.add_layer(1, 1, true);
        for (int id : {type::KeyboardVariables83, type::FrameVariables115, type::SoundValues,
                       type::MusicValues, type::AmbianceVolumes, type::AmbianceFrequencies,
                       type::TheAlchemist, type::LevelIni, type::SavegameIni}) {
            place_object(frame, id, 0, 0, 0);
        }
        INI& level = static_cast<INI&>(*frame.get_instance(type::LevelIni));
        level.load_string(kLevel, false);
        level.set_group("Map");
        set_random_seed(0);
    }
    ~Visit() {
        frame.on_end();
        set_window(nullptr);
    }
    void tick() { frame.update(1.0f / 60); }
    ObjectValues& music() { return *frame.get_instance(type::MusicValues)->alterables; }

    FakeWindow window;
    GlobalValues values;
    GlobalStrings strings;
    Frame5 frame{nullptr};
};

bool demo_sounds_present() {
    for (const char* file : kAmbianceFiles) {
        if (!std::ifstream(kWorld + "/" + file)) {
            return false;
        }
    }
    return static_cast<bool>(std::ifstream(kWorld + "/Music/Salt Road.ogg"));
}

Media& player() {
    static Media* media = new Media();
    return *media;
}

// The main thread's read system calls so far (any descriptor).
long long thread_reads() {
    std::ifstream io("/proc/thread-self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "syscr:") {
            return value;
        }
    }
    return -1;
}

void BM_SongStartTick(benchmark::State& state) {
    if (!demo_sounds_present()) {
        state.SkipWithError("demo world sounds missing");
        return;
    }
    Media& media = player();
    Visit visit(media);
    for (auto _ : state) {
        state.PauseTiming();
        media.stop_channel(4);
        visit.music().set(music_value::kTicksToNextSong, 0);
        state.ResumeTiming();
        visit.tick();
    }
    if (!media.is_channel_playing(4)) {
        state.SkipWithError("no song started");
    }
    media.stop_all();
}
BENCHMARK(BM_SongStartTick)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Reference: what starting a stream costs below the frame: opening the song
// and decoding the three one-second buffers that a stream queues before it
// plays.
void BM_DecodeSongStart(benchmark::State& state) {
    std::vector<int16_t> buffer;
    for (auto _ : state) {
        auto decoder = ZentrovaAudio::create_decoder(kWorld + "/Music/Salt Road.ogg");
        if (!decoder) {
            state.SkipWithError("demo world sounds missing");
            return;
        }
        const uint32_t second = decoder->sample_rate * decoder->channels;
        buffer.resize(second);
        for (int s = 0; s < audio_tuning::kStreamBuffers; ++s) {
            benchmark::DoNotOptimize(decoder->read(buffer.data(), second));
        }
    }
}
BENCHMARK(BM_DecodeSongStart)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_FirstTickWithAmbianceFiles(benchmark::State& state) {
    if (!demo_sounds_present()) {
        state.SkipWithError("demo world sounds missing");
        return;
    }
    Media& media = player();
    for (auto _ : state) {
        state.PauseTiming();
        media.stop_all();
        auto visit = std::make_unique<Visit>(media);
        state.ResumeTiming();
        for (int n = 0; n < 4; ++n) {
            media.set_channel_volume(n, 0);
            play_world_file(media, kWorld, kAmbianceFiles[n], n, 0);
        }
        visit->tick();
        state.PauseTiming();
        visit.reset();
        state.ResumeTiming();
    }
    media.stop_all();
}
BENCHMARK(BM_FirstTickWithAmbianceFiles)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// A steady tick: ambiance playing and gliding, a song playing, the music
// waiting. Reports the read system calls per tick (the probe's own read
// taken off).
void BM_SteadyTick(benchmark::State& state) {
    if (!demo_sounds_present()) {
        state.SkipWithError("demo world sounds missing");
        return;
    }
    Media& media = player();
    Visit visit(media);
    for (int n = 0; n < 4; ++n) {
        play_world_file(media, kWorld, kAmbianceFiles[n], n, 0);
    }
    visit.tick();  // starts the first song
    const long long probe = -(thread_reads() - thread_reads());
    const long long before = thread_reads();
    for (auto _ : state) {
        visit.tick();
    }
    const long long reads = thread_reads() - before - probe;
    state.counters["reads_per_tick"] =
        benchmark::Counter(static_cast<double>(reads) / static_cast<double>(state.iterations()));
    media.stop_all();
}
BENCHMARK(BM_SteadyTick)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Reference: the tick loop of a frame with no events.
void BM_EmptyFrameTick(benchmark::State& state) {
    FakeWindow window;
    set_window(&window);
    Frame frame("Empty", 800, 512, Color(0, 0, 0, 255), 0, nullptr);
    for (auto _ : state) {
        frame.update(1.0f / 60);
    }
    set_window(nullptr);
}
BENCHMARK(BM_EmptyFrameTick)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // A benchmark machine has no sound card: play into OpenAL Soft's null backend.
    setenv("ALSOFT_DRIVERS", "null", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    close_audio();
    benchmark::Shutdown();
    return 0;
}

// Audio costs on OpenAL Soft's null backend, against the placeholder sounds of
// the game folder (build the game data first):
//  - the streaming thread's CPU share with five streams playing (target: under
//    2% of one core), beside the bare decoding those streams need;
//  - the first play_sample, which loads the named-sound table (target: within
//    one 16 ms tick), beside decoding the same small files directly;
//  - close_audio with streams registered (expected: one pass and one 125 ms
//    sleep at most).
// Each reports the median of its repetitions.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_device.h"
#include "audio/audio_tuning.h"
#include "audio/media.h"
#include "audio/sound.h"
#include "audio/sound_decoder.h"
#include "audio/sound_table.h"

namespace {

// 0.1 s a repetition: the operation takes micro- to milliseconds, so each
// repetition still times many runs, and the median of five stays as steady.
constexpr double kRepetitionSeconds = 0.1;

const std::string kGame = SALT_GAME_DIR;
const std::string kSounds = kGame + "/World/Sounds";

// The five files streamed at once: music, ambiance and the streamed named sound.
std::vector<std::string> stream_files() {
    const std::string song = kGame + "/Data/Menu.ogg";
    const std::string wind = kGame + "/Worlds/Demo World/Sounds/Wind.ogg";
    return {song, wind, kSounds + "/Complete Erase.wav", song,
            kGame + "/Worlds/Tutorial/Sounds/Wind.ogg"};
}

double thread_cpu_seconds(std::thread& thread) {
    clockid_t clock;
    if (pthread_getcpuclockid(thread.native_handle(), &clock) != 0) {
        return 0.0;
    }
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

std::unique_ptr<Media> open_player() {
    auto media = std::make_unique<Media>();
    return media;
}

void shut(std::unique_ptr<Media>& media) {
    close_audio();
    media.reset();
}

// CPU time the streaming thread spends per 2 s of five streams playing; the
// counter gives it as a share of one core.
void BM_StreamingThreadCpu(benchmark::State& state) {
    auto media = open_player();
    if (global_audio_device->context == nullptr) {
        state.SkipWithError("no audio device");
        return;
    }
    const auto files = stream_files();
    for (int c = 0; c < 5; ++c) {
        media->play_file(files[static_cast<size_t>(c)], c, 0);
    }
    double cpu = 0.0;
    const double window = 2.0;
    for (auto _ : state) {
        const double before = thread_cpu_seconds(global_audio_device->thread);
        std::this_thread::sleep_for(std::chrono::duration<double>(window));
        const double used = thread_cpu_seconds(global_audio_device->thread) - before;
        state.SetIterationTime(used);
        cpu += used;
    }
    state.counters["cpu_percent"] =
        benchmark::Counter(100.0 * cpu / (window * static_cast<double>(state.iterations())));
    shut(media);
}
BENCHMARK(BM_StreamingThreadCpu)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Reference: decoding the 2 s of the five streams directly, nothing else.
void BM_DecodeFiveStreamsTwoSeconds(benchmark::State& state) {
    const auto files = stream_files();
    std::vector<int16_t> buffer;
    for (auto _ : state) {
        for (const std::string& file : files) {
            auto decoder = ZentrovaAudio::create_decoder(file);
            if (!decoder) {
                state.SkipWithError("placeholder sounds missing");
                return;
            }
            const uint32_t second = decoder->sample_rate * decoder->channels;
            buffer.resize(second);
            for (int s = 0; s < 2; ++s) {
                benchmark::DoNotOptimize(decoder->read(buffer.data(), second));
            }
        }
    }
}
BENCHMARK(BM_DecodeFiveStreamsTwoSeconds)
    ->Repetitions(5)
    ->MinTime(kRepetitionSeconds)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The first play_sample of a process: loads and decodes the named table.
void BM_FirstPlaySample(benchmark::State& state) {
    auto media = open_player();
    set_sounds_path(kSounds);
    for (auto _ : state) {
        state.PauseTiming();
        media->stop_all();
        media->sounds.clear();
        sound_table_loaded = false;
        state.ResumeTiming();
        media->play_sample("Move Cursor", 5, 1);
    }
    if (media->sounds.size() != named_sound_table.size()) {
        state.SkipWithError("named sounds missing");
    }
    shut(media);
}
BENCHMARK(BM_FirstPlaySample)
    ->Repetitions(5)
    ->MinTime(kRepetitionSeconds)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Reference: decoding the same small named files straight into buffers.
void BM_DecodeNamedSoundsDirect(benchmark::State& state) {
    std::vector<std::string> small;
    for (const NamedSound& row : named_sound_table) {
        const std::string path = kSounds + "/" + row.file;
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 &&
            static_cast<uint64_t>(st.st_size) <= audio_tuning::kStreamThreshold) {
            small.push_back(path);
        }
    }
    for (auto _ : state) {
        for (const std::string& path : small) {
            SoundSamples samples(path);
            benchmark::DoNotOptimize(samples.buffer.get());
        }
    }
}
BENCHMARK(BM_DecodeNamedSoundsDirect)
    ->Repetitions(5)
    ->MinTime(kRepetitionSeconds)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// close_audio with five streams registered and playing.
void BM_CloseAudioWithStreams(benchmark::State& state) {
    const auto files = stream_files();
    for (auto _ : state) {
        state.PauseTiming();
        auto media = open_player();
        for (int c = 0; c < 5; ++c) {
            media->play_file(files[static_cast<size_t>(c)], c, 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        state.ResumeTiming();
        close_audio();
        state.PauseTiming();
        media.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloseAudioWithStreams)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // A benchmark machine has no sound card: play into OpenAL Soft's null backend.
    setenv("ALSOFT_DRIVERS", "null", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

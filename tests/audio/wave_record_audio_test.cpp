// What is heard, recorded by OpenAL Soft's wave backend: a named sound plays
// whole, and a looping stream plays on across its loop points without a gap or
// a jump. The backend is chosen here, before the device opens.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "audio/audio_device.h"
#include "audio/audio_fixtures.h"
#include "audio/media.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"
#include "support/wave_recording.h"

using namespace audio_fixtures;

namespace {

constexpr int kRate = kRecordingRate;

void sleep_seconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

// The largest step between neighbouring frames inside a run, edges excluded.
int largest_step(const std::vector<int16_t>& s, const SoundRun& run) {
    const size_t margin = kRate / 100;
    int step = 0;
    for (size_t f = run.first + margin; f + margin < run.last; ++f) {
        for (size_t c = 0; c < 2; ++c) {
            step = std::max(step, std::abs(s[(f + 1) * 2 + c] - s[f * 2 + c]));
        }
    }
    return step;
}

TEST(WaveRecording, NamedSoundAndLoopingStreamAreHeardWhole) {
    TempDir dir;
    const std::string mix = dir.at("mix.wav");
    const std::string conf = write_wave_backend_conf(dir, mix);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", conf.c_str(), 1);

    // 440 Hz fits a whole number of periods into 0.5 s and 1.5 s, so a seamless
    // loop shows no step at its seam.
    const double amplitude = 12000.0;
    dir.write("Select.wav", wav(tone(0.5, 2, kRate, 440.0, amplitude), 2, kRate));
    const std::string song =
        dir.write("song.wav", wav(tone(1.5, 2, kRate, 440.0, amplitude), 2, kRate));

    begin_stdout_capture();
    begin_stderr_capture();
    {
        Media media;
        ASSERT_NE(global_audio_device->context, nullptr) << "the wave backend did not open";
        set_sounds_path(dir.path());
        media.play_sample("Select", 5, 1);  // the other named files are missing
        ASSERT_TRUE(media.is_channel_playing(5));
        for (int i = 0; i < 150 && media.is_channel_playing(5); ++i) {
            sleep_seconds(0.02);
        }
        sleep_seconds(0.3);
        media.play_file(song, 4, 0);
        sleep_seconds(4.0);
        EXPECT_TRUE(media.is_channel_playing(4));
        media.stop_channel(4);
        sleep_seconds(0.3);
        close_audio();
    }
    end_stdout_capture();
    end_stderr_capture();

    const std::vector<int16_t> s = recorded_samples(read_file_bytes(mix));
    ASSERT_GT(s.size(), static_cast<size_t>(4 * kRate * 2)) << "recording too short";
    const std::vector<SoundRun> runs = loud_runs(s);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[0].seconds(), 0.5, 0.01);
    EXPECT_GT(runs[1].seconds(), 3.5);  // at least two loop points, no gap
    EXPECT_LT(runs[1].seconds(), 5.0);
    const int smooth = static_cast<int>(amplitude * 2 * 3.1416 * 440.0 / kRate * 1.3);
    EXPECT_LT(largest_step(s, runs[0]), smooth);
    EXPECT_LT(largest_step(s, runs[1]), smooth);
}

}  // namespace

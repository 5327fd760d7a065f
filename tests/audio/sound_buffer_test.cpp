// What every playing sound shares, without a device: the panning curve, the
// OpenAL formats, stereo gains on uploaded samples, buffer fills, whole-file
// decoding and the pan arithmetic of SoundBase.
#include "audio/sound_buffer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio/audio_fixtures.h"
#include "audio/sound.h"
#include "audio/sound_base.h"
#include "audio/wav_decoder.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

using namespace audio_fixtures;

namespace {

TEST(VolumeToGain, FollowsTheCurveAndStaysInRange) {
    struct Case {
        double x, gain;
    } cases[] = {
        {1.0, 1.0},  {0.0, 0.0}, {0.9, 0.5000076}, {0.5, 0.0049216},
        {0.96, 1.0}, {2.0, 1.0}, {-1.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(volume_to_gain(c.x), c.gain, 5e-7) << c.x;
    }
    EXPECT_LT(volume_to_gain(0.95), 1.0);
    EXPECT_GE(volume_to_gain(-1.0), 0.0);
}

TEST(GetAlFormat, KnowsOnlyTheTabledChannelCounts) {
    EXPECT_EQ(get_al_format(1), AL_FORMAT_MONO16);
    EXPECT_EQ(get_al_format(2), AL_FORMAT_STEREO16);
    for (int channels : {0, 3, 5, 9, -1}) {
        EXPECT_EQ(get_al_format(channels), 0) << channels;
    }
}

TEST(ApplyStereoGains, ScalesEachSideAndTruncatesTowardZero) {
    const int16_t samples[] = {-3, 3, 32767, -32768, 101};
    EXPECT_EQ(apply_stereo_gains(samples, 2, 0.5, 1.0), (std::vector<int16_t>{-1, 3}));
    // A trailing odd sample (a damaged file) is passed on unscaled, never read past.
    EXPECT_EQ(apply_stereo_gains(samples, 5, 0.5, 0.5),
              (std::vector<int16_t>{-1, 1, 16383, -16384, 101}));
    EXPECT_EQ(apply_stereo_gains(samples, 2, NAN, 0.0), (std::vector<int16_t>{0, 0}));
}

TEST(SoundBuffer, FillsReuseTheArrayAndReportShortReads) {
    TempDir dir;
    const auto samples = ramp(1000);
    ZentrovaAudio::WavDecoder decoder(dir.write("a.wav", wav(samples, 2, 100)));
    ASSERT_TRUE(decoder.is_open());
    SoundBuffer buffer(decoder.sample_rate, decoder.channels);
    EXPECT_EQ(buffer.format, AL_FORMAT_STEREO16);
    EXPECT_TRUE(buffer.samples.empty());

    EXPECT_TRUE(buffer.fill(decoder, 600));
    EXPECT_EQ(buffer.capacity, 600u);
    EXPECT_EQ(buffer.samples_read, 600);
    EXPECT_FALSE(buffer.fill(decoder, 600));  // only 400 left
    EXPECT_EQ(buffer.samples_read, 400);
    EXPECT_EQ(buffer.samples[0], samples[600]);
    EXPECT_EQ(buffer.capacity, 600u);
}

TEST(SoundSamples, DecodesWholeFilesAndSurvivesBadOnes) {
    TempDir dir;
    const auto samples = ramp(5000);
    SoundSamples good(dir.write("good.wav", wav(samples, 1, 8000)));
    ASSERT_TRUE(good.buffer);
    EXPECT_EQ(good.sample_rate, 8000u);
    EXPECT_EQ(good.channels, 1u);
    EXPECT_EQ(good.buffer->samples, samples);

    begin_stdout_capture();
    begin_stderr_capture();
    SoundSamples bad(dir.at("missing.wav"));
    end_stderr_capture();
    EXPECT_EQ(end_stdout_capture(), "Could not load sound '" + dir.at("missing.wav") + "'\n");
    EXPECT_FALSE(bad.buffer);
    EXPECT_EQ(bad.sample_rate, 0u);
    // A sound on samples without data is silent and stopped.
    ZentrovaAudio::Sound sound(&bad);
    EXPECT_EQ(sound.get_status(), 0);
    EXPECT_EQ(sound.format, 0);
}

// Decoders return whole frames, so with 6 or 7 channels a piece of 2^20
// samples already comes back short: the sound must still be read to its end
// (here about 22 s at 8 kHz, well past the first piece).
TEST(SoundSamples, ManyChannelSoundsAreDecodedToTheirEnd) {
    TempDir dir;
    for (uint32_t channels : {6u, 7u}) {
        const auto samples = ramp(channels * 180000);
        SoundSamples whole(dir.write("many.wav", wav(samples, channels, 8000)));
        ASSERT_TRUE(whole.buffer) << channels;
        EXPECT_EQ(whole.buffer->samples_read, static_cast<int32_t>(samples.size())) << channels;
        EXPECT_TRUE(whole.buffer->samples == samples) << channels;
    }
}

TEST(SoundSamples, DestructionDetachesTheSoundsStillPlayingThem) {
    TempDir dir;
    auto samples = std::make_unique<SoundSamples>(dir.write("s.wav", wav(ramp(100), 2, 8000)));
    ZentrovaAudio::Sound first(samples.get());
    auto second = std::make_unique<ZentrovaAudio::Sound>(samples.get());
    EXPECT_EQ(first.format, AL_FORMAT_STEREO16);
    EXPECT_EQ(samples->sounds.size(), 2u);
    second.reset();
    EXPECT_EQ(samples->sounds.size(), 1u);
    samples.reset();
    EXPECT_TRUE(first.detached);
    EXPECT_EQ(first.get_status(), 0);
    EXPECT_EQ(first.get_sample_rate(), 0);
}

// A playing sound of a given format that records what reaches its buffers.
class FakeSound : public ZentrovaAudio::SoundBase {
public:
    explicit FakeSound(ALenum f) { format = f; }
    void apply_channel_gains() override { ++gain_pushes; }
    void play() override {}
    void stop() override {}
    int get_sample_rate() const override { return 0; }
    void set_loop(bool) override {}
    void set_position(double) override {}
    double get_position() const override { return 0.0; }
    int gain_pushes = 0;
};

TEST(SoundBase, StereoPanSetsSideGains) {
    FakeSound sound(AL_FORMAT_STEREO16);
    sound.set_pan(0.0);  // already centred: nothing to do
    EXPECT_EQ(sound.gain_pushes, 0);

    struct Case {
        double pan, stored, left, right;
    } cases[] = {
        {1.0, 1.0, 0.0, 1.0},   {-0.1, -0.1, 1.0, 0.5000076}, {5.0, 1.0, 0.0, 1.0},
        {-2.0, -1.0, 1.0, 0.0}, {0.0, 0.0, 1.0, 1.0},
    };
    int pushes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        sound.set_pan(c.pan);
        EXPECT_EQ(sound.pan, c.stored);
        EXPECT_NEAR(sound.left_gain, c.left, 5e-7);
        EXPECT_NEAR(sound.right_gain, c.right, 5e-7);
        EXPECT_EQ(sound.gain_pushes, ++pushes);
    }
    sound.set_pan(0.0);  // unchanged again
    EXPECT_EQ(sound.gain_pushes, pushes);
}

TEST(SoundBase, MonoPanAndFrequencyLeaveGainsAlone) {
    FakeSound sound(AL_FORMAT_MONO16);
    sound.set_pan(0.5);
    EXPECT_EQ(sound.pan, 0.5);
    EXPECT_EQ(sound.left_gain, 1.0);
    EXPECT_EQ(sound.gain_pushes, 0);
    sound.set_frequency(22050);  // sample rate 0: the pitch stays
}

}  // namespace

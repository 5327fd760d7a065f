// Streamed sounds without a device: what play, refill, looping and seeking put
// into the three one-second buffers, and streams whose file cannot be decoded.
#include "audio/sound_stream.h"

#include <gtest/gtest.h>

#include "audio/audio_fixtures.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

using namespace audio_fixtures;
using ZentrovaAudio::SoundStream;

namespace {

constexpr int kRate = 44100;
constexpr size_t kSecond = 2 * kRate;  // stereo samples per second

class SoundStreamTest : public ::testing::Test {
protected:
    std::string stereo_file(const char* name, double seconds) {
        samples = ramp(static_cast<size_t>(seconds * kRate) * 2);
        return dir.write(name, wav(samples, 2, kRate));
    }
    int16_t first_of(const SoundStream& s, int buffer) const {
        return s.buffers[static_cast<size_t>(buffer)]->samples[0];
    }
    TempDir dir;
    std::vector<int16_t> samples;
};

TEST_F(SoundStreamTest, PlayQueuesThreeSecondsAndMarksTheEnd) {
    SoundStream stream(stereo_file("a.wav", 2.5));
    EXPECT_EQ(stream.format, AL_FORMAT_STEREO16);
    stream.play();
    EXPECT_TRUE(stream.playing);
    EXPECT_EQ(stream.buffers[0]->samples_read, 88200);
    EXPECT_EQ(stream.buffers[1]->samples_read, 88200);
    EXPECT_EQ(stream.buffers[2]->samples_read, 44100);
    EXPECT_EQ(stream.end_flags, (std::array<bool, 3>{false, false, true}));
    EXPECT_TRUE(stream.at_end);
    EXPECT_EQ(first_of(stream, 2), samples[2 * kSecond]);
}

TEST_F(SoundStreamTest, LoopingWrapsToTheBeginning) {
    SoundStream stream(stereo_file("a.wav", 2.5));
    stream.set_loop(true);
    stream.play();
    EXPECT_EQ(stream.buffers[2]->samples_read, 44100);
    EXPECT_TRUE(stream.end_flags[2]);
    EXPECT_FALSE(stream.at_end);
    // The next refill of buffer 0 starts again at the beginning.
    EXPECT_FALSE(stream.refill(0));
    EXPECT_EQ(stream.buffers[0]->samples_read, 88200);
    EXPECT_EQ(first_of(stream, 0), samples[0]);
}

TEST_F(SoundStreamTest, LoopingWholeSecondsRefillsTheSameBufferFromTheStart) {
    SoundStream stream(stereo_file("two.wav", 2.0));
    stream.set_loop(true);
    stream.play();
    EXPECT_FALSE(stream.end_flags[1]);
    EXPECT_TRUE(stream.end_flags[2]);
    EXPECT_EQ(stream.buffers[2]->samples_read, 88200);
    EXPECT_EQ(first_of(stream, 2), samples[0]);
    EXPECT_FALSE(stream.at_end);
}

TEST_F(SoundStreamTest, LoopingFileWithoutSamplesEndsInsteadOfRecursing) {
    SoundStream stream(dir.write("empty.wav", wav({}, 2, kRate)));
    stream.set_loop(true);
    stream.play();
    EXPECT_TRUE(stream.at_end);
    for (const auto& buffer : stream.buffers) {
        EXPECT_EQ(buffer->samples_read, 0);
    }
}

TEST_F(SoundStreamTest, SetPositionCountsPlayedSamplesAndRefillsFromThere) {
    SoundStream stream(stereo_file("long.wav", 11.0));
    stream.play();
    stream.set_position(10.0);
    EXPECT_EQ(stream.played_samples, 10u * kSecond);
    EXPECT_DOUBLE_EQ(stream.get_position(), 10.0);  // no source offset without a device
    EXPECT_EQ(first_of(stream, 0), samples[10 * kSecond]);
    EXPECT_TRUE(stream.at_end);  // only one second was left
    EXPECT_TRUE(stream.playing);

    // Stopping and playing again starts from the beginning.
    stream.stop();
    EXPECT_FALSE(stream.playing);
    stream.play();
    EXPECT_EQ(first_of(stream, 0), samples[0]);
    EXPECT_EQ(stream.played_samples, 0u);
}

TEST_F(SoundStreamTest, UndecodableFileGivesASilentStreamWithoutBuffers) {
    begin_stdout_capture();
    SoundStream stream("./");  // an empty menu-music setting
    EXPECT_EQ(end_stdout_capture(), "No decoder available for ./\n");
    EXPECT_EQ(stream.buffers[0], nullptr);
    stream.set_loop(true);
    stream.play();
    stream.set_position(3.0);
    stream.update();
    stream.apply_channel_gains();
    EXPECT_FALSE(stream.playing);
    EXPECT_EQ(stream.get_status(), 0);
    EXPECT_EQ(stream.get_sample_rate(), 0);
    EXPECT_EQ(stream.get_position(), 0.0);
    stream.stop();
}

// A channel pans a new sound before it plays, when the stream's buffers are
// still empty: the first samples they receive must carry that pan.
TEST_F(SoundStreamTest, PanSetBeforeTheFirstFillReachesTheSamples) {
    SoundStream stream(stereo_file("a.wav", 2.5));
    stream.set_pan(1.0);
    stream.play();
    for (const auto& buffer : stream.buffers) {
        EXPECT_EQ(buffer->left_gain, 0.0);
        EXPECT_EQ(buffer->right_gain, 1.0);
    }

    SoundStream mono(dir.write("m.wav", wav(ramp(100), 1, kRate)));
    mono.set_pan(1.0);  // placed by position instead: the buffers keep gain 1
    mono.play();
    EXPECT_EQ(mono.buffers[0]->left_gain, 1.0);
}

TEST_F(SoundStreamTest, StereoGainsReachEveryFilledBuffer) {
    SoundStream stream(stereo_file("a.wav", 2.5));
    stream.play();
    stream.set_pan(1.0);
    for (const auto& buffer : stream.buffers) {
        EXPECT_EQ(buffer->left_gain, 0.0);
        EXPECT_EQ(buffer->right_gain, 1.0);
    }
}

}  // namespace

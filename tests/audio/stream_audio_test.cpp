// Playing through OpenAL Soft's null backend (real time, nothing heard): the
// streaming thread feeds, wraps, repairs and ends streams, and channel
// settings reach the sources.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "audio/audio_device.h"
#include "audio/audio_fixtures.h"
#include "audio/media.h"
#include "audio/sound_stream.h"
#include "support/temp_dir.h"

using namespace audio_fixtures;
using ZentrovaAudio::SoundStream;

namespace {

// Rate in frames per second; a stereo file of s seconds holds s * kRate * 2 samples, so 2.5 s
// gives 220500.
constexpr int kRate = 44100;

// Polls until the condition holds or the time is up; returns the condition.
bool wait_until(const std::function<bool()>& condition, double seconds) {
    // The deadline is taken once from the steady clock, so changes to the wall clock cannot
    // stretch or cut the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is checked before the deadline, so a condition that turns true on the last
    // poll still returns true; at 20 ms per poll a 10 s wait makes about 500 checks.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

ALint source_int(ALuint source, ALenum what) {
    // Starting from -1 makes a query that writes nothing visible to the caller instead of leaving
    // the value unset.
    ALint v = -1;
    alGetSourcei(source, what, &v);
    return v;
}

// One Media, and with it one device and its streaming thread, is shared by the whole suite;
// TearDown stops every channel after each test so none stays busy into the next, and
// TearDownTestSuite closes the audio before deleting the Media.
class StreamAudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        media = new Media();
        ASSERT_NE(global_audio_device->context, nullptr) << "the null backend did not open";
    }
    static void TearDownTestSuite() {
        close_audio();
        delete media;
    }
    void TearDown() override { media->stop_all(); }

    static Media* media;
    TempDir dir;
};

Media* StreamAudioTest::media = nullptr;

TEST_F(StreamAudioTest, StreamPlaysToItsEndAndTheThreadStopsIt) {
    // 2.5 s of stereo, three one-second buffers: the thread must keep refilling past the first
    // fill, reach the end and stop the stream, leaving nothing queued.
    SoundStream stream(
        dir.write("a.wav", wav(ramp(static_cast<size_t>(2.5 * kRate) * 2), 2, kRate)));
    stream.play();
    EXPECT_EQ(stream.get_status(), 2);
    double furthest = 0.0;
    EXPECT_TRUE(wait_until(
        [&] {
            furthest = std::max(furthest, stream.get_position());
            return stream.get_status() == 0;
        },
        10.0));
    EXPECT_FALSE(stream.playing);
    EXPECT_GT(furthest, 2.0);
    EXPECT_EQ(source_int(stream.source, AL_BUFFERS_QUEUED), 0);
}

TEST_F(StreamAudioTest, LoopingStreamWrapsAndKeepsPlaying) {
    // 1.5 s: buffer 1 holds the last half second and the end flag; when it has
    // played, the position starts again from 0.
    SoundStream stream(
        dir.write("loop.wav", wav(ramp(static_cast<size_t>(1.5 * kRate) * 2), 2, kRate)));
    stream.set_loop(true);
    stream.play();
    double furthest = 0.0;
    bool wrapped = wait_until(
        [&] {
            const double p = stream.get_position();
            furthest = std::max(furthest, p);
            // True only after a wrap: the position first passes 1.2 s of the 1.5 s file, then
            // falls back below 0.8, e.g. a furthest of 1.45 followed by 0.1.
            return furthest > 1.2 && p < 0.8;
        },
        6.0);
    EXPECT_TRUE(wrapped) << "furthest position " << furthest;
    EXPECT_EQ(stream.get_status(), 2);
    EXPECT_TRUE(stream.playing);
    stream.stop();
    EXPECT_EQ(stream.get_status(), 0);
}

TEST_F(StreamAudioTest, SourceThatRanDryIsRestartedByTheNextPass) {
    // Six seconds, so the stream cannot end on its own within the 2 s wait below.
    SoundStream stream(dir.write("dry.wav", wav(ramp(6 * kRate * 2), 2, kRate)));
    stream.play();
    {
        DeviceLock lock;  // keep the thread out while the source runs dry
        alSourceStop(stream.source);
        EXPECT_EQ(source_int(stream.source, AL_SOURCE_STATE), AL_STOPPED);
        // Status here follows the stream's own playing flag, not the stopped source, which is why
        // the thread treats the source as one to restart.
        EXPECT_EQ(stream.get_status(), 2);  // still counts as playing
    }
    EXPECT_TRUE(
        wait_until([&] { return source_int(stream.source, AL_SOURCE_STATE) == AL_PLAYING; }, 2.0));
    EXPECT_TRUE(stream.playing);
}

TEST_F(StreamAudioTest, ChannelSettingsReachTheSource) {
    media->add_sound("mono", dir.write("mono.wav", wav(tone(1.0, 1, kRate, 300.0), 1, kRate)));
    media->play(*media->sounds["mono"], 3, 0);
    const ALuint source = media->channels[3].sound->source;

    media->set_channel_frequency(3, 22050.9);
    ALfloat pitch = 0.0f;
    alGetSourcef(source, AL_PITCH, &pitch);
    // 22050.9 / 44100 would be about 0.50002; the exact 0.5 shows the fraction of the frequency is
    // dropped before dividing.
    EXPECT_FLOAT_EQ(pitch, 0.5f);

    struct Case {
        double volume;
        float gain;
    } volumes[] = {{150.0, 1.0f}, {-5.0, 0.0f}, {25.0, 0.25f}};
    for (const Case& c : volumes) {
        media->set_channel_volume(3, c.volume);
        ALfloat gain = -1.0f;
        alGetSourcef(source, AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(gain, c.gain) << c.volume;
    }

    media->set_channel_pan(3, 200.0);  // a mono sound is placed to the right
    ALfloat x = 0.0f, y = 0.0f, z = 1.0f;
    alGetSource3f(source, AL_POSITION, &x, &y, &z);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.0f);
    // y is a negative zero, so a plain equality alone would not tell it from 0.
    EXPECT_TRUE(std::signbit(y));
    EXPECT_EQ(z, 0.0f);
    media->set_channel_pan(3, -100.0);
    alGetSource3f(source, AL_POSITION, &x, &y, &z);
    EXPECT_EQ(x, -1.0f);
}

TEST_F(StreamAudioTest, BusyChannelsAreSkippedAndFinishedOnesReused) {
    media->add_sound("beep", dir.write("beep.wav", wav(tone(0.2, 2, kRate, 500.0), 2, kRate)));
    SoundData& beep = *media->sounds["beep"];
    for (int c = 0; c < 32; ++c) {
        media->play(beep, c, 0);
    }
    const ZentrovaAudio::SoundBase* first = media->channels[0].sound.get();
    // Channel -1 asks for a free channel; with all 32 busy the call replaces nothing.
    media->play(beep, -1, 1);
    EXPECT_EQ(media->channels[0].sound.get(), first);  // all busy: nothing replaced

    media->stop_all();
    media->play(beep, 0, 1);  // once through, 0.2 s
    EXPECT_TRUE(media->is_channel_playing(0));
    EXPECT_TRUE(wait_until([&] { return !media->is_channel_playing(0); }, 3.0));
    // With channel 0 finished it is the first free one, so the new sound lands there.
    media->play(beep, -1, 1);
    EXPECT_NE(media->channels[0].sound.get(), first);
}

TEST_F(StreamAudioTest, SoundsOfAReplacedNamedSoundFallSilent) {
    const std::string path = dir.write("x.wav", wav(tone(1.0, 2, kRate, 500.0), 2, kRate));
    media->add_sound("x", path);
    media->play(*media->sounds["x"], 8, 0);
    EXPECT_TRUE(media->is_channel_playing(8));
    // Adding the same name again replaces its samples, which detaches and silences the sound still
    // playing them.
    media->add_sound("x", path);
    EXPECT_FALSE(media->is_channel_playing(8));
    EXPECT_EQ(source_int(media->channels[8].sound->source, AL_SOURCE_STATE), AL_STOPPED);
}

}  // namespace

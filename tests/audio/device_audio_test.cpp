// Opening and closing the audio device on OpenAL Soft's null backend: the
// start-up line, the streaming thread, and a shut-down with streams still
// registered that neither waits long nor fails.
#include "audio/audio_device.h"

#include <gtest/gtest.h>

#include "audio/audio_fixtures.h"
#include "audio/media.h"
#include "audio/sound_stream.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

using namespace audio_fixtures;

namespace {

TEST(AudioDevice, OpensPlaysAndClosesWithStreamsStillRegistered) {
    begin_stdout_capture();
    auto media = std::make_unique<Media>();
    const std::string out = end_stdout_capture();
    ASSERT_NE(global_audio_device, nullptr);
    AudioDevice& device = *global_audio_device;
    ASSERT_NE(device.context, nullptr);
    EXPECT_EQ(out.rfind("Audio initialized: ", 0), 0u) << out;
    EXPECT_NE(out.find(", OpenAL Soft, "), std::string::npos) << out;
    EXPECT_TRUE(device.direct_channels);
    EXPECT_TRUE(device.thread.joinable());

    TempDir dir;
    const std::string path = dir.write("long.wav", wav(ramp(8 * 44100 * 2), 2, 44100));
    for (int c = 0; c < 5; ++c) {
        media->play_file(path, c, 0);
    }
    EXPECT_EQ(device.streams.size(), 5u);
    for (int c = 0; c < 5; ++c) {
        EXPECT_TRUE(media->is_channel_playing(c));
    }

    close_audio();
    EXPECT_FALSE(device.thread.joinable());
    EXPECT_EQ(device.context, nullptr);
    EXPECT_EQ(device.device, nullptr);
    EXPECT_TRUE(device.quit);

    // Nothing is current any more: the player and its streams go quietly, and a
    // second close does nothing.
    media.reset();
    EXPECT_TRUE(device.streams.empty());
    close_audio();
    ZentrovaAudio::SoundStream late(path);
    late.play();
    EXPECT_EQ(global_audio_device, &device);
}

}  // namespace

// Without a sound device: start-up reports it once on standard error, the
// player and its channels keep working silently, and shutting down neither
// waits nor fails.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "audio/audio_device.h"
#include "audio/audio_fixtures.h"
#include "audio/media.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

using namespace audio_fixtures;

namespace {

TEST(NoDevice, TheGameRunsSilently) {
    // No backend by this name exists, so no device can open on any machine.
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    begin_stdout_capture();
    begin_stderr_capture();
    auto media = std::make_unique<Media>();
    const std::string err = end_stderr_capture();
    EXPECT_EQ(end_stdout_capture(), "");
    EXPECT_NE(err.find("Device open failed\n"), std::string::npos) << err;
    ASSERT_NE(global_audio_device, nullptr);
    EXPECT_EQ(global_audio_device->device, nullptr);
    EXPECT_FALSE(global_audio_device->thread.joinable());

    TempDir dir;
    media->play_file(dir.write("a.wav", wav(ramp(44100 * 2 * 4), 2, 44100)), 4, 0);
    media->add_sound("b", dir.write("b.wav", wav(ramp(1000), 1, 8000)));
    media->play(*media->sounds["b"], -1, 0);
    media->set_channel_volume(4, 50.0);
    EXPECT_EQ(media->channels[4].volume, 50.0);
    // A source state that cannot be read counts as stopped; only the stream's
    // own playing flag keeps its channel busy.
    EXPECT_TRUE(media->is_channel_playing(4));
    EXPECT_TRUE(media->channels[0].is_free());
    EXPECT_EQ(global_audio_device->streams.size(), 1u);

    close_audio();
    EXPECT_TRUE(global_audio_device->quit);
    media.reset();
    EXPECT_TRUE(global_audio_device->streams.empty());
}

}  // namespace

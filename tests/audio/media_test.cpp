// The sound player without a device: channel choice, channel settings carried
// to new sounds, loop counts, range checks, the stream threshold of named
// sounds and the named-sound table. Fake sounds stand in where a test needs a
// channel to be busy.
#include "audio/media.h"

#include <gtest/gtest.h>

#include "audio/audio_fixtures.h"
#include "audio/sound_table.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

using namespace audio_fixtures;

namespace {

// One log is shared by every FakeSound a FakeData makes, so tests count creations, plays and
// destructions across channels.
struct FakeLog {
    int created = 0;
    int destroyed = 0;
    int played = 0;
    bool looped = false;
    int status = 2;  // what new sounds report: busy unless changed
};

class FakeSound : public ZentrovaAudio::SoundBase {
public:
    // status is copied from the log when the sound is made, so changing log.status affects only
    // sounds created afterwards.
    explicit FakeSound(FakeLog& log) : log_(log), status_(log.status) {
        ++log_.created;
        format = AL_FORMAT_STEREO16;
    }
    ~FakeSound() override { ++log_.destroyed; }
    int get_status() const override { return status_; }
    void play() override { ++log_.played; }
    // A stopped fake reports status 0 from then on, the same value the tests use for a finished
    // sound.
    void stop() override { status_ = 0; }
    int get_sample_rate() const override { return 44100; }
    void set_loop(bool loop) override { log_.looped = loop; }
    void set_position(double) override {}
    double get_position() const override { return 0.0; }

private:
    FakeLog& log_;
    int status_;
};

class FakeData : public SoundData {
public:
    // Reporting is_stream false makes every fake sound a non-streamed one for the channel that
    // plays it.
    std::unique_ptr<ZentrovaAudio::SoundBase> create_sound(bool& is_stream) override {
        is_stream = false;
        return std::make_unique<FakeSound>(log);
    }
    FakeLog log;
};

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        begin_stderr_capture();  // "Device open failed" and the backends' noise
        media = std::make_unique<Media>();
        end_stderr_capture();
    }
    void TearDown() override { media.reset(); }
    std::unique_ptr<Media> media;
    FakeData data;
};

TEST_F(MediaTest, StartsWithEveryChannelFreeAtFullVolume) {
    EXPECT_EQ(media->get_channel_volume(0), 100.0);
    EXPECT_EQ(media->get_channel_volume(31), 100.0);
    for (const SoundChannel& channel : media->channels) {
        EXPECT_FALSE(channel.locked);
        EXPECT_EQ(channel.sound, nullptr);
        EXPECT_EQ(channel.volume, 100.0);
        EXPECT_EQ(channel.frequency, 0.0);
        EXPECT_EQ(channel.pan, 0.0);
        EXPECT_TRUE(channel.is_free());
    }
    EXPECT_EQ(media->channels.size(), 32u);
}

TEST_F(MediaTest, FirstFreeChannelSkipsBusyAndLockedOnes) {
    for (int c = 0; c < 5; ++c) {
        media->play(data, c, 1);
    }
    media->channels[5].locked = true;
    // Channels 0 to 4 hold sounds reporting status 2 and channel 5 is locked, so -1 has to pick
    // channel 6.
    media->play(data, -1, 1);
    EXPECT_NE(media->channels[6].sound, nullptr);
    EXPECT_EQ(media->channels[5].sound, nullptr);
    EXPECT_TRUE(media->is_channel_playing(6));

    for (int c = 0; c < 32; ++c) {
        media->play(data, c, 1);
    }
    const int created = data.log.created;
    media->play(data, -1, 1);  // all 32 busy: nothing happens
    EXPECT_EQ(data.log.created, created);

    // The new sound on channel 20 reports 0, so the channel counts as free. The following play
    // with -1 finds it, and created rises by 2.
    data.log.status = 0;  // a sound that has finished frees its channel
    media->play(data, 20, 1);
    media->play(data, -1, 1);
    EXPECT_EQ(data.log.created, created + 2);
}

TEST_F(MediaTest, ChannelNumbersOutsideTheRangeDoNothing) {
    // -2 is included because -1 alone means "first free channel" in play.
    for (int c : {32, 33, 1000, -2, -1000}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(media->get_channel_volume(c), 0.0);
        media->play(data, c, 1);
        media->set_channel_volume(c, 5.0);
        media->set_channel_pan(c, 5.0);
        media->set_channel_frequency(c, 5.0);
        media->stop_channel(c);
        EXPECT_FALSE(media->is_channel_playing(c));
    }
    EXPECT_EQ(data.log.created, 0);
}

// Volume is clamped to 0..100 when stored. Pan is stored as given, but a new sound gets pan / 100
// clamped to -1..1: 50 gives 0.5, 250 gives 1.0 and -100 gives -1.0.
TEST_F(MediaTest, SettingsAreClampedStoredAndCarriedToNewSounds) {
    struct Case {
        double volume, stored_volume, pan, sound_pan;
    } cases[] = {
        {150.0, 100.0, 50.0, 0.5},
        {-5.0, 0.0, 250.0, 1.0},
        {42.5, 42.5, -100.0, -1.0},
    };
    for (const Case& c : cases) {
        media->set_channel_volume(3, c.volume);
        media->set_channel_pan(3, c.pan);
        EXPECT_EQ(media->channels[3].volume, c.stored_volume);
        EXPECT_EQ(media->get_channel_volume(3), c.stored_volume);
        EXPECT_EQ(media->channels[3].pan, c.pan);
        media->play(data, 3, 1);
        EXPECT_EQ(media->channels[3].sound->pan, c.sound_pan);
    }
    // Frequency is stored unclamped and unrounded, fraction included.
    media->set_channel_frequency(3, 22050.9);
    EXPECT_EQ(media->channels[3].frequency, 22050.9);
    EXPECT_EQ(clamp_volume(100.5), 100.0);
}

// 0 loops forever; 1 and negative counts play once unlooped; 3 also plays once unlooped but prints
// a message. Every case plays exactly once.
TEST_F(MediaTest, LoopCounts) {
    struct Case {
        int loops;
        bool looped;
        const char* message;
    } cases[] = {
        {0, true, ""},
        {1, false, ""},
        {-4, false, ""},
        {3, false, "Invalid number of loops (3)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        data.log.looped = false;
        const int played = data.log.played;
        begin_stdout_capture();
        media->play(data, 7, c.loops);
        EXPECT_EQ(end_stdout_capture(), c.message);
        EXPECT_EQ(data.log.looped, c.looped);
        EXPECT_EQ(data.log.played, played + 1);
    }
}

// The second play on channel 9 destroys the first sound (1). stop_channel destroys the second (2).
// stop_all destroys those on channels 1 and 2 (4).
TEST_F(MediaTest, PlayingAgainReplacesTheSoundAndStopReleasesIt) {
    media->play(data, 9, 1);
    media->play(data, 9, 1);
    EXPECT_EQ(data.log.created, 2);
    EXPECT_EQ(data.log.destroyed, 1);
    media->stop_channel(9);
    EXPECT_EQ(data.log.destroyed, 2);
    EXPECT_EQ(media->channels[9].sound, nullptr);
    media->play(data, 1, 1);
    media->play(data, 2, 1);
    media->stop_all();
    EXPECT_EQ(data.log.destroyed, 4);
}

// A file of exactly 524288 bytes is loaded into memory (SoundMemory); one byte more makes it
// stream from the file (SoundFile). The extra byte follows the data chunk, so the RIFF header
// still matches the exact file.
TEST_F(MediaTest, NamedSoundsStreamOnlyAboveTheThreshold) {
    TempDir dir;
    // 44-byte header plus 524244 data bytes: exactly 524288 bytes. One byte more
    // after the data chunk makes the file 524289 bytes long.
    const std::string exact = wav(ramp(524244 / 2), 1, 44100);
    ASSERT_EQ(exact.size(), 524288u);
    media->add_sound("exact", dir.write("exact.wav", exact));
    media->add_sound("over", dir.write("over.wav", exact + "x"));
    EXPECT_NE(dynamic_cast<SoundMemory*>(media->sounds["exact"].get()), nullptr);
    EXPECT_NE(dynamic_cast<SoundFile*>(media->sounds["over"].get()), nullptr);

    media->play(*media->sounds["exact"], 0, 1);
    media->play(*media->sounds["over"], 1, 1);
    EXPECT_FALSE(media->channels[0].is_stream);
    EXPECT_TRUE(media->channels[1].is_stream);

    // A file played by name always streams, however small.
    media->play_file(dir.write("tiny.wav", wav(ramp(10), 1, 8000)), 2, 1);
    EXPECT_TRUE(media->channels[2].is_stream);
}

// Adding the same name again detaches the sound still playing on channel 4. The channel then
// counts as free but keeps the sound pointer, and stop_channel does not release it. The next play
// replaces it with an attached sound.
TEST_F(MediaTest, ReplacingANamedSoundDetachesItsPlayingSounds) {
    TempDir dir;
    const std::string path = dir.write("s.wav", wav(ramp(100), 2, 8000));
    media->add_sound("s", path);
    media->play(*media->sounds["s"], 4, 0);
    media->add_sound("s", path);
    ASSERT_NE(media->channels[4].sound, nullptr);
    EXPECT_TRUE(media->channels[4].sound->detached);
    EXPECT_TRUE(media->channels[4].is_free());
    media->stop_channel(4);  // a detached sound stays until the next play
    EXPECT_NE(media->channels[4].sound, nullptr);
    media->set_channel_volume(4, 10.0);
    media->play(*media->sounds["s"], 4, 1);
    EXPECT_FALSE(media->channels[4].sound->detached);
}

// A missing file prints one line on stdout and throws nothing. Playing that name later leaves the
// channel free.
TEST_F(MediaTest, MissingNamedFileIsReportedOnceAndPlaysNothing) {
    TempDir dir;
    const std::string path = dir.at("nowhere.wav");
    begin_stdout_capture();
    begin_stderr_capture();
    EXPECT_NO_THROW(media->add_sound("gone", path));
    end_stderr_capture();
    EXPECT_EQ(end_stdout_capture(), "Could not load sound '" + path + "'\n");
    media->play_sample("gone", 3, 1);
    EXPECT_TRUE(media->channels[3].is_free());
}

// set_sounds_path adds a trailing slash to the folder it stores.
TEST_F(MediaTest, FirstPlaySampleLoadsTheTableOnceFromTheSoundsFolder) {
    TempDir dir;
    for (const NamedSound& row : named_sound_table) {
        dir.write(row.file, wav(ramp(64), 1, 8000));
    }
    begin_stdout_capture();
    set_sounds_path(dir.path());
    EXPECT_EQ(end_stdout_capture(), "Set sounds path: " + dir.path() + "\n");
    EXPECT_EQ(sounds_folder, dir.path() + "/");

    // sound_table_loaded is global and may already be set by an earlier test, so it is reset to
    // make this play_sample do the loading.
    sound_table_loaded = false;
    media->play_sample("No Such Sound", 5, 1);  // nothing plays; the table loads all the same
    EXPECT_TRUE(sound_table_loaded);
    EXPECT_EQ(media->sounds.size(), named_sound_table.size());
    EXPECT_TRUE(media->channels[5].is_free());
    EXPECT_EQ(media->channels[5].sound, nullptr);

    media->play_sample("Select", 5, 1);
    EXPECT_NE(media->channels[5].sound, nullptr);
    const SoundData* select = media->sounds["Select"].get();
    // The pointer stays the same, so the table's sounds are not made again on later plays.
    media->play_sample("Select", 6, 1);  // the table is not loaded again
    EXPECT_EQ(media->sounds["Select"].get(), select);
}

}  // namespace

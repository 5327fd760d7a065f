// The sound side of death through the gameplay harness on OpenAL Soft's null
// backend, seed 0: the ambiance stops and the music plays on, F9 still skips
// the song but no new one starts, and Escape stops every channel and restarts
// the game, during the death sequence too.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_fixtures.h"
#include "audio/media.h"
#include "gameplay/holders.h"
#include "support/alchemist_world.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace {

constexpr int kMusic = 4;
constexpr int kChannels = 32;
constexpr int kInitialization = 0;

class DeathSound : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }

    // A new game after its first tick of play.
    void fresh() {
        world.reset();
        begin_stdout_capture();  // the visit's loading lines
        world = std::make_unique<AlchemistWorld>();
        world->tick();
        end_stdout_capture();
        media = world->game.manager().media.get();
        // A song of silence, long enough to play through a test.
        ::mkdir(songs.at("Music").c_str(), 0755);
        songs.write("Music/Song.wav",
                    audio_fixtures::wav(std::vector<int16_t>(44100 * 2 * 20), 2, 44100));
        song = songs.path() + "/Music/Song.wav";
        // A short sound held in memory, for filling every channel.
        songs.write("Loop.wav", audio_fixtures::wav(std::vector<int16_t>(4410), 1, 44100));
        media->add_sound("Test Loop", songs.at("Loop.wav"));
    }

    void play_loop(int channel) { media->play(*media->sounds.at("Test Loop"), channel, 0); }

    void die() {
        Active& self = world->alchemist();
        auto& spike = static_cast<Active&>(world->create(type::Dangers, self.x, self.y));
        spike.set_animation(12);
        world->tick();
        ASSERT_TRUE(world->game.flag(group_death));
    }

    TempDir songs;
    std::string song;
    std::unique_ptr<AlchemistWorld> world;
    Media* media = nullptr;
};

TEST_F(DeathSound, TheAmbianceStopsTheMusicPlaysOnAndF9StartsNoNewSong) {
    // The map's playlist would start a song at once if the music events ran.
    world->game.global_strings().set(global_string::kWorldFolder, songs.path());
    INI& level = world->game.ini(type::LevelIni);
    level.set_group_string("Songs", "A", "Music/Song.wav");
    level.set_group_string(level.current_group, "Playlist", "Songs");
    for (int channel = 0; channel < kMusic; ++channel) {
        play_loop(channel);
    }
    media->play_file(song, kMusic, 1);
    world->game.values(type::MusicValues).set(music_value::kTicksToNextSong, 5);
    die();
    world->ticks(10);
    for (int channel = 0; channel < kMusic; ++channel) {
        EXPECT_FALSE(media->is_channel_playing(channel)) << channel;
    }
    EXPECT_TRUE(media->is_channel_playing(kMusic));

    const std::size_t plays = world->game.play_requests().size();
    world->tick({}, {keys::kF9});
    EXPECT_FALSE(media->is_channel_playing(kMusic));
    EXPECT_EQ(world->game.values(type::MusicValues).get(music_value::kTicksToNextSong), 0);
    world->ticks(5);
    EXPECT_FALSE(media->is_channel_playing(kMusic));
    EXPECT_EQ(world->game.play_requests().size(), plays);
}

TEST_F(DeathSound, EscapeStopsEveryChannelAndRestartsTheGame) {
    for (const bool dying : {false, true}) {
        fresh();
        if (dying) {
            die();
            world->ticks(99);  // counts 1 to 99; the next tick is count 100
            ASSERT_EQ(world->game.values(kFrameVariablesType).get(frame_value::kDeathTicks), 100);
        }
        for (int channel = 0; channel < kChannels; ++channel) {
            play_loop(channel);
            ASSERT_TRUE(media->is_channel_playing(channel)) << channel;
        }
        capture_stdout([&] { world->tick({}, {keys::kEscape}); });
        EXPECT_EQ(world->game.current_frame_index(), kInitialization) << dying;
        for (int channel = 0; channel < kChannels; ++channel) {
            EXPECT_FALSE(media->is_channel_playing(channel)) << channel << " " << dying;
        }
    }
}

}  // namespace

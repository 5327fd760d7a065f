// The "Gameplay" frame's sounds through the gameplay harness on OpenAL Soft's
// null backend, tick by tick with the random generator at seed 0: event-sound
// requests and the loop "Sound", the ambiance glide, the music with its queue,
// playlist, pauses and F9, and the paths that world data may not name. Each
// test starts a visit of the fixture world, runs its first tick, then gives
// the Level Ini the maps it needs.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "audio/audio_fixtures.h"
#include "audio/media.h"
#include "core/expression.h"
#include "core/values.h"
#include "core/window.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/frame_object.h"
#include "runtime/ini.h"
#include "support/gameplay_harness.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

using namespace audio_fixtures;

namespace {

constexpr int kMusic = 4;
constexpr unsigned kUnderWater = 21;  // The Alchemist's value

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.global_strings().set(global_string::kWorldFolder, world.path());
        begin_stdout_capture();  // the visit's loading lines
        game.start();
        game.tick();
        end_stdout_capture();
        media = game.manager().media.get();
        set_random_seed(0);
        seen = game.play_requests().size();
    }

    void tick(std::initializer_list<int> pressed = {}) { game.tick({}, pressed); }
    FrameObject& holder(int id) { return *game.first(id); }
    INI& level() { return game.ini(type::LevelIni); }
    INI& save() { return game.ini(type::SavegameIni); }
    ObjectValues& music() { return game.values(type::MusicValues); }
    // The level data, with the map being played.
    void set_level(const std::string& text, const std::string& map) {
        level().load_string(text, false);
        level().set_group(map);
    }
    // The play requests made since the last call.
    std::vector<PlayRequest> take_plays() {
        const std::vector<PlayRequest>& all = game.play_requests();
        std::vector<PlayRequest> plays(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        return plays;
    }
    // A song of silence in the world folder, long enough to play on through a
    // test; returns its name there.
    std::string song(const std::string& name) {
        ::mkdir(world.at("Music").c_str(), 0755);
        world.write("Music/" + name, wav(std::vector<int16_t>(44100 * 2 * 20), 2, 44100));
        return "Music/" + name;
    }

    TempDir world;
    GameplayHarness game;
    Media* media = nullptr;
    std::size_t seen = 0;
};

// ---- Event sounds -------------------------------------------------------------

TEST_F(SoundTest, RequestsRotateOverTheEffectChannelsAndPanByTheSourcesX) {
    const double xs[] = {0, 200, 400, 800, 1000, -100};
    const double pans[] = {-15, -7.5, 0, 15, 15, -15};
    std::vector<int> channels;
    for (int r = 0; r < 18; ++r) {
        game.frame().request_sound(xs[r % 6], "Death", nullptr);
        const std::vector<PlayRequest> plays = take_plays();
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].what, "Hurt");
        EXPECT_DOUBLE_EQ(plays[0].pan, pans[r % 6]) << "x " << xs[r % 6];
        EXPECT_DOUBLE_EQ(plays[0].volume, 54);
        EXPECT_DOUBLE_EQ(plays[0].frequency, 44100);
        channels.push_back(plays[0].channel);
    }
    std::vector<int> expected;
    for (int c = 6; c <= 21; ++c) {
        expected.push_back(c);
    }
    expected.insert(expected.end(), {5, 6});
    EXPECT_EQ(channels, expected);
}

TEST_F(SoundTest, ALandStepAtSeedZero) {
    game.frame().request_sound(400, "Footstep", "Step Underwater=0");
    const std::vector<PlayRequest> plays = take_plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].what, "Footstep Dirt C");
    EXPECT_EQ(plays[0].channel, 6);
    EXPECT_EQ(plays[0].loops, 1);
    EXPECT_DOUBLE_EQ(plays[0].frequency, 33084);
    EXPECT_DOUBLE_EQ(plays[0].volume, 39);
}

TEST_F(SoundTest, EachRequestPlaysItsSamplesAtItsVolumeAndPitches) {
    auto letters = [](const std::string& prefix, const std::string& range) {
        std::set<std::string> names;
        for (char c : range) {
            names.insert(prefix + c);
        }
        return names;
    };
    const std::set<std::string> dirt = letters("Footstep Dirt ", "ABCDEFGHI");
    const std::set<std::string> underwater = letters("Footstep Underwater ", "ABC");
    const struct Case {
        const char* event;
        const char* variant;
        double volume;
        int base, spread;
        std::set<std::string> samples;
    } cases[] = {
        {"Footstep", "Step Underwater=0", 39, 33075, 10000, dirt},
        {"Footstep", "Jump Underwater=0", 51, 22050, 6000, letters("Footstep Dirt ", "ABCD")},
        {"Footstep", "Climb", 27.6, 44100, 10000, dirt},
        {"Footstep", "Hang", 39.6, 44100, 10000, letters("Footstep Dirt ", "ABC")},
        {"Footstep", "Step Underwater=1", 39, 33075, 10000, underwater},
        {"Footstep", "Jump Underwater=1", 42, 33075, 10000, underwater},
        {"Splash", "Up", 48, 33100, 20000, {"Splash Up"}},
        {"Splash", "Down", 48, 33100, 20000, {"Splash Down"}},
        {"Exploder", "Appear Type 0", 54, 60000, 5000, {"Exploder Appear"}},
        {"Exploder", "Appear Type 1", 54, 42000, 4000, {"Exploder Appear"}},
        {"Exploder", "Attack", 60, 40000, 8000, {"Exploder Attack"}},
        {"Death", nullptr, 54, 44100, 1, {"Hurt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + (c.variant ? c.variant : ""));
        std::set<std::string> heard;
        for (int r = 0; r < 200; ++r) {
            game.frame().request_sound(300, c.event, c.variant);
            const std::vector<PlayRequest> plays = take_plays();
            ASSERT_EQ(plays.size(), 1u);
            EXPECT_NEAR(plays[0].volume, c.volume, 1e-9);
            EXPECT_GE(plays[0].frequency, c.base);
            EXPECT_LT(plays[0].frequency, c.base + c.spread);
            EXPECT_EQ(plays[0].loops, 1);
            heard.insert(plays[0].what);
        }
        EXPECT_EQ(heard, c.samples);
    }
}

TEST_F(SoundTest, AJumpRotatesAndSetsItsChannelButPlaysNothing) {
    ObjectValues& sound = *holder(type::SoundValues).alterables;
    game.frame().request_sound(0, "Footstep", "Jump");
    EXPECT_TRUE(take_plays().empty());
    EXPECT_EQ(sound.get(sound_value::kChannel), 7);
    const SoundChannel& channel = media->channels[6];
    EXPECT_DOUBLE_EQ(channel.pan, -15);
    EXPECT_DOUBLE_EQ(channel.frequency, 44100);
    EXPECT_DOUBLE_EQ(channel.volume, 60);
    // Outside the audio group a request changes nothing at all.
    game.frame().groups.set(group_audio, false);
    game.frame().request_sound(800, "Death", nullptr);
    EXPECT_TRUE(take_plays().empty());
    EXPECT_EQ(sound.get(sound_value::kChannel), 7);
    EXPECT_DOUBLE_EQ(media->channels[7].volume, 100);
}

// ---- Ambiance -------------------------------------------------------------------

TEST_F(SoundTest, AmbianceGlidesToEachMapsSettings) {
    set_level(
        "[Loud]\nVolume=80\n[Half]\nVolume=40\nFrequency=30000\n"
        "[Map A]\nChannel 1=Loud\n[Map B]\nChannel 1=Half\n",
        "Map A");
    const SoundChannel& wind = media->channels[0];
    auto ticks_until = [&](double volume) {
        int ticks = 0;
        do {
            tick();
            ++ticks;
        } while (holder(type::AmbianceVolumes).alterables->get(1) != volume && ticks < 1000);
        return ticks;
    };
    EXPECT_EQ(ticks_until(80), 62);
    EXPECT_DOUBLE_EQ(wind.volume, 64);  // at the ambiance setting 80
    level().set_group("Map B");
    EXPECT_EQ(ticks_until(40), 31);
    EXPECT_DOUBLE_EQ(wind.volume, 32);
    tick();  // 14100 Hz down at 450 a tick take one tick more
    EXPECT_DOUBLE_EQ(holder(type::AmbianceFrequencies).alterables->get(1), 30000);

    // Under water the output drops an octave at once and returns on surfacing.
    // The flag holds only below a water line: on a dry map the splash events
    // clear it.
    ObjectValues& alchemist = *holder(type::TheAlchemist).alterables;
    FrameObject& water_line = *place_object(game.frame(), type::WaterSurface, 0, -100000, 4);
    alchemist.set(kUnderWater, 1);
    tick();
    EXPECT_DOUBLE_EQ(wind.frequency, 15000);
    water_line.set_y(100000);  // the Alchemist rises above it
    tick();
    EXPECT_EQ(alchemist.get(kUnderWater), 0);
    EXPECT_DOUBLE_EQ(wind.frequency, 30000);

    // Channel 2 has no setting on this map: from 30000 Hz back to 44100.
    ObjectValues& frequencies = *holder(type::AmbianceFrequencies).alterables;
    frequencies.set(2, 30000);
    int ticks = 0;
    while (frequencies.get(2) != 44100 && ticks < 1000) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 32);
    EXPECT_DOUBLE_EQ(media->channels[1].frequency, 44100);
    EXPECT_DOUBLE_EQ(media->channels[1].volume, 0);
}

TEST_F(SoundTest, AmbianceSettingsOutOfRangeAreHeldToWhatAChannelCanPlay) {
    const struct {
        const char* volume;
        const char* frequency;
        double settled_volume, settled_frequency;
    } cases[] = {
        {"250", "0", 100, 44100},  // 0 Hz would freeze the loop
        {"-20", "-5", 0, 44100},
        {"50", "1000000", 50, 384000},
        {"loud", "high", 0, 44100},  // not numbers: the defaults
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.volume) + " / " + c.frequency);
        set_level(std::string("[Odd]\nVolume=") + c.volume + "\nFrequency=" + c.frequency +
                      "\n[Map]\nChannel 3=Odd\n",
                  "Map");
        for (int t = 0; t < 800; ++t) {
            tick();
        }
        EXPECT_DOUBLE_EQ(holder(type::AmbianceVolumes).alterables->get(3), c.settled_volume);
        EXPECT_DOUBLE_EQ(holder(type::AmbianceFrequencies).alterables->get(3), c.settled_frequency);
        EXPECT_DOUBLE_EQ(media->channels[2].volume, c.settled_volume * 0.8);
    }
}

// ---- Music ------------------------------------------------------------------------

TEST_F(SoundTest, APlaylistAlternatesWithASilentPauseAfterEachSong) {
    const std::string one = song("One.wav"), two = song("Two.wav");
    set_level("[Songs]\nA=" + one + "\nB=" + two + "\n[Map]\nPlaylist=Songs\n", "Map");
    std::vector<std::string> played;
    for (int s = 0; s < 4; ++s) {
        // The song ends (the channel falls silent); the pause set when it
        // started is counted down from the next tick on.
        const double pause = music().get(music_value::kTicksToNextSong);
        media->stop_channel(kMusic);
        take_plays();
        int ticks = 0;
        std::vector<PlayRequest> plays;
        while (plays.empty() && ticks < 3000) {
            tick();
            ++ticks;
            plays = take_plays();
        }
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].channel, kMusic);
        EXPECT_EQ(plays[0].loops, 1);
        if (s > 0) {
            EXPECT_EQ(ticks, pause);
            EXPECT_GE(pause, 1200);
            EXPECT_LT(pause, 2400);
        }
        played.push_back(plays[0].what);
        // While the song plays the pause does not move.
        const double next_pause = music().get(music_value::kTicksToNextSong);
        tick();
        EXPECT_EQ(music().get(music_value::kTicksToNextSong), next_pause);
    }
    const std::string w = world.path() + "/";
    EXPECT_EQ(played, (std::vector<std::string>{w + two, w + one, w + two, w + one}));
}

TEST_F(SoundTest, AQueuedSongPlaysFirstOncePerSaveGame) {
    const std::string arrival = song("Arrival.wav"), theme = song("Theme.wav");
    set_level("[Songs]\nA=" + theme + "\n[Map]\nPlaylist=Songs\nQueue=" + arrival + "\n", "Map");
    game.frame().event_queue_song();
    tick();
    std::vector<PlayRequest> plays = take_plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].what, world.path() + "/" + arrival);
    EXPECT_EQ(save().get_group_string("Played Songs", arrival, ""), "1");
    EXPECT_GE(music().get(music_value::kTicksToNextSong), 1200);
    // The map's next set-up finds it played and queues nothing.
    game.frame().event_queue_song();
    EXPECT_EQ(holder(type::MusicValues).alterable_strings->get(music_string::kQueuedSong), "");

    // F9 stops the song; the next tick starts the playlist at once.
    tick({keys::kF9});
    EXPECT_FALSE(media->is_channel_playing(kMusic));
    EXPECT_EQ(music().get(music_value::kTicksToNextSong), 0);
    EXPECT_TRUE(take_plays().empty());
    tick();
    plays = take_plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].what, world.path() + "/" + theme);
}

TEST_F(SoundTest, WithoutAPlaylistTheMusicIsSilentAndTheLevelDataUnchanged) {
    for (const char* map : {"[Map]\nX=1\n", "[Map]\nPlaylist=Nowhere\n"}) {
        set_level(map, "Map");
        const IniData before = level().data;
        for (int t = 0; t < 3; ++t) {
            tick({keys::kF9});
        }
        tick();
        EXPECT_TRUE(take_plays().empty()) << map;
        EXPECT_EQ(level().data, before) << map;
        EXPECT_EQ(music().get(music_value::kTicksToNextSong), 0);
    }
}

TEST_F(SoundTest, SongsThatWouldLeaveTheWorldFolderOrAreNoFilesOpenNothing) {
    ::mkdir(world.at("Music").c_str(), 0755);
    ::mkdir(world.at("Music/Folder.ogg").c_str(), 0755);
    ASSERT_EQ(::mkfifo(world.at("Music/Pipe.ogg").c_str(), 0644), 0);
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"../x.ogg", "Refused path outside the world folder: ../x.ogg\n"},
        {"/etc/x", "Refused path outside the world folder: /etc/x\n"},
        {"..\\a.ogg", "Refused path outside the world folder: ..\\a.ogg\n"},
        {"Music/Pipe.ogg", "Could not load sound '" + world.path() + "/Music/Pipe.ogg'\n"},
        {"Music/Folder.ogg", "Could not load sound '" + world.path() + "/Music/Folder.ogg'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Once as a queued song, once as the only song of a playlist.
        set_level(
            std::string("[Songs]\nA=") + c.name + "\n[Map]\nPlaylist=Songs\nQueue=" + c.name + "\n",
            "Map");
        save().data.clear();
        game.frame().event_queue_song();
        begin_stdout_capture();
        tick();
        music().set(music_value::kTicksToNextSong, 1);
        tick();
        tick();
        EXPECT_EQ(end_stdout_capture(), c.line + c.line);
        EXPECT_TRUE(take_plays().empty());
        EXPECT_FALSE(media->is_channel_playing(kMusic));
    }
}

}  // namespace

// The menu music on OpenAL Soft's null device: "Game Title" starts it on its
// channel at the music volume, and "Credits" keeps music that already plays,
// also when Escape leaves the credits on their first tick.
#include <gtest/gtest.h>

#include "audio/media.h"
#include "core/values.h"
#include "frames/game_settings.h"
#include "runtime/frame.h"
#include "support/headless_game.h"
#include "support/output_capture.h"

namespace {

constexpr int kGameTitle = 2;
constexpr int kMainMenu = 3;
constexpr int kCredits = 7;

class MenuMusic : public ::testing::Test {
protected:
    HeadlessGame game{SALT_GAME_DIR};

    void SetUp() override {
        // The built game's song, at the path "Game.ini" names.
        game.write("Game.ini",
                   "[General]\nDefault World = Worlds/Quiet\nMenu Music = "
                   "Data/Menu.ogg\nPortable Mode = 1\n");
        game.start();
        begin_stdout_capture();
        game.tick();
        end_stdout_capture();
    }
    SoundChannel& music() { return game.manager->media->channels[sound_channel::kMusic]; }
};

TEST_F(MenuMusic, TitleLoopsTheMenuMusicAtTheMusicVolume) {
    game.manager->values->set(global_value::kMusicVolume, 50);
    game.manager->set_frame(kGameTitle);
    ASSERT_TRUE(music().is_free());
    game.tick();
    EXPECT_FALSE(music().is_free());
    EXPECT_EQ(music().volume, 50);
}

TEST_F(MenuMusic, CreditsKeepMusicThatPlaysAndEscapeLeavesItPlaying) {
    game.manager->set_frame(kGameTitle);
    game.tick();
    const ZentrovaAudio::SoundBase* playing = music().sound.get();
    ASSERT_NE(playing, nullptr);

    game.manager->set_frame(kCredits);
    EXPECT_EQ(game.tick({keys::kEscape}), 2);
    EXPECT_EQ(game.frame().index, kMainMenu);
    EXPECT_EQ(music().sound.get(), playing);  // not restarted
    EXPECT_FALSE(music().is_free());
}

TEST_F(MenuMusic, CreditsStartTheMusicOnAFreeChannel) {
    game.manager->set_frame(kCredits);
    game.tick({keys::kEscape});
    EXPECT_FALSE(music().is_free());
}

}  // namespace

// Winning through the gameplay harness on OpenAL Soft's null backend: the win
// start when the alchemist touches the marker with the winning item stored,
// the fader and the channel volumes falling together over 128 ticks, the
// ending and the request for "Credits"; the cases that do not win; and the
// mended forms: the keys cleared at the start, a death, a map change or the
// inventory screen coming first, and no death once the fade has begun. Play
// runs in the alchemist fixture world on a flat floor, with the alchemist
// standing at cell (5, 11).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/audio_fixtures.h"
#include "audio/media.h"
#include "core/expression.h"
#include "core/values.h"
#include "core/window.h"
#include "gameplay/holders.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/ini.h"
#include "support/alchemist_world.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

using namespace audio_fixtures;

namespace {

constexpr int kMusic = 4;
constexpr int kCredits = 7;
constexpr int kGameplay = 4;

// The alchemist world in play, with Gold in the Altar as the winning item.
struct WinStage {
    WinStage() {
        INI& level = game().ini(type::LevelIni);
        level.set_group_string("World", "Win Item", "Gold");
        level.set_group_string("World", "Win Container", "Altar");
        world.tick();  // play starts
        media = game().manager().media.get();
    }

    GameplayHarness& game() { return world.game; }
    Frame5& frame() { return world.game.frame(); }
    INI& save() { return game().ini(type::SavegameIni); }
    void deliver() { save().set_group_string("Altar", "Gold", "Stored"); }
    // A marker over the alchemist's start, or at x.
    FrameObject& marker(int x = AlchemistWorld::kStartX) {
        return world.create(type::WinSprite, x, AlchemistWorld::kStartY);
    }
    const ObjectList& faders() { return game().instances(type::WinFader); }
    int coefficient() { return faders()[0]->color.get_blend_coefficient(); }
    // A looping sound on the channel, at the volume.
    void play_on(int channel, double volume) {
        if (sound_file.empty()) {
            sound_file = files.at("loop.wav");
            files.write("loop.wav", wav(std::vector<int16_t>(44100), 1, 44100));
        }
        media->play_file(sound_file, channel, 0);
        media->set_channel_volume(channel, volume);
    }
    // Ticks until the fader asks for "Credits"; how many it took.
    int ticks_to_credits(std::initializer_list<int> held = {}) {
        int n = 0;
        while (game().current_frame_index() == kGameplay && n < 1000) {
            world.tick(held);
            ++n;
        }
        return n;
    }

    AlchemistWorld world;
    Media* media = nullptr;
    TempDir files;
    std::string sound_file;
};

TEST(Winning, TheFaderAndTheSoundFadeOver128TicksThenTheCreditsFollow) {
    WinStage stage;
    Media& media = *stage.media;
    stage.deliver();
    stage.marker();
    stage.play_on(kMusic, 50);
    stage.play_on(12, 80);
    media.set_channel_volume(30, 70);
    media.set_channel_volume(31, 90);
    stage.world.tick();  // S
    ASSERT_EQ(stage.faders().size(), 1u);
    const Active& fader = static_cast<const Active&>(*stage.faders()[0]);
    EXPECT_EQ(fader.layer, 7);
    EXPECT_EQ(fader.x_scale, 25);
    EXPECT_EQ(fader.y_scale, 16);
    EXPECT_EQ(stage.coefficient(), 253);
    EXPECT_FALSE(stage.game().flag(group_audio));
    EXPECT_FALSE(stage.game().flag(group_input));
    const INI& noted = stage.game().ini(type::ChannelFadeoutInitialVolumes);
    EXPECT_EQ(noted.get_group_string("General", "Channel 0", ""), "0");
    EXPECT_EQ(noted.get_group_string("General", "Channel 5", ""), "50");
    EXPECT_EQ(noted.get_group_string("General", "Channel 13", ""), "80");
    EXPECT_FALSE(noted.has_group_item("General", "Channel 31"));
    EXPECT_FLOAT_EQ(media.channels[kMusic].volume, map_range(253, 0, 255, 0, 50, true));

    for (int j = 1; j < 127; ++j) {
        stage.world.tick();  // S + j, the marker still touched
        ASSERT_EQ(stage.faders().size(), 1u) << j;
        EXPECT_EQ(stage.coefficient(), 253 - 2 * j) << j;
        EXPECT_EQ(stage.game().current_frame_index(), kGameplay) << j;
        EXPECT_EQ(stage.game().globals().get(global_value::kEndingSeen), 0) << j;
        if (j == 63) {
            EXPECT_NEAR(media.channels[kMusic].volume, 24.902, 0.0005);
            EXPECT_NEAR(media.channels[12].volume, 80 * 127 / 255.0, 0.0005);
        }
    }
    EXPECT_TRUE(media.is_channel_playing(kMusic));
    stage.world.tick();  // S + 127
    EXPECT_EQ(stage.game().current_frame_index(), kCredits);
    EXPECT_EQ(stage.game().globals().get(global_value::kEndingSeen), 1);
    EXPECT_FALSE(media.is_channel_playing(kMusic));
    EXPECT_FALSE(media.is_channel_playing(12));
    EXPECT_EQ(media.channels[kMusic].volume, 0);
    EXPECT_EQ(media.channels[30].volume, 70);
    EXPECT_EQ(media.channels[31].volume, 90);
}

// Only "Stored" in the winning container's group counts, and only while the
// marker is touched with nothing else under way.
TEST(Winning, NoWinUnlessTheItemIsStoredAndNothingElseIsUnderWay) {
    struct Case {
        const char* name;
        std::function<void(WinStage&)> arrange;
    };
    const std::vector<Case> cases = {
        {"item carried by the player",
         [](WinStage& t) { t.save().set_group_string("Player", "Gold", "Equipped"); }},
        {"item stored in another container",
         [](WinStage& t) { t.save().set_group_string("Chest", "Gold", "Stored"); }},
        {"item in the container under another value",
         [](WinStage& t) { t.save().set_group_string("Altar", "Gold", "Kept"); }},
        {"world without a winning item",
         [](WinStage& t) {
             t.deliver();
             t.game().ini(type::LevelIni).delete_group_item("World", "Win Item");
         }},
        {"marker not touched",
         [](WinStage& t) {
             t.deliver();
             t.world.place(AlchemistWorld::kStartX + 200, AlchemistWorld::kStartY);
         }},
        // The death trigger ran earlier in the same tick.
        {"death in the tick of the touch",
         [](WinStage& t) {
             t.deliver();
             t.frame().groups.set(group_death, true);
         }},
        // The old map's marker is still there until the end of the tick.
        {"map change pending",
         [](WinStage& t) {
             t.deliver();
             t.frame().groups.set(group_map_change, true);
             t.frame().groups.set(group_play_running, false);
         }},
        // The fader would lie under the inventory's layer.
        {"inventory screen open",
         [](WinStage& t) {
             t.deliver();
             t.frame().groups.set(group_inventory, true);
             t.frame().groups.set(group_play_running, false);
         }},
    };
    for (const Case& c : cases) {
        WinStage stage;
        stage.marker();
        c.arrange(stage);
        stage.world.tick();
        EXPECT_TRUE(stage.faders().empty()) << c.name;
        EXPECT_TRUE(stage.game().flag(group_input)) << c.name;
    }
}

// The input block stops at the win; the key values of its last tick must not
// walk the alchemist on through the fade, past the marker into the spikes.
TEST(Winning, ARightArrowHeldOntoTheMarkerStopsTheAlchemist) {
    WinStage stage;
    stage.deliver();
    stage.marker(AlchemistWorld::kStartX + 64);
    FrameObject& spikes =
        stage.world.create(type::Dangers, AlchemistWorld::kStartX + 112, AlchemistWorld::kStartY);
    spikes.alterables->set(0, 1);
    int walked = 0;
    while (stage.faders().empty() && walked < 120) {
        stage.world.tick({keys::kRight});
        ++walked;
    }
    ASSERT_EQ(stage.faders().size(), 1u) << "the marker was never reached";
    const ObjectValues& keyboard = stage.game().values(kKeyboardVariablesType);
    for (unsigned v = 0; v <= keyboard_value::kReadingEnabled; ++v) {
        if (v != keyboard_value::kRepeatCountdown) {
            EXPECT_EQ(keyboard.get(v), 0) << v;
        }
    }
    stage.world.ticks(30, {keys::kRight});
    const int stopped_x = stage.world.alchemist().x;
    EXPECT_EQ(stage.world.value(alchemist_value::kXSpeed), 0);
    EXPECT_LT(stopped_x, spikes.x - 16);
    EXPECT_EQ(stage.ticks_to_credits({keys::kRight}), 127 - 30);
    EXPECT_EQ(stage.game().globals().get(global_value::kEndingSeen), 1);
}

// Once the fader exists nothing kills: a spike that reaches the alchemist at
// S + 11 plays no death sound and starts no death sequence, and the credits
// come at S + 127 with the ending recorded.
TEST(Winning, ADeadlyTouchDuringTheFadeDoesNotStopTheWin) {
    WinStage stage;
    stage.deliver();
    stage.marker();
    stage.world.tick();  // S
    stage.world.ticks(10);
    auto& spike = static_cast<Active&>(
        stage.world.create(type::Dangers, stage.world.alchemist().x, stage.world.alchemist().y));
    spike.set_animation(12);  // as the level builder shows a spike
    spike.alterables->set(0, 1);
    const std::size_t plays = stage.game().play_requests().size();
    stage.world.tick();  // S + 11
    EXPECT_FALSE(stage.game().flag(group_death));
    EXPECT_TRUE(stage.game().flag(group_main));
    EXPECT_TRUE(stage.game().flag(group_play_running));
    EXPECT_EQ(stage.game().play_requests().size(), plays);
    EXPECT_EQ(stage.coefficient(), 253 - 22);
    EXPECT_EQ(stage.ticks_to_credits(), 127 - 11);
    EXPECT_EQ(stage.game().current_frame_index(), kCredits);
    EXPECT_EQ(stage.game().globals().get(global_value::kEndingSeen), 1);
}

}  // namespace

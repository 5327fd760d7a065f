// Speech bubbles: where the bubble hangs, which text it shows for the speech
// events of Containers.ini and the save game, and when it goes away.
#include <gtest/gtest.h>

#include <string>

#include "support/container_world.h"

namespace {

// The Sage stands at cell (12, 10), at (400, 336).
constexpr int kSageColumn = 12;
// Cells are 32 pixels wide with positions at their centres, so column 12 gives x = 12 * 32 + 16 =
// 400 and row 10 gives y = 10 * 32 + 16 = 336.
constexpr int kSageRow = 10;

// The default save: Salt carried, a Lantern stored in the Chest.
const std::string kSave =
    "[Chest]\nLantern=Stored\n\n[Player]\nSalt=Unequipped\n\n[Position]\nX=5\nX Map=1\nY=11\n";

// Builds a fresh world for each call, so no case sees the save or bubble state of another. It
// touches the Sage and runs one tick, which is enough for the speech to appear.
std::string speech_after_touch(const std::string& containers_ini) {
    ContainerWorld world(ContainerWorldSetup().with_containers(containers_ini).with_save(kSave));
    world.stand_on(world.container("Sage", kSageColumn, kSageRow));
    world.tick();
    return world.shown_speech();
}

TEST(SpeechBubble, HangsAboveTheContainerWithItsNameAndText) {
    ContainerWorld world(
        ContainerWorldSetup().with_containers("[Sage]\nText=Welcome.\n").with_save(kSave));
    world.stand_on(world.container("Sage", kSageColumn, kSageRow));
    world.tick();
    // The bubble hangs 96 left of and 160 above the container's centre: 400 - 96 = 304 and 336 -
    // 160 = 176.
    EXPECT_EQ(world.bubble().x, 304);
    EXPECT_EQ(world.bubble().y, 176);
    EXPECT_TRUE(world.bubble().visible);
    // The text is pinned to the bubble's action point, so it moves wherever the bubble goes.
    EXPECT_EQ(world.bubble_text().x, world.bubble().get_action_x());
    EXPECT_EQ(world.bubble_text().y, world.bubble().get_action_y());
    // The shown speech is the container's name in brackets, a space, then the chosen text.
    EXPECT_EQ(world.shown_speech(), "[Sage] Welcome.");

    // The first tick without a touch hides it.
    world.step_away();
    world.tick();
    EXPECT_FALSE(world.bubble().visible);
    EXPECT_EQ(world.shown_speech(), "");

    // Touched again, it comes back.
    world.stand_on(*world.game.first(type::ItemContainer));
    // One tick after a new touch is enough for the same text to return.
    world.tick();
    EXPECT_EQ(world.shown_speech(), "[Sage] Welcome.");
}

// Each case gives the Sage's groups after its default text.
TEST(SpeechBubble, TheLastEventWhoseConditionsHoldSpeaks) {
    struct Case {
        const char* what;
        std::string events;
        std::string speech;
    };
    // Events are read from 0 upwards and reading stops at the first missing number. Every
    // condition of an event must hold, and a check value other than Have or Have Not counts as
    // holding. The last event that holds wins; an event without Text shows an empty text after the
    // name.
    const Case cases[] = {
        {"no events", "", "[Sage] Welcome."},
        {"Have: carried",
         "[Sage Event 0]\nText=Salt!\nCondition 0 Item=Salt\nCondition 0 Check=Have\n"
         "Condition 0 Container=Player\n",
         "[Sage] Salt!"},
        {"Have: not carried",
         "[Sage Event 0]\nText=Lantern!\nCondition 0 Item=Lantern\nCondition 0 Check=Have\n"
         "Condition 0 Container=Player\n",
         "[Sage] Welcome."},
        {"Have Not: not carried",
         "[Sage Event 0]\nText=No lantern.\nCondition 0 Item=Lantern\n"
         "Condition 0 Check=Have Not\nCondition 0 Container=Player\n",
         "[Sage] No lantern."},
        {"Have Not: carried",
         "[Sage Event 0]\nText=No salt.\nCondition 0 Item=Salt\nCondition 0 Check=Have Not\n"
         "Condition 0 Container=Player\n",
         "[Sage] Welcome."},
        {"Have: stored in a container",
         "[Sage Event 0]\nText=The chest glows.\nCondition 0 Item=Lantern\n"
         "Condition 0 Check=Have\nCondition 0 Container=Chest\n",
         "[Sage] The chest glows."},
        {"another check value holds",
         "[Sage Event 0]\nText=Maybe.\nCondition 0 Item=Gold\nCondition 0 Check=Perhaps\n",
         "[Sage] Maybe."},
        {"one failing condition of two",
         "[Sage Event 0]\nText=Both!\nCondition 0 Item=Salt\nCondition 0 Check=Have\n"
         "Condition 0 Container=Player\nCondition 1 Item=Gold\nCondition 1 Check=Have\n"
         "Condition 1 Container=Player\n",
         "[Sage] Welcome."},
        {"two events hold", "[Sage Event 0]\nText=First.\n\n[Sage Event 1]\nText=Second.\n",
         "[Sage] Second."},
        {"a later event fails",
         "[Sage Event 0]\nText=First.\n\n[Sage Event 1]\nText=Second.\nCondition 0 Item=Gold\n"
         "Condition 0 Check=Have\nCondition 0 Container=Player\n",
         "[Sage] First."},
        {"events 0, 1 and 3: 3 is never read",
         "[Sage Event 0]\nText=First.\n\n[Sage Event 1]\nText=Second.\n\n"
         "[Sage Event 3]\nText=Fourth.\n",
         "[Sage] Second."},
        {"an event without text", "[Sage Event 0]\nCondition 0 Item=Salt\n", "[Sage] "},
    };
    for (const Case& c : cases) {
        // The default text group comes first, so "Welcome." is what shows when no event holds.
        EXPECT_EQ(speech_after_touch("[Sage]\nText=Welcome.\n\n" + c.events), c.speech) << c.what;
    }
}

// Events alone do not make a container speak; its own group must carry a Text, even when an event
// would hold.
TEST(SpeechBubble, AContainerWithoutTextNeverSpeaks) {
    ContainerWorld world(
        ContainerWorldSetup().with_containers("[Sage Event 0]\nText=Hello.\n").with_save(kSave));
    world.stand_on(world.container("Sage", kSageColumn, kSageRow));
    world.tick();
    EXPECT_EQ(world.shown_speech(), "");
    // The touch leaves the bubble at -220, off screen, where the visit put it.
    EXPECT_EQ(world.bubble().x, -220);  // still where the visit put it, off screen
}

TEST(SpeechBubble, TheTextFollowsTheSaveGameAtOnce) {
    ContainerWorld world(
        ContainerWorldSetup()
            .with_containers("[Sage]\nText=Bring gold.\n\n[Sage Event 0]\n"
                             "Text=Thank you.\nCondition 0 Item=Gold\n"
                             "Condition 0 Check=Have\nCondition 0 Container=Sage\n")
            .with_save(kSave));
    world.stand_on(world.container("Sage", kSageColumn, kSageRow));
    world.tick();
    EXPECT_EQ(world.shown_speech(), "[Sage] Bring gold.");
    // Conditions are evaluated again on every tick while the player stays on the container.
    // Storing Gold in the Sage's own group therefore switches the speech on the next tick, without
    // a new touch.
    world.save().set_group_string("Sage", "Gold", "Stored");
    world.tick();
    EXPECT_EQ(world.shown_speech(), "[Sage] Thank you.");
}

// The bubble goes to the first container of the touched name.
TEST(SpeechBubble, NamesakesShareTheBubbleOfTheFirst) {
    ContainerWorld world(
        ContainerWorldSetup().with_containers("[Sage]\nText=Hello.\n").with_save(kSave));
    // This second Sage comes before the touched one in the world, so it owns the bubble: 3 * 32 +
    // 16 - 96 = 16, while the speech still uses the touched Sage's name.
    world.container("Sage", 3, 10);
    world.stand_on(world.container("Sage", kSageColumn, kSageRow));
    world.tick();
    EXPECT_EQ(world.bubble().x, 3 * 32 + 16 - 96);
    EXPECT_EQ(world.shown_speech(), "[Sage] Hello.");
}

}  // namespace

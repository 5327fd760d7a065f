// Transmutation through the gameplay harness: the reaction counters in the
// save game tick by tick, the actions once the time has come, two reactions
// competing for one item, the counters across the inventory screen, a map
// change, death and a new visit, the odd forms of reaction data, reactions on
// groups of the save game that are no container, and the container panel's
// indicator. Each test runs the first tick of the fixture world (Chest holds
// Lantern, the player carries Salt) and then gives Reactions.ini its text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>

#include "core/values.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "objects/type_ids.h"
#include "runtime/frame_object.h"
#include "runtime/ini.h"
#include "support/gameplay_harness.h"
#include "support/output_capture.h"

namespace {

class TransmutationTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture_stdout([&] {
            game.start();
            game.tick();
        });
    }

    void reactions(const std::string& text) {
        game.ini(type::ReactionsIni).load_string(text, false);
    }
    INI& save() { return game.ini(type::SavegameIni); }
    void store(const std::string& container, const std::string& item) {
        save().set_group_string(container, item, "Stored");
    }
    // The counter of a reaction, or nothing when it has none.
    std::optional<std::string> counter(const std::string& reaction) {
        if (!save().has_group_item("Reactions", reaction)) {
            return std::nullopt;
        }
        return save().get_group_string("Reactions", reaction, "");
    }
    bool stored(const std::string& container, const std::string& item) {
        return save().has_group_item(container, item);
    }
    void tick() { game.tick(); }

    GameplayHarness game;
    Frame5& frame = game.frame();
};

const char* const kBrew =
    "[Brew]\nContainer=Chest\nTime=3\nCondition 0=Salt\nCondition 1=Lantern\n"
    "Action 0=-Salt\nAction 1=+Gold\n";

TEST_F(TransmutationTest, TheCounterGrowsEachTickAndTheActionsRunWhenItReachesTheTime) {
    reactions(kBrew);
    store("Chest", "Salt");
    tick();
    EXPECT_EQ(counter("Brew"), "1");
    EXPECT_FALSE(game.flag(group_refresh_slots));
    tick();
    EXPECT_EQ(counter("Brew"), "2");
    EXPECT_TRUE(stored("Chest", "Salt"));
    EXPECT_FALSE(stored("Chest", "Gold"));
    tick();  // t + 2
    EXPECT_EQ(counter("Brew"), "3");
    EXPECT_FALSE(stored("Chest", "Salt"));
    EXPECT_EQ(save().get_group_string("Chest", "Gold", ""), "Stored");
    EXPECT_TRUE(stored("Chest", "Lantern"));
    EXPECT_TRUE(game.flag(group_refresh_slots));
    // The actions consumed a condition: the counter goes in the next tick.
    tick();
    EXPECT_EQ(counter("Brew"), std::nullopt);
    for (Group g : {group_reaction_ok, group_condition_check, group_reaction_actions}) {
        EXPECT_FALSE(game.flag(g)) << g;
    }
}

TEST_F(TransmutationTest, AConditionGoneForOneTickStartsTheCountAgain) {
    reactions(kBrew);
    store("Chest", "Salt");
    tick();
    tick();
    EXPECT_EQ(counter("Brew"), "2");
    save().delete_group_item("Chest", "Salt");
    tick();
    EXPECT_EQ(counter("Brew"), std::nullopt);
    store("Chest", "Salt");
    tick();
    EXPECT_EQ(counter("Brew"), "1");
    EXPECT_FALSE(stored("Chest", "Gold"));
}

// The reactions run in name order, each seeing what the one before changed.
TEST_F(TransmutationTest, TheFirstReactionByNameTakesTheItemBothNeed) {
    reactions(
        "[Second]\nContainer=Chest\nTime=1\nCondition 0=Salt\nAction 0=+Silver\n"
        "[First]\nContainer=Chest\nTime=1\nCondition 0=Salt\nAction 0=-Salt\nAction 1=+Gold\n");
    store("Chest", "Salt");
    tick();
    EXPECT_TRUE(stored("Chest", "Gold"));
    EXPECT_FALSE(stored("Chest", "Silver"));
    EXPECT_EQ(counter("First"), "1");
    EXPECT_EQ(counter("Second"), std::nullopt);
}

TEST_F(TransmutationTest, CountersRunWheneverTheMainGroupDoesAndLiveInTheSaveGame) {
    reactions("[Brew]\nContainer=Chest\nTime=1000\nCondition 0=Lantern\n");
    tick();
    EXPECT_EQ(counter("Brew"), "1");

    // The inventory screen pauses play, not the reactions.
    frame.groups.set(group_inventory, true);
    frame.groups.set(group_play_running, false);
    tick();
    EXPECT_EQ(counter("Brew"), "2");
    frame.groups.set(group_inventory, false);

    // A map change: the old map goes, the new one is built, play restarts.
    frame.groups.set(group_map_change, true);
    tick();
    tick();
    EXPECT_EQ(counter("Brew"), "4");

    // From its second step on, the death sequence stops the main group.
    frame.groups.set(group_main, false);
    tick();
    EXPECT_EQ(counter("Brew"), "4");

    // The next visit reads the save game again: the fixture's default save
    // has no counter.
    capture_stdout([&] {
        game.start();
        tick();
    });
    EXPECT_EQ(counter("Brew"), "1");
}

TEST(TransmutationVisits, TheCountRevertsToTheSlotFileOnANewVisit) {
    GameplayHarness game(fixture_world_folder(), 1);
    game.write_slot(1,
                    "[Chest]\nLantern=Stored\n"
                    "[Position]\nDirection=16\nX=3\nX Map=0\nY=10\nY Map=0\n"
                    "[Reactions]\nBrew=5\n");
    for (int visit = 0; visit < 2; ++visit) {
        capture_stdout([&] { game.start(); });
        // Reactions.ini goes back to the shared data at the end of a visit,
        // so the second visit keeps it.
        game.ini(type::ReactionsIni)
            .load_string("[Brew]\nContainer=Chest\nTime=1000\nCondition 0=Lantern\n", false);
        capture_stdout([&] { game.tick(); });
        const INI& save = game.ini(type::SavegameIni);
        EXPECT_EQ(save.get_group_string("Reactions", "Brew", ""), "6") << visit;
        game.ticks(3);
        EXPECT_EQ(save.get_group_string("Reactions", "Brew", ""), "9") << visit;
    }
}

// A value stored in the save game before the reaction runs.
struct Preset {
    const char* group;
    const char* item;
    const char* value;
};

struct DataCase {
    const char* name;
    const char* reactions;
    Preset preset;  // group null: none
    int ticks;
    const char* group;
    const char* item;
    const char* expected;  // null: the item is absent
};

const DataCase kDataCases[] = {
    {"conditions from 1 are no conditions",
     "[Brew]\nContainer=Chest\nCondition 1=Pepper\nAction 0=+Gold\n",
     {},
     1,
     "Chest",
     "Gold",
     "Stored"},
    {"a condition numbered 01 is not condition 1",
     "[Brew]\nContainer=Chest\nCondition 0=Salt\nCondition 01=Pepper\nAction 0=+Gold\n",
     {"Chest", "Salt", "Stored"},
     1,
     "Chest",
     "Gold",
     "Stored"},
    {"without conditions the counter grows every tick",
     "[Brew]\nContainer=Vat\n",
     {},
     3,
     "Reactions",
     "Brew",
     "3"},
    {"an action without + or - does nothing",
     "[Brew]\nContainer=Chest\nAction 0=*Gold\n",
     {},
     1,
     "Chest",
     "Gold",
     nullptr},
    {"the actions after a gap are not read",
     "[Brew]\nContainer=Chest\nAction 0=+Gold\nAction 2=+Silver\n",
     {},
     1,
     "Chest",
     "Silver",
     nullptr},
    {"+ stores an item held under another value again",
     "[Brew]\nContainer=Chest\nAction 0=+Lantern\n",
     {"Chest", "Lantern", "Kept"},
     1,
     "Chest",
     "Lantern",
     "Stored"},
    {"- of an item not stored creates the container empty",
     "[Brew]\nContainer=Vat\nAction 0=-Gold\n",
     {},
     1,
     "Vat",
     "Gold",
     nullptr},
    {"a time that is no number is 0",
     "[Brew]\nContainer=Chest\nTime=soon\nAction 0=+Gold\n",
     {},
     1,
     "Chest",
     "Gold",
     "Stored"},
    {"a reaction without a container fails its conditions",
     "[Brew]\nCondition 0=Lantern\nAction 0=+Gold\n",
     {},
     1,
     "Reactions",
     "Brew",
     nullptr},
    {"a count over one million stays at one million",
     "[Brew]\nContainer=Chest\nTime=2000000\nCondition 0=Lantern\n",
     {"Reactions", "Brew", "999999"},
     3,
     "Reactions",
     "Brew",
     "1e+006"},
};

TEST_F(TransmutationTest, ReactionDataInItsOddForms) {
    for (const DataCase& c : kDataCases) {
        // No reaction in the new visit's first tick.
        reactions("");
        capture_stdout([&] {
            game.start();
            tick();
        });
        reactions(c.reactions);
        if (c.preset.group != nullptr) {
            save().set_group_string(c.preset.group, c.preset.item, c.preset.value);
        }
        game.ticks(c.ticks);
        if (c.expected == nullptr) {
            EXPECT_FALSE(stored(c.group, c.item)) << c.name;
        } else {
            EXPECT_EQ(save().get_group_string(c.group, c.item, "(absent)"), c.expected) << c.name;
        }
        EXPECT_TRUE(save().has_group(c.group)) << c.name;
    }
}

// The save game's own groups are no containers: a reaction on one would move
// the restart position, change the player's items or rewrite the counters.
TEST_F(TransmutationTest, AReactionOnAGroupOfTheSaveGameIsSkippedWithOneLine) {
    for (const std::string group : {"Position", "Player", "Reactions", "Played Songs"}) {
        reactions("");
        capture_stdout([&] {
            game.start();
            tick();
        });
        const std::string before = save().to_string();
        reactions("[Brew]\nContainer=" + group + "\nAction 0=+Gold\nAction 1=-X\n");
        const std::string printed = capture_stdout([&] { game.ticks(3); });
        EXPECT_EQ(printed, "Reaction \"Brew\" skipped: its container \"" + group +
                               "\" is a group of the save game\n");
        EXPECT_EQ(save().to_string(), before) << group;
        EXPECT_FALSE(game.flag(group_refresh_slots)) << group;
    }
}

class TransmutationIndicatorTest : public TransmutationTest {
protected:
    // The inventory screen open at the chest; its block runs the indicator
    // right after the reactions, as in every tick of the open screen.
    void open_inventory_at(const std::string& container) {
        tick();  // the level is ready and play runs: from here on it stays off
        frame.groups.set(group_inventory, true);
        frame.groups.set(group_play_running, false);
        frame.get_instance(kFrameVariablesType)
            ->alterable_strings->set(frame_string::kTouchedContainerName, container);
    }
    // The inventory screen's block runs the indicator.
    void tick_with_screen() { tick(); }
    int panel_direction() { return game.first(type::ContainerItemsBackground)->get_direction(); }
};

TEST_F(TransmutationIndicatorTest, ThePanelAnimatesWhileAReactionOfTheOpenContainerCounts) {
    reactions(
        "[Brew]\nContainer=Chest\nTime=100\nCondition 0=Salt\n"
        "[Other]\nContainer=Vat\nTime=100\n");
    open_inventory_at("Chest");
    tick_with_screen();
    EXPECT_EQ(panel_direction(), 0) << "Salt is not in the chest; Vat's reaction counts";
    store("Chest", "Salt");
    tick_with_screen();
    EXPECT_EQ(panel_direction(), 16);
    tick_with_screen();
    EXPECT_EQ(panel_direction(), 16) << "before the time has come";
    save().delete_group_item("Chest", "Salt");
    tick_with_screen();
    EXPECT_EQ(panel_direction(), 0) << "in the tick the condition fails";
}

}  // namespace

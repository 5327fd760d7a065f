// The world loader: a world's files into the shared INI store as the main
// menu's game start leaves them, and the names that a save file could not
// read back.
#include "frames/world_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform.h"
#include "runtime/ini.h"
#include "support/gameplay_harness.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace {

using ::testing::HasSubstr;

TEST(WorldLoader, FillsTheSharedKeysFromTheWorldFolder) {
    const std::string world = fixture_world_folder();
    const std::string printed = capture_stdout([&] { load_world_data(world); });
    EXPECT_THAT(printed, HasSubstr("Loading " + world + "/Levels/Level 1.ini (Level Ini)\n"));
    EXPECT_THAT(printed, HasSubstr("Loading " + world + "/Settings/Powers.ini (Powers.ini)\n"));
    EXPECT_THAT(printed, ::testing::Not(HasSubstr("would not read back")));
    SharedIniStore& store = shared_ini_store();
    // World.ini and the level files merged under "Level".
    EXPECT_EQ(store["Level"]["World"]["Win Item"], "Lantern");
    EXPECT_EQ(store["Level"]["0,0"]["Text"], "The Cellar");
    EXPECT_EQ(store["Items"]["Lantern"]["Equipable"], "1");
    EXPECT_EQ(store["Reactions"]["Brew"]["Action 0"], "+Lantern");
    EXPECT_EQ(store["Containers"]["Chest"]["Maximum Items"], "15");
    EXPECT_EQ(store["Abilities"]["General"]["X Speed"], "3");
    EXPECT_EQ(store["Power Conditions"]["B Salt"]["Power"], "Salty");
    EXPECT_EQ(store["Powers"]["Salty"]["Y Jump Strength"], "7.5");
}

TEST(WorldLoader, NamesThatWouldNotReadBackFromASave) {
    const IniData level = {{"0,0", {{"Queue", "Songs/Intro.ogg"}}},
                           {"1,0", {{"Queue", "Songs/A=B.ogg"}}}};
    const IniData items = {{"Salt", {}}, {" Salt", {}}, {"#Ash", {}}};
    const IniData reactions = {
        {"Brew", {{"Action 0", "+Pure Salt"}, {"Action 1", "-;Ash"}, {"Condition 0", "=x"}}},
        {"Bad ;Brew", {{"Action 0", "*=ignored"}}},
    };
    const std::vector<SaveNameProblem> expected = {
        {"Items.ini", " Salt", "", " Salt"},
        {"Items.ini", "#Ash", "", "#Ash"},
        {"Reactions.ini", "Bad ;Brew", "", "Bad ;Brew"},
        {"Reactions.ini", "Brew", "Action 1", ";Ash"},
        {"Level", "1,0", "Queue", "Songs/A=B.ogg"},
    };
    const std::vector<SaveNameProblem> problems =
        find_unreadable_save_names(level, items, reactions);
    EXPECT_EQ(problems, expected);
    EXPECT_EQ(describe(problems[3]),
              "Name \";Ash\" in Reactions.ini [Brew] Action 1 would not read back from a save");
}

TEST(WorldLoader, SaysSoForEachBadNameWhenTheWorldLoads) {
    TempDir world;
    world.write("World.ini", "[Level Data]\nA=Level.ini\n");
    world.write("Level.ini", "[0,0]\nQueue=Songs/ A.ogg ;\n");
    create_directories(world.at("Settings"));
    world.write("Settings/Items.ini", "[Salt ]\nKeep=1\n[Ash]\nKeep=0\n");
    const std::string printed = capture_stdout([&] { load_world_data(world.path()); });
    EXPECT_THAT(printed, HasSubstr("Name \"Salt \" in Items.ini [Salt ] would not read back "
                                   "from a save\n"));
    EXPECT_THAT(printed, ::testing::Not(HasSubstr("\"Ash\"")));
    EXPECT_THAT(printed, ::testing::Not(HasSubstr("Queue")));  // the value read is "Songs/ A.ogg"
}

}  // namespace

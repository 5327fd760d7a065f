// The world loader: a world's files into the shared INI store as the main
// menu's game start leaves them, and the names that a save file could not
// read back.
#include "frames/world_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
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

// Lines of the text that hold the needle.
std::vector<std::string> lines_with(const std::string& text, const std::string& needle) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find(needle) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A map group's items that the game never reads (rows under other names)
// are named once per group with the file that holds them; other groups'
// items, and the rows and map items the game reads, print nothing.
TEST(WorldLoader, ItemsAMapGroupNeverReadsGiveOneLineAGroup) {
    TempDir world;
    world.write("World.ini", "[Level Data]\nA=Levels/A.ini\nB=Levels/B.ini\n");
    create_directories(world.at("Levels"));
    std::string garbage = "[0,0]\nText=Rows renamed\n";
    for (int r = 0; r < 16; ++r) {
        garbage += "row" + std::to_string(r) + "=|#########################\n";
    }
    world.write("Levels/A.ini", garbage + "[Songs]\nanything=Songs/A.ogg\n");
    world.write("Levels/B.ini",
                "[1,0]\n0=|#\n15=|#\nFX 6=1\nChannel 4=Wind\n 7 =|#\nChannel 5=Wind\n"
                "[Wind]\nVolume=3\n[1,x]\nstray=1\n");
    const std::string printed = capture_stdout([&] { load_world_data(world.path()); });
    const std::string a = world.path() + "/Levels/A.ini";
    const std::string b = world.path() + "/Levels/B.ini";
    const std::vector<std::string> expected = {
        a + " [0,0]: item \"row0\" and 15 more ignored: no map rows nor map items",
        b + " [1,0]: item \"Channel 5\" ignored: no map row nor map item",
    };
    EXPECT_EQ(lines_with(printed, "ignored"), expected) << printed;
    EXPECT_EQ(shared_ini_store()["Level"]["0,0"]["row3"], "|#########################");

    const std::string intact = capture_stdout([] { load_world_data(fixture_world_folder()); });
    EXPECT_THAT(intact, ::testing::Not(HasSubstr("ignored")));
}

// A map group whose rows stop short is built with solid ground for the rows
// it lacks: one line names the file and the group. A group without any row is
// solid ground on purpose and says nothing, as does a whole map.
TEST(WorldLoader, AMapGroupWhoseRowsStopShortGivesOneLine) {
    auto rows = [](int from, int to) {
        std::string text;
        for (int r = from; r <= to; ++r) {
            text += std::to_string(r) + "=|#" + std::string(23, ' ') + "#\n";
        }
        return text;
    };
    struct Case {
        std::string level;
        std::string line;  // after "<file> [<group>]: "; "" for none
    };
    const Case cases[] = {
        {"[0,0]\n" + rows(0, 2) + "Text=Three rows\n",
         "13 of 16 map rows missing, the first row 3: they are built as solid ground"},
        // A 0x1A byte ends the text: row 5 is cut, the rows after it are gone.
        {"[0,0]\n" + rows(0, 4) + "5=|#   \x1A" + rows(6, 15),
         "10 of 16 map rows missing, the first row 6: they are built as solid ground"},
        {"[0,0]\n" + rows(0, 8) + rows(10, 15),
         "1 of 16 map rows missing, the first row 9: they are built as solid ground"},
        {"[0,0]\nText=Solid\n", ""},
        {"[0,0]\n" + rows(0, 15) + "[Songs]\n0=Songs/A.ogg\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TempDir world;
        world.write("World.ini", "[Level Data]\nA=Map.ini\n");
        world.write("Map.ini", c.level);
        const std::string printed = capture_stdout([&] { load_world_data(world.path()); });
        const std::vector<std::string> expected =
            c.line.empty() ? std::vector<std::string>{}
                           : std::vector<std::string>{world.path() + "/Map.ini [0,0]: " + c.line};
        EXPECT_EQ(lines_with(printed, "map rows missing"), expected) << printed;
    }
}

}  // namespace

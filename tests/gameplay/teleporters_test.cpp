// Teleporters: the destination from the map's level group with its defaults,
// the map change that follows, the save that a teleport's tick suppresses,
// and a destination the world cannot give, which leaves the teleporter idle.
#include <gtest/gtest.h>

#include <string>

#include "core/values.h"
#include "support/container_world.h"
#include "support/output_capture.h"

namespace {

// The Alchemist starts at cell (5, 11) of map "2,1", whose level group holds
// the keys; the teleporter stands on cell (8, 11).
constexpr int kTeleporterColumn = 8;
constexpr int kTeleporterRow = 11;

ContainerWorldSetup start_on_map_with(const std::string& keys) {
    ContainerWorldSetup setup;
    setup.level_ini = "[1,0]\nText=West\n\n[2,1]\nText=Start\n" + keys;
    setup.default_save = "[Position]\nX=5\nX Map=2\nY=11\nY Map=1\n";
    return setup;
}

TEST(Teleporter, CarriesThePlayerToTheDestinationMap) {
    ContainerWorld world(start_on_map_with(
        "Teleport X Map=1\nTeleport Y Map=0\nTeleport X Position=3\nTeleport Y Position=12\n"));
    Active& teleporter = world.place(type::Teleporter, kTeleporterColumn, kTeleporterRow);
    // A container in the same place: its touch asks for a save in this tick.
    world.container("Chest", kTeleporterColumn, kTeleporterRow);
    world.stand_on(teleporter);
    world.tick();  // tick T
    EXPECT_EQ(world.game.globals().get(global_value::kMapX), 1);
    EXPECT_EQ(world.game.globals().get(global_value::kMapY), 0);
    EXPECT_EQ(world.alchemist().x, 112);
    EXPECT_EQ(world.alchemist().y, 400);
    EXPECT_FALSE(world.game.flag(group_play_running));
    EXPECT_FALSE(world.game.flag(group_map_change));
    EXPECT_TRUE(world.game.flag(group_level_setup));
    EXPECT_TRUE(world.game.instances(type::Teleporter).empty());

    world.tick();  // T+1 builds the destination
    EXPECT_EQ(world.game.ini(type::LevelIni).current_group, "1,0");
    EXPECT_FALSE(world.game.flag(group_play_running));
    world.tick();  // T+2 plays
    EXPECT_TRUE(world.game.flag(group_play_running));
    EXPECT_TRUE(world.alchemist().visible);
    EXPECT_EQ(ContainerWorld::writes(), 0);
}

// Missing or unreadable keys keep the map and the Alchemist's own cell; a
// cell with a fraction is cut once, after the scaling.
TEST(Teleporter, DefaultsAreTheCurrentMapAndCell) {
    struct Case {
        const char* keys;
        int x, y;
    };
    const Case cases[] = {
        {"", 8 * 32 + 16, 11 * 32 + 16},
        {"Teleport X Position=20\n", 20 * 32 + 16, 11 * 32 + 16},
        {"Teleport X Position=1.5\nTeleport Y Position=x\n", 64, 11 * 32 + 16},
        {"Teleport X Map=x\nTeleport Y Position=2\n", 8 * 32 + 16, 2 * 32 + 16},
    };
    for (const Case& c : cases) {
        ContainerWorld world(start_on_map_with(c.keys));
        Active& teleporter = world.place(type::Teleporter, kTeleporterColumn, kTeleporterRow);
        world.alchemist().set_position(teleporter.x + 3, teleporter.y - 5);
        world.tick();
        EXPECT_EQ(world.game.globals().get(global_value::kMapX), 2) << c.keys;
        EXPECT_EQ(world.game.globals().get(global_value::kMapY), 1) << c.keys;
        EXPECT_EQ(world.alchemist().x, c.x) << c.keys;
        EXPECT_EQ(world.alchemist().y, c.y) << c.keys;
        // The same map is built anew.
        world.ticks(2);
        EXPECT_TRUE(world.game.flag(group_play_running)) << c.keys;
        EXPECT_EQ(world.game.ini(type::LevelIni).current_group, "2,1") << c.keys;
    }
}

// A destination the world cannot give: the map group is missing, or the cell
// lies off the map. The teleporter the builder places at (8, 11) does
// nothing, and says so once per visit of the map.
TEST(Teleporter, OneToNowhereDoesNothingWithOneLinePerMapVisit) {
    struct Case {
        const char* keys;
        const char* line;
    } cases[] = {
        {"Teleport X Map=99\nTeleport Y Map=-7\nTeleport X Position=30\n",
         "Map 2,1: teleport map 99,-7 does not exist; the teleporter does nothing\n"},
        {"Teleport X Map=1\nTeleport Y Map=0\nTeleport Y Position=-2\n",
         "Map 2,1: teleport cell 8,-2 lies outside the map; the teleporter does nothing\n"},
    };
    const std::string row_11 = "11=|" + std::string(kTeleporterColumn, ' ') + "t\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ContainerWorld world(start_on_map_with(c.keys + row_11));
        const auto touch_teleporter = [&] {
            ASSERT_EQ(world.game.instances(type::Teleporter).size(), 1u);
            const FrameObject& teleporter = *world.game.first(type::Teleporter);
            ASSERT_EQ(teleporter.x, kTeleporterColumn * 32 + 16);
            ASSERT_EQ(teleporter.y, kTeleporterRow * 32 + 16);
            world.stand_on(teleporter);
        };
        const auto stays = [&] {
            EXPECT_EQ(world.game.globals().get(global_value::kMapX), 2);
            EXPECT_EQ(world.game.globals().get(global_value::kMapY), 1);
            EXPECT_EQ(world.alchemist().x, kTeleporterColumn * 32 + 16);
            EXPECT_EQ(world.alchemist().y, kTeleporterRow * 32 + 16);
            EXPECT_TRUE(world.game.flag(group_play_running));
            EXPECT_FALSE(world.game.flag(group_map_change));
        };
        touch_teleporter();
        EXPECT_EQ(capture_stdout([&] { world.tick(); }), c.line);  // tick 1: play starts
        stays();
        EXPECT_EQ(capture_stdout([&] { world.ticks(200); }), "");
        stays();

        // The same map visited anew, as an edge crossing would: the map change
        // in tick T, the build in T+1, play and the touch in T+2.
        world.step_away();
        world.game.frame().groups.set(group_map_change, true);
        world.game.frame().groups.set(group_play_running, false);
        EXPECT_EQ(capture_stdout([&] { world.ticks(2); }), "");
        touch_teleporter();
        EXPECT_EQ(capture_stdout([&] { world.tick(); }), c.line);
        stays();
        EXPECT_EQ(capture_stdout([&] { world.ticks(20); }), "");
    }
}

}  // namespace

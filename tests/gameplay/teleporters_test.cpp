// Teleporters: the destination from the map's level group with its defaults,
// the map change that follows, and the save that a teleport's tick suppresses.
#include <gtest/gtest.h>

#include <string>

#include "core/values.h"
#include "support/container_world.h"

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

}  // namespace

// Touching containers and save points: which container counts as touched, when
// a touch asks for a save, what the slot file then holds, and how a write
// that fails or dies midway leaves the file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/safe_file.h"
#include "support/child_process.h"
#include "support/container_world.h"
#include "support/output_capture.h"

namespace {

using ::testing::HasSubstr;

const std::string kPlayer = "[Player]\nSalt=Unequipped\n\n";

// Steps of a walk: the container to stand on for one tick, or kAway.
constexpr int kAway = -1;

// Chest and Coffin side by side, and a second Chest further right.
struct ThreeContainers {
    explicit ThreeContainers(ContainerWorld& world)
        : all{&world.container("Chest", 3, 11), &world.container("Coffin", 9, 11),
              &world.container("Chest", 14, 11)} {}
    std::vector<Active*> all;
};

void walk(ContainerWorld& world, const ThreeContainers& containers, const std::vector<int>& steps) {
    for (int step : steps) {
        if (step == kAway) {
            world.step_away();
        } else {
            world.stand_on(*containers.all[static_cast<std::size_t>(step)]);
        }
        world.tick();
    }
}

TEST(ContainerContact, EachNewlyTouchedContainerWritesTheSlotOnce) {
    struct Case {
        const char* what;
        std::vector<int> steps;
        int writes;
    };
    const Case cases[] = {
        {"A, B, A", {0, 1, 0}, 3},
        {"A, away, A", {0, kAway, 0}, 1},
        {"staying on A", {0, 0, 0, 0}, 1},
        {"two containers of one name count as one", {0, 2, 0}, 1},
        {"nothing touched", {kAway, kAway}, 0},
    };
    for (const Case& c : cases) {
        ContainerWorld world;
        world.step_away();
        const ThreeContainers containers(world);
        walk(world, containers, c.steps);
        EXPECT_EQ(ContainerWorld::writes(), c.writes) << c.what;
        EXPECT_FALSE(world.game.flag(group_save_pending)) << c.what;
    }
}

TEST(ContainerContact, TheFirstBuiltOfOverlappingContainersIsTouched) {
    ContainerWorld world;
    Active& chest = world.container("Chest", 3, 11);
    world.container("Coffin", 3, 11);
    world.stand_on(chest);
    world.tick();
    EXPECT_EQ(world.touched_name(), "Chest");
    EXPECT_EQ(world.touched_reference(), chest.get_ref().to_number());
    EXPECT_THAT(read_file_bytes(world.slot_path()), HasSubstr("X=3\n"));

    // The reference outlives the touch; the name does not.
    world.step_away();
    world.tick();
    EXPECT_EQ(world.touched_name(), "");
    EXPECT_EQ(world.touched_reference(), chest.get_ref().to_number());
}

// The map's set-up forgets the last container, so the same name on the next
// map asks again.
TEST(ContainerContact, AfterAMapChangeTheSameContainerSavesAgain) {
    ContainerWorld world;
    world.stand_on(world.container("Chest", 3, 11));
    world.tick();
    world.game.globals().set(global_value::kMapX, 2);
    world.game.globals().set(global_value::kMapY, 1);
    world.game.frame().groups.set(group_map_change, true);
    world.game.frame().groups.set(group_play_running, false);
    world.ticks(2);  // the old map goes, the new one is built
    world.stand_on(world.container("Chest", 3, 11));
    world.tick();
    EXPECT_EQ(ContainerWorld::writes(), 2);
    EXPECT_THAT(read_file_bytes(world.slot_path()), HasSubstr("X Map=2\n"));
}

TEST(ContainerContact, TheTutorialWritesNothingAndKeepsItsSavePoints) {
    ContainerWorld world(ContainerWorldSetup().in_slot(0));
    world.place(type::HiddenSavepoint, 6, 11);
    world.stand_on(world.container("Chest", 6, 11));
    world.ticks(3);
    EXPECT_EQ(world.touched_name(), "Chest");
    EXPECT_EQ(ContainerWorld::writes(), 0);
    EXPECT_EQ(world.game.instances(type::HiddenSavepoint).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(world.game.save_folder()));
}

TEST(SavePoint, WritesItsCellOnceWithThePlayersDirection) {
    ContainerWorld world(
        ContainerWorldSetup().with_save(kPlayer + "[Position]\nX Map=2\nY Map=1\n"));
    Active& point = world.place(type::HiddenSavepoint, 6, 11);
    world.alchemist().set_direction(16);
    world.stand_on(point);
    world.tick();
    const std::string expected =
        kPlayer + "[Position]\nDirection=16\nX=6\nX Map=2\nY=11\nY Map=1\n\n";
    EXPECT_EQ(read_file_bytes(world.slot_path()), expected);
    EXPECT_EQ(ContainerWorld::writes(), 1);

    // Used once per visit to the map.
    EXPECT_TRUE(world.game.instances(type::HiddenSavepoint).empty());
    world.ticks(3);
    EXPECT_EQ(ContainerWorld::writes(), 1);

    // The file reads back as the save game it came from.
    INI reloaded("Reloaded", 0, 0, type::SavegameIni);
    capture_stdout(
        [&] { reloaded.load_file(world.slot_path(), false, false, IniPathOrigin::UserFolder); });
    EXPECT_EQ(reloaded.data, world.save().data);
}

TEST(SavePoint, OverlappingSavePointsSaveTheFirstAndAllGo) {
    ContainerWorld world;
    Active& first = world.place(type::HiddenSavepoint, 6, 11);
    world.place(type::HiddenSavepoint, 7, 11);
    world.alchemist().set_position(first.x + 16, first.y);
    world.tick();
    EXPECT_EQ(ContainerWorld::writes(), 1);
    EXPECT_EQ(world.save().get_group_number("Position", "X", -1), 6);
    EXPECT_TRUE(world.game.instances(type::HiddenSavepoint).empty());
}

// The restart position is the anchor's cell through its action point, held to
// the map; a container's own direction is saved, not the player's.
TEST(SaveWrite, TheAnchorsCellAndDirectionAreSaved) {
    struct Case {
        const char* what;
        int column, row, animation, direction;
        double x, y, facing;
    };
    const Case cases[] = {
        {"person a facing left", 10, 8, item_container::kPersonAnimation, 16, 11, 8, 16},
        {"person facing right", 10, 8, item_container::kPersonAnimation, 0, 9, 8, 0},
        {"chest", 7, 12, 0, 0, 7, 12, 0},
        {"person at the right edge", 24, 8, item_container::kPersonAnimation, 16, 24, 8, 16},
        {"person at the left edge", 0, 8, item_container::kPersonAnimation, 0, 0, 8, 0},
    };
    for (const Case& c : cases) {
        ContainerWorld world;
        world.alchemist().set_direction(16);
        world.stand_on(world.container("Sage", c.column, c.row, c.animation, c.direction));
        world.tick();
        const INI& save = world.save();
        EXPECT_EQ(save.get_group_number("Position", "X", -1), c.x) << c.what;
        EXPECT_EQ(save.get_group_number("Position", "Y", -1), c.y) << c.what;
        EXPECT_EQ(save.get_group_number("Position", "Direction", -1), c.facing) << c.what;
        EXPECT_EQ(save.get_group_number("Position", "X Map", -1), 1) << c.what;

        // The next visit starts in the saved cell.
        world.game.start();
        world.tick();
        EXPECT_EQ(world.alchemist().x, static_cast<int>(c.x) * 32 + 16) << c.what;
    }
}

TEST(SaveWrite, ACellOutsideTheMapLoadsAtItsEdge) {
    ContainerWorld world;
    world.game.write_slot(1, kPlayer + "[Position]\nDirection=0\nX=30\nX Map=1\nY=20\nY Map=0\n");
    world.game.start();
    world.tick();
    EXPECT_EQ(world.alchemist().x, 784);
    EXPECT_EQ(world.alchemist().y, 496);
}

// Closing the inventory screen asks for a write every time: only a changed
// save game reaches the disk, and each visit writes its first request.
TEST(SaveWrite, AnUnchangedSaveIsNotWrittenAgain) {
    ContainerWorld world;
    world.stand_on(world.container("Chest", 3, 11));
    world.tick();
    for (int close = 0; close < 3; ++close) {
        world.game.frame().request_container_save();
        world.tick();
    }
    EXPECT_EQ(ContainerWorld::writes(), 1);

    world.save().set_group_string("Chest", "Salt", "Stored");
    world.game.frame().request_container_save();
    world.tick();
    EXPECT_EQ(ContainerWorld::writes(), 2);
    EXPECT_THAT(read_file_bytes(world.slot_path()), HasSubstr("[Chest]\nSalt=Stored\n"));

    // A new visit reads the slot back; its first write goes to disk.
    world.game.start();
    world.tick();
    world.stand_on(world.container("Chest", 3, 11));
    world.tick();
    EXPECT_EQ(ContainerWorld::writes(), 3);
}

TEST(SaveWrite, ARequestWithoutALiveContainerWritesNothing) {
    ContainerWorld world;
    world.game.frame().request_container_save();  // nothing touched yet: value 0 is -1
    world.tick();
    Active& chest = world.container("Chest", 3, 11);
    world.stand_on(chest);
    world.tick();
    world.step_away();
    chest.destroy();
    world.tick();
    world.game.frame().request_container_save();
    world.tick();
    EXPECT_EQ(ContainerWorld::writes(), 1);
    EXPECT_FALSE(world.game.flag(group_save_pending));
}

// A pending map change has put the player where the new map will, among the
// old map's objects: neither a save point nor a request of that tick writes.
TEST(SaveWrite, NothingIsWrittenWhileAMapChangeIsPending) {
    ContainerWorld world;
    Active& point = world.place(type::HiddenSavepoint, 0, 11);
    world.alchemist().set_position(point.x, point.y);  // where a right-edge crossing lands
    world.game.globals().set(global_value::kMapX, 2);
    world.game.frame().groups.set(group_map_change, true);
    world.game.frame().groups.set(group_play_running, false);
    world.game.frame().request_container_save();
    world.tick();
    EXPECT_EQ(ContainerWorld::writes(), 0);
    EXPECT_FALSE(world.game.flag(group_save_pending));
}

TEST(SaveWrite, AFailedWritePrintsOneLineAndPlayGoesOn) {
    ContainerWorld world;
    // A file where the save folder should be: no slot can be written.
    std::ofstream(world.game.save_folder()) << "not a folder";
    Active& chest = world.container("Chest", 3, 11);
    world.stand_on(chest);
    const std::string printed = capture_stdout([&] { world.tick(); });
    EXPECT_EQ(printed, "Could not save " + world.slot_path() + " (Not a directory)\n");
    world.tick();
    EXPECT_TRUE(world.game.flag(group_play_running));

    // Once the folder can be made, the next request writes.
    std::filesystem::remove(world.game.save_folder());
    world.game.frame().request_container_save();
    world.tick();
    EXPECT_THAT(read_file_bytes(world.slot_path()), HasSubstr("X=3\n"));
}

TEST(SaveWrite, AKillBeforeTheRenameLeavesTheOldFile) {
    ContainerWorld world;
    world.stand_on(world.container("Chest", 3, 11));
    world.tick();
    const std::string old_bytes = read_file_bytes(world.slot_path());
    Active& coffin = world.container("Coffin", 9, 11);
    world.stand_on(coffin);
    const ChildResult child = run_in_child([&] {
        safe_file_testing::set_before_rename_hook([] { raise(SIGKILL); });
        world.tick();
    });
    EXPECT_TRUE(WIFSIGNALED(child.status));
    EXPECT_EQ(read_file_bytes(world.slot_path()), old_bytes);
    world.tick();
    EXPECT_THAT(read_file_bytes(world.slot_path()), HasSubstr("X=9\n"));
}

}  // namespace

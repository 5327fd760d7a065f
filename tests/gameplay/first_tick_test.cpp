// A visit to "Gameplay" through the gameplay harness: the start-up objects and
// layers, the first tick (save slot or the world's default save, the player's
// place, channels, ambiance, holders), the start of play and the level group.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/media.h"
#include "core/background_file_writer.h"
#include "core/platform.h"
#include "core/values.h"
#include "gameplay/holders.h"
#include "gameplay/level/map_group.h"
#include "gameplay/save_game.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/frame_object.h"
#include "runtime/ini.h"
#include "runtime/layer.h"
#include "support/gameplay_harness.h"
#include "support/held_writes.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(VisitStart, StartUpObjectsLayersAndBorders) {
    GameplayHarness game;
    game.start();
    Frame5& frame = game.frame();
    ASSERT_EQ(frame.layers.size(), 10u);
    for (int layer = 0; layer < 10; ++layer) {
        EXPECT_EQ(frame.layers[layer]->visible, layer != 8) << layer;
    }
    EXPECT_EQ(frame.instances.size(), 117u);
    EXPECT_EQ(frame.layers[9]->backdrops.size(), 4u);
    // The first Item Image is the top slot of the container column; the first
    // Item caption the second slot of the player column.
    const FrameObject* image = game.first(type::ItemImage);
    EXPECT_EQ(image->x, 588);
    EXPECT_EQ(image->y, 95);
    const FrameObject* caption = game.first(type::Item);
    EXPECT_EQ(caption->x, 420);
    EXPECT_EQ(caption->y, 119);
    EXPECT_EQ(game.instances(type::ItemImage).size(), 30u);
    EXPECT_EQ(game.instances(type::Equipped).size(), 15u);
    // The data objects start from what the world loader put in the store.
    EXPECT_EQ(game.ini(type::ItemsIni).get_group_number("Lantern", "Equipable", 0), 1);
    EXPECT_TRUE(game.ini(type::SavegameIni).data.empty());
}

TEST(VisitStart, TheFirstTwoTicks) {
    GameplayHarness game;
    game.start();
    game.tick();
    Frame5& frame = game.frame();
    EXPECT_TRUE(game.flag(group_level_ready));
    EXPECT_FALSE(game.flag(group_play_running));
    EXPECT_FALSE(game.flag(group_first_tick));
    EXPECT_FALSE(game.flag(group_level_setup));
    EXPECT_FALSE(game.first(type::TheAlchemist)->visible);
    EXPECT_EQ(game.values(kFrameVariablesType).get(frame_value::kMainTicks), 1);
    EXPECT_TRUE(game.ini(type::ModifiedAbilities).data.empty());  // no power check yet

    // The world's default save: cell (3, 10) of map 0,0, facing left.
    const FrameObject* alchemist = game.first(type::TheAlchemist);
    EXPECT_EQ(alchemist->x, 112);
    EXPECT_EQ(alchemist->y, 336);
    EXPECT_EQ(alchemist->direction, 16);
    // Global value 2 says no slot was read only inside the tick: the text pass
    // at its end takes the value as its scratch flag. The place above and the
    // save data show which save was read.
    EXPECT_EQ(game.ini(type::SavegameIni).current_group, "Player");
    EXPECT_EQ(game.ini(type::LevelIni).current_group, "0,0");
    EXPECT_EQ(frame.background_color, Color(0, 128, 255, 255));  // "Gradient Top" 0xFF8000

    game.tick();
    EXPECT_TRUE(game.flag(group_play_running));
    EXPECT_FALSE(game.flag(group_level_ready));
    EXPECT_TRUE(game.first(type::TheAlchemist)->visible);
    EXPECT_EQ(game.values(kFrameVariablesType).get(frame_value::kMainTicks), 2);
    // The power check: the abilities, then the power of the rule that holds
    // (Salt owned); the Lantern is not the player's, so its rule does not.
    INI& abilities = game.ini(type::ModifiedAbilities);
    EXPECT_EQ(abilities.current_group, "General");
    EXPECT_EQ(abilities.data,
              (IniData{{"General", {{"X Speed", "3"}, {"Y Jump Strength", "7.5"}}}}));
    EXPECT_FALSE(game.flag(group_power_check));
    EXPECT_FALSE(game.flag(group_powers));

    abilities.data.clear();
    game.tick();
    EXPECT_TRUE(abilities.data.empty());  // no power check at tick 2
}

TEST(VisitStart, ChannelsAmbianceAndHolders) {
    GameplayHarness game;
    game.globals().set(global_value::kMusicVolume, 70);
    game.start();
    const std::uint64_t draws_before = game.random_draws();
    game.tick();
    const Media& media = *game.manager().media;
    for (int channel = 0; channel < 4; ++channel) {
        EXPECT_EQ(media.channels[channel].volume, 0) << channel;
    }
    EXPECT_EQ(media.channels[4].volume, 70);
    const std::string world = fixture_world_folder();
    EXPECT_EQ(game.play_requests(),
              (std::vector<PlayRequest>{{world + "/Ambiance/Wind.ogg", false, 0, 0},
                                        {world + "/Ambiance/Drips.ogg", false, 2, 0}}));

    // Seed 0 from the clock, then one draw for the first song's delay; the
    // level set-up then builds the world's map 0,0, which has no rows: all
    // ground, one tile draw per cell.
    EXPECT_EQ(game.random_draws() - draws_before, 1u + 400u);
    // 1201 drawn; the music events later in the same tick count one tick of
    // silence off it.
    EXPECT_EQ(game.values(type::MusicValues).get(music_value::kTicksToNextSong), 1200);
    for (int type : {type::TextObject, type::SpeechBubbleBackground, type::SpeechBubbleText}) {
        EXPECT_EQ(game.first(type)->layer, 7) << type;
    }
    for (int type : {type::PlayerItems, type::ContainerItems, type::TextObject, type::ItemUsageInfo,
                     type::SpeechBubbleText, type::BlockedTransferExplanation, type::Item}) {
        for (const FrameObject* text : game.instances(type)) {
            EXPECT_FALSE(text->visible) << type;
        }
    }
    const FrameObject* distortion = game.first(type::ItemInformationDistortion);
    EXPECT_EQ(distortion->x, -44);
    EXPECT_EQ(distortion->y, 2);
    EXPECT_EQ(distortion->layer, 8);
    EXPECT_EQ(game.frame().layers[8]->instances.front(), distortion);
    EXPECT_EQ(game.ini(type::AutoBlitter).current_group, "General");
}

TEST(VisitStart, QualityAboveZeroDestroysTheDistortion) {
    for (int quality : {0, 1, 2}) {
        GameplayHarness game;
        game.globals().set(global_value::kQuality, quality);
        game.start();
        game.tick();
        EXPECT_EQ(game.instances(type::ItemInformationDistortion).size(), quality == 0 ? 1u : 0u)
            << quality;
    }
}

// Where the first tick starts a game: the slot file when one loads whole,
// else the world's default save.
TEST(SaveGame, TheSlotOrTheWorldsDefault) {
    const std::string kSlot =
        "[Player]\nLantern=Equipped\n\n[Position]\nDirection=0\nX=5\nX Map=1\nY=2\nY Map=0\n";
    struct Case {
        const char* what;
        int slot;
        const char* slot_file;  // written as "Slot <slot>.ini"; null: none
        bool slot_loaded;
        bool bad_copy;
    } cases[] = {
        {"slot 1 loads", 1, kSlot.c_str(), true, false},
        {"slot 2 without a file", 2, nullptr, false, false},
        {"the tutorial reads no slot", 0, kSlot.c_str(), false, false},
        {"a damaged slot", 3, "[Player]\nLantern=Equipped\nthis line is broken\n", false, true},
        {"an empty slot", 3, "", false, true},
    };
    for (const Case& c : cases) {
        GameplayHarness game(fixture_world_folder(), c.slot);
        std::string slot_path;
        if (c.slot_file != nullptr) {
            slot_path = game.write_slot(c.slot, c.slot_file);
        }
        game.start();
        const std::string printed = capture_stdout([&] { game.tick(); });
        const INI& save = game.ini(type::SavegameIni);
        const FrameObject* alchemist = game.first(type::TheAlchemist);
        if (c.slot_loaded) {
            EXPECT_EQ(game.globals().get(global_value::kMapX), 1) << c.what;
            EXPECT_EQ(alchemist->x, 176) << c.what;
            EXPECT_FALSE(save.has_group_item("Player", "Salt")) << c.what;
        } else {
            EXPECT_EQ(alchemist->x, 112) << c.what;
            EXPECT_EQ(save.data, (IniData{{"Chest", {{"Lantern", "Stored"}}},
                                          {"Player", {{"Salt", "Unequipped"}}},
                                          {"Position",
                                           {{"Direction", "16"},
                                            {"X", "3"},
                                            {"X Map", "0"},
                                            {"Y", "10"},
                                            {"Y Map", "0"}}},
                                          // The fixture's reaction fails in the same
                                          // tick, which leaves its counter group.
                                          {"Reactions", {}}}))
                << c.what;
        }
        if (c.bad_copy) {
            EXPECT_THAT(printed, HasSubstr("Save slot " + slot_path + " is damaged; kept as " +
                                           slot_path + ".bad"));
            EXPECT_EQ(read_file_bytes(slot_path + ".bad"), c.slot_file);
            EXPECT_EQ(read_file_bytes(slot_path), "<missing>");  // moved, not copied
        } else if (!slot_path.empty()) {
            EXPECT_EQ(read_file_bytes(slot_path + ".bad"), "<missing>") << c.what;
        }
    }
}

// A slot write still on the background writer when the visit starts is the
// save the first tick loads, never the file as it was before.
TEST(SaveGame, TheFirstTickLoadsASlotWriteStillOnItsWay) {
    GameplayHarness game(fixture_world_folder(), 1);
    const std::string path =
        game.write_slot(1, "[Position]\nDirection=0\nX=5\nX Map=0\nY=2\nY Map=0\n");
    game.start();
    {
        WritesHeldUntilFlush held;
        background_file_writer().write(path,
                                       "[Position]\nDirection=0\nX=5\nX Map=1\nY=2\nY Map=0\n");
        capture_stdout([&] { game.tick(); });
    }
    EXPECT_EQ(game.globals().get(global_value::kMapX), 1);
}

TEST(SaveGame, TheWriterSaysWhichKeysWillNotReadBack) {
    TempDir dir;
    const std::string path = dir.at("Slot 1.ini");
    INI save("Savegame Ini", 0, 0, type::SavegameIni);
    save.set_group_string("Player", "Salt", "Equipped");
    save.set_group_number("Reactions", "Brew", 3);
    std::string printed = capture_stdout([&] { write_save_game(save, path); });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(read_file_bytes(path), "[Player]\nSalt=Equipped\n\n[Reactions]\nBrew=3\n\n");

    // The file keeps its format; the line warns that the item will be lost.
    save.set_group_string("Chest", "Salt=Pure", "Stored");
    printed = capture_stdout([&] { write_save_game(save, path); });
    EXPECT_EQ(printed,
              "Save key \"Salt=Pure\" in group \"Chest\" will not read back from " + path + "\n");
    EXPECT_THAT(read_file_bytes(path), HasSubstr("[Chest]\nSalt=Pure=Stored\n"));
}

// A rule that asks for a reset undoes the powers of the rules before it, once,
// whatever its number says: a fraction still resets, a huge number costs one
// pass.
TEST(PowerCheck, ClearAbilitiesResetsOnceWhenAboveZero) {
    struct Case {
        const char* clear;
        const char* x_speed;
    } cases[] = {{"0", "4"}, {"-1", "4"}, {"0.5", "3"}, {"1", "3"}, {"1e9", "3"}, {"x", "4"}};
    for (const Case& c : cases) {
        TempDir world;
        world.write("World.ini", "[Level Data]\nA=Level.ini\n");
        world.write("Level.ini", "[0,0]\nText=Test\n");
        create_directories(world.at("Settings"));
        world.write("Settings/Abilities.ini", "[General]\nX Speed=3\n");
        world.write("Settings/Powers.ini", "[Fast]\nX Speed=4\n");
        world.write("Settings/Power Conditions.ini",
                    std::string("[A]\nPower=Fast\n\n[B]\nClear Abilities=") + c.clear + "\n");
        GameplayHarness game(world.path());
        game.start();
        game.ticks(2);
        EXPECT_EQ(game.ini(type::ModifiedAbilities).get_group_string("General", "X Speed", ""),
                  c.x_speed)
            << c.clear;
    }
}

TEST(LevelGroup, NamedAfterTheMapAndCheckedForPresence) {
    GlobalValues values;
    values.set(global_value::kMapX, 3);
    values.set(global_value::kMapY, -1);
    EXPECT_EQ(map_group_name(values), "3,-1");

    INI level("Level Ini", 0, 0, type::LevelIni);
    level.set_group_string("3,-1", "0", "");
    std::string printed = capture_stdout([&] { EXPECT_TRUE(check_map_group(level, "3,-1")); });
    EXPECT_EQ(printed, "");
    printed = capture_stdout([&] { EXPECT_FALSE(check_map_group(level, "4,-1")); });
    EXPECT_EQ(printed, "Map group 4,-1 not found\n");
}

// A game that starts on a map the level data lacks goes to the "Error" frame
// at its first tick, naming the map, with nothing built and no ambiance
// started: whether the save names a map outside the world or the level file
// that holds the start map is missing, empty or not a file.
TEST(LevelGroup, AStartMapTheWorldLacksEndsTheVisitOnTheErrorFrame) {
    namespace fs = std::filesystem;
    enum class Level { kKept, kMissing, kEmpty, kFolder };
    struct Case {
        const char* what;
        Level level;
        const char* slot;  // "Slot 1.ini"; null: none, the world's default save
        const char* group;
    } cases[] = {
        {"a start map outside the world", Level::kKept,
         "[Position]\nDirection=0\nX=0\nX Map=40\nY=0\nY Map=-2\n", "40,-2"},
        {"a missing level file", Level::kMissing, nullptr, "0,0"},
        {"an empty level file", Level::kEmpty, nullptr, "0,0"},
        {"a folder for a level file", Level::kFolder, nullptr, "0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir world;
        fs::copy(fixture_world_folder(), world.path(), fs::copy_options::recursive);
        const std::string level = world.at("Levels/Level 1.ini");
        if (c.level != Level::kKept) {
            fs::remove(level);
        }
        if (c.level == Level::kEmpty) {
            world.write("Levels/Level 1.ini", "");
        } else if (c.level == Level::kFolder) {
            fs::create_directory(level);
        }
        std::unique_ptr<GameplayHarness> made;
        capture_stdout([&] { made = std::make_unique<GameplayHarness>(world.path(), 1); });
        GameplayHarness& game = *made;
        if (c.slot != nullptr) {
            game.write_slot(1, c.slot);
        }
        game.start();
        const std::uint64_t draws_before = game.random_draws();
        const std::string printed = capture_stdout([&] { game.tick(); });
        EXPECT_EQ(game.current_frame_index(), 6);
        EXPECT_EQ(game.global_strings().get(global_string::kErrorText),
                  std::string("Start map group ") + c.group + " not found!");
        EXPECT_THAT(printed, HasSubstr(std::string("Map group ") + c.group + " not found\n"));
        EXPECT_TRUE(game.play_requests().empty());
        EXPECT_EQ(game.random_draws() - draws_before, 0u);  // no song delay, no map built
    }
}

// A start cell outside the map's 25 columns and 16 rows is held to the map,
// as a save point holds the cell it writes, with one line; a position the
// world's default save leaves out is the map's corner, without
// one (a slot without its position is damaged).
TEST(SaveGame, AStartCellOutsideTheMapIsHeldToItWithOneLine) {
    struct Case {
        const char* position;
        int x, y;
        const char* line;  // "" for none
    } cases[] = {
        {"X=1e308\nY=2", 784, 80, "Start cell 1e+308,2 lies outside the map; held to 24,2\n"},
        {"X=-50\nY=2", 16, 80, "Start cell -50,2 lies outside the map; held to 0,2\n"},
        {"X=3\nY=16", 112, 496, "Start cell 3,16 lies outside the map; held to 3,15\n"},
        {"X=24.5\nY=-1e308", 784, 16,
         "Start cell 24.5,-1e+308 lies outside the map; held to 24,0\n"},
        {"X=24\nY=15", 784, 496, ""},
        {"", 16, 16, ""},
    };
    namespace fs = std::filesystem;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        TempDir world;
        fs::copy(fixture_world_folder(), world.path(), fs::copy_options::recursive);
        const bool in_slot = *c.position != '\0';
        if (!in_slot) {
            world.write("Settings/Default Savegame.ini", "[Position]\nX Map=0\nY Map=0\n");
        }
        std::unique_ptr<GameplayHarness> made;
        capture_stdout([&] { made = std::make_unique<GameplayHarness>(world.path(), 1); });
        GameplayHarness& game = *made;
        if (in_slot) {
            game.write_slot(
                1, std::string("[Position]\nDirection=0\nX Map=0\nY Map=0\n") + c.position + "\n");
        }
        game.start();
        const std::string printed = capture_stdout([&] { game.tick(); });
        const FrameObject* alchemist = game.first(type::TheAlchemist);
        EXPECT_EQ(alchemist->x, c.x);
        EXPECT_EQ(alchemist->y, c.y);
        if (*c.line == '\0') {
            EXPECT_THAT(printed, Not(HasSubstr("Start cell")));
        } else {
            EXPECT_THAT(printed, HasSubstr(c.line));
        }
    }
}

}  // namespace

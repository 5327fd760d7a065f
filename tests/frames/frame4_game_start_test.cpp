// The main menu's start of a visit (the world refusals and the save folder),
// its information pages, and the game start (the level merge and the data
// files), headless on the fake window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/values.h"
#include "frames/world_loader.h"
#include "menu_harness.h"

namespace {

using namespace menu_harness;

constexpr int kLeft = 285;
constexpr int kRight = 286;
constexpr int kEnter = 294;
constexpr int kErrorFrame = 6;

class GameStartTest : public MenuTest {
protected:
    void world_ini(const std::string& text) { dir_.write("World A/World.ini", text); }
    int current() const { return manager->frame->index; }
    std::string error_text() { return manager->strings->get(global_string::kErrorText); }
    // Starts a visit with an item of the game settings' group "General" set
    // in the visit's own Game.ini object.
    void start_menu_with(const char* item, const char* value) {
        start_menu([&] {
            static_cast<INI&>(*menu().get_instance(type::GameIni))
                .set_group_string("General", item, value);
        });
    }
};

// Without its own "World.ini" a world is not found, and neither is an empty
// name: its folder would be the game's own, whose "World.ini" (and settings
// folder beside it) are no world.
TEST_F(GameStartTest, AMissingOrUnnamedWorldIsNotFound) {
    dir_.write("World.ini", "[World]\nTitle=Stray\nAuthor=Nobody\n");  // beside the program
    for (const char* name : {"World B", ""}) {
        SCOPED_TRACE(name);
        start_menu_with("Default World", name);
        EXPECT_EQ(current(), kErrorFrame);
        EXPECT_EQ(error_text(), "World not found!");
    }
}

TEST_F(GameStartTest, TitlesAndAuthorsThatCannotNameTheSaveFolderAreRefused) {
    std::vector<std::string> refused = {
        "[World]\nTitle=v1.0\nAuthor=Ash\n", "[World]\nComment=neither title nor author\n",
        "[World]\nTitle=" + std::string(195, 't') + "\nAuthor=Ash\n",
        "[World]\nTitle=Ember\x01\nAuthor=Ash\n"};
    for (char c : std::string(".:\\/*?<>|\"")) {
        refused.push_back(std::string("[World]\nTitle=Ember\nAuthor=A") + c + "h\n");
    }
    for (const std::string& text : refused) {
        world_ini(text);
        start_menu();
        EXPECT_EQ(current(), kErrorFrame) << text;
        EXPECT_EQ(error_text(), "Illegal characters found in this world's Title or Author strings!")
            << text;
        manager->strings->set(global_string::kErrorText, "");
    }
}

TEST_F(GameStartTest, AMissingTitleOrAuthorNamesTheSaveFolderWithTheDefault) {
    world_ini("[World]\nAuthor=A\n");
    start_menu();
    EXPECT_EQ(current(), kMenuFrame);
    EXPECT_EQ(manager->strings->get(global_string::kSaveFolder), "Settings/A - No Title");
    // 200 bytes is still a name.
    world_ini("[World]\nTitle=" + std::string(200 - 6, 't') + "\nAuthor=Ash\n");
    start_menu();
    EXPECT_EQ(current(), kMenuFrame);
}

// The game start refuses the tutorial world as the start of a visit refuses
// the default world, so an empty, missing or wrongly named one loads nothing.
TEST_F(GameStartTest, AnEmptyOrWrongTutorialWorldIsRefusedLikeTheDefaultWorld) {
    dir_.write("World.ini", "[World]\nTitle=Stray\nAuthor=Nobody\n");  // beside the program
    const struct {
        const char* name;
        const char* world_ini;  // written as the named world's "World.ini"; null: none
        const char* error;
    } cases[] = {
        {"", nullptr, "World not found!"},
        {"Tutorial", nullptr, "World not found!"},
        {"Tutorial", "[World]\nTitle=Lesson 1.0\n",
         "Illegal characters found in this world's Title or Author strings!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("Tutorial/World.ini");
        if (c.world_ini != nullptr) {
            dir_.write("Tutorial/World.ini", c.world_ini);
        }
        start_menu_with("Tutorial World", c.name);
        const std::string printed = capture_stdout([&] {
            tap({kLeft});
            tap({kEnter});
        });
        EXPECT_EQ(current(), kErrorFrame);
        EXPECT_EQ(error_text(), c.error);
        EXPECT_EQ(printed.find("Settings/Items.ini"), std::string::npos) << printed;
    }
}

TEST_F(GameStartTest, LevelFilesMergeInItemNameOrderAfterWorldIni) {
    world_ini(
        "[World]\nTitle=Ember\nAuthor=Ash\n[0,0]\n0=from the world\n"
        "[Level Data]\n9=Nine.ini\n10=Ten.ini\n11=../Outside.ini\n");
    dir_.write("World A/Ten.ini", "[0,0]\n0=from ten\nShared=ten\nOnly Ten=1\n");
    dir_.write("World A/Nine.ini", "[0,0]\nShared=nine\nOnly Nine=1\n[1,0]\n0=nine\n");
    dir_.write("Outside.ini", "[0,0]\nOutside=1\n");
    start_menu();
    const std::string printed = capture_stdout([&] {
        tap({kEnter});
        tap({kEnter});
    });
    const IniData& level = static_cast<INI&>(*menu().get_instance(type::LevelIni)).data;
    // "10" sorts before "9": Ten.ini is merged first and wins over Nine.ini.
    EXPECT_EQ(
        level.at("0,0"),
        (IniGroup{
            {"0", "from the world"}, {"Shared", "ten"}, {"Only Ten", "1"}, {"Only Nine", "1"}}));
    EXPECT_EQ(level.at("1,0"), (IniGroup{{"0", "nine"}}));
    EXPECT_LT(printed.find("World A/Ten.ini (Level Ini)"),
              printed.find("World A/Nine.ini (Level Ini)"));
    EXPECT_NE(printed.find("Refused path outside the world folder: ../Outside.ini"),
              std::string::npos);
    EXPECT_NE(printed.find("World A/Settings/Powers.ini (Powers.ini)"), std::string::npos);
}

TEST_F(GameStartTest, TheFadeOutEndsInGameplayWithEveryChannelStopped) {
    start_menu();
    capture_stdout([&] {
        tap({kEnter});
        tap({kEnter});
        int ticks = 1;
        while (current() == kMenuFrame && ticks < 200) {
            tick();
            ++ticks;
        }
        // From the fade-in's alpha, 3 more each tick.
        EXPECT_LE(ticks, 86);
    });
    EXPECT_EQ(current(), 4);
    EXPECT_EQ(manager->values->get(global_value::kSaveSlot), 1);
}

TEST_F(GameStartTest, InformationPagesTurnWithEnterAndReturnToTheMainPage) {
    start_menu();
    for (int i = 0; i < 3; ++i) {
        tap({kRight});
    }
    tap({kEnter});  // Film & Music
    EXPECT_EQ(menu().scroll_y, 1536);
    tap({kEnter});
    EXPECT_EQ(menu().scroll_y, 2048);
    tap({kEnter});
    EXPECT_EQ(menu().scroll_y, 2560);
    tap({kEnter});
    EXPECT_TRUE(menu().main_page_group);
    EXPECT_FALSE(menu().info_pages_group);
    tick();
    EXPECT_EQ(menu().scroll_y, 0);
}

TEST_F(GameStartTest, AVisitAfterAWonGameOpensOnTheInformationPages) {
    manager->values->set(global_value::kEndingSeen, 1);
    start_menu();
    EXPECT_TRUE(menu().info_pages_group);
    EXPECT_EQ(menu().scroll_y, 1536);
    tap({257});  // Escape goes back
    tick();
    EXPECT_EQ(menu().scroll_y, 0);
}

}  // namespace

// The start-up frames run headless, tick by tick, from a temporary game folder:
// "Initialization" (its order of work, the settings folder, the window and the
// routing, bad settings files), the logos and the title's schedules and skip
// keys, the error frame's keys, the credits' scroll and its missing or
// unusable picture, the world check, and the title types' records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "audio/media.h"
#include "core/platform.h"
#include "core/values.h"
#include "frames/game_settings.h"
#include "graphics/font/text_font.h"
#include "graphics/image.h"
#include "graphics/image_table.h"
#include "objects/object_registry.h"
#include "runtime/active.h"
#include "runtime/active_picture.h"
#include "runtime/ini.h"
#include "runtime/text.h"
#include "support/headless_game.h"
#include "support/output_capture.h"
#include "support/scrambled_pictures.h"
#include "support/temp_dir.h"
#include "tools/png_encode.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Indices of the frames in the game's frame table, used both to switch frames and to check which
// one is current.
enum FrameIndex {
    kInitialization = 0,
    kLogotypes = 1,
    kGameTitle = 2,
    kMainMenu = 3,
    kGameplay = 4,
    kJumpToGameplay = 5,
    kError = 6,
    kCredits = 7
};

// Appended to the home folder to form the user's settings folder, which the tests expect when
// portable mode is off.
const std::string kUserSettings = "/.Tovmere/Salt of Embers";

// Builds Game.ini text; the portable mode is passed as text so an unknown mode such as "2" can be
// tried.
std::string game_ini(const std::string& portable, const std::string& world = "Worlds/Small") {
    return "[General]\nDefault World = " + world + "\nMenu Music = Data/Menu.ogg\n" +
           "Portable Mode = " + portable + "\n";
}

// The positions at which the lines appear in the text, in the order given;
// npos for a missing line.
std::vector<std::size_t> positions(const std::string& text, const std::vector<std::string>& lines) {
    // Each entry is text.find for one line, so the result can be checked for order with
    // std::is_sorted; npos is the largest value and sorts last, so missing lines need a separate
    // check.
    std::vector<std::size_t> found;
    for (const std::string& line : lines) {
        found.push_back(text.find(line));
    }
    return found;
}

class StartFrames : public ::testing::Test {
protected:
    // The game runs from a temporary game folder that points at the built game under
    // SALT_GAME_DIR.
    HeadlessGame game{SALT_GAME_DIR};

    // One test lowers the texture size limit, which is global state; it is set back to the largest
    // PNG size after every test.
    void TearDown() override { set_texture_size_limit(kMaxPngDimension); }

    // Starts the game and runs "Initialization"; its printed lines.
    std::string start_game() {
        game.start();
        begin_stdout_capture();
        game.tick();
        return end_stdout_capture();
    }
    double value(unsigned index) { return game.manager->values->get(index); }
    std::string string(unsigned index) { return game.manager->strings->get(index); }
    // Runs the game to frame `index` through a restart-free path: the first
    // "Initialization" tick, then a direct switch.
    Frame& visit(int index) {
        start_game();
        // set_frame switches without running a tick, so the returned frame is set up but none of
        // its ticks has run yet.
        game.manager->set_frame(index);
        return game.frame();
    }
};

TEST_F(StartFrames, InitializationWorksInOrderAndChoosesTheSettingsFolder) {
    struct Case {
        const char* portable;
        std::string folder;
    };
    // A mode other than "1" falls back to the user folder, like "0".
    const Case cases[] = {
        {"1", "./Settings"},
        {"0", game.home() + kUserSettings},
        {"2", game.home() + kUserSettings},  // an unknown mode keeps the user's folder
    };
    game.write("Worlds/Small/World.ini", "[World]\nTitle = Small\nAuthor = Tester\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portable);
        game.write("Game.ini", game_ini(c.portable));
        // Settings.ini is written only in the folder the case expects, so a Quality of 2 loads
        // only when the right folder is chosen.
        game.write(c.folder + "/Settings.ini", "[General]\nQuality = 2\n");
        const std::string out = start_game();
        const std::vector<std::string> order = {
            "Setting image file to: ./World/Sprites.dat",
            "Set sounds path: ./World/Sounds",
            "Loading ./Game.ini (Game.ini)",
            "Loading " + c.folder + "/Settings.ini (Settings.ini)",
            "Loading .//Worlds/Small/World.ini (World.ini)",
        };
        const std::vector<std::size_t> at = positions(out, order);
        EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << out;
        // Needed besides is_sorted: missing lines give npos, which sorts last and would still pass
        // the order check.
        EXPECT_THAT(at, Not(::testing::Contains(std::string::npos))) << out;
        EXPECT_THAT(out, Not(HasSubstr("INI load failed")));
        EXPECT_EQ(string(global_string::kSettingsFolder), c.folder);
        // The world folder is "./" followed by "/" and the world name, hence the double slash kept
        // in the expected value.
        EXPECT_EQ(string(global_string::kWorldFolder), ".//Worlds/Small");
        EXPECT_EQ(value(global_value::kQuality), 2);
        EXPECT_EQ(get_sprite_archive_path(), "./World/Sprites.dat");
        EXPECT_EQ(get_shader_path(), "./Data/Shaders");
        EXPECT_NE(text_font, nullptr);
        EXPECT_EQ(game.window->opens, 1);
        EXPECT_FALSE(game.window->opened_fullscreen);
        EXPECT_EQ(game.frame().index, kLogotypes);
        // After "Initialization" the logos channel has volume 0.
        EXPECT_EQ(game.manager->media->channels[sound_channel::kLogosShown].volume, 0);
        // The loaded settings reach the later frames through their shared keys.
        EXPECT_EQ(shared_ini_store()["Settings"]["General"]["Quality"], "2");
        // Both files' values reach the shared store under the keys "Settings" and "Game" that
        // later frames read.
        EXPECT_EQ(shared_ini_store()["Game"]["General"]["Default World"], "Worlds/Small");
    }
}

TEST_F(StartFrames, MissingAndMalformedSettingsGiveTheirLinesAndTheDefaults) {
    struct Case {
        const char* name;
        const char* game;      // null: no file
        const char* settings;  // null: no file
        std::vector<std::string> lines;
    };
    // An absolute path; the substr below strips the game folder and its slash, so it requires the
    // home folder to lie inside the game folder.
    const std::string user = game.home() + kUserSettings + "/Settings.ini";
    // Without files each load fails with code -1, and the world path built from an empty world
    // name is ".///World.ini"; lines without "=" give code 1 for both files.
    const Case cases[] = {
        {"no files",
         nullptr,
         nullptr,
         {"INI load failed (./Game.ini) with code -1",
          "INI load failed (" + user + ") with code -1",
          "INI load failed (.///World.ini) with code -1"}},
        {"bad lines",
         "Portable Mode 1\n",
         "Quality\n",
         {"INI load failed (./Game.ini) with code 1",
          "INI load failed (" + user + ") with code 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The files of the previous case are removed first; std::filesystem::remove on a missing
        // file returns false without throwing.
        std::filesystem::remove("Game.ini");
        std::filesystem::remove(user);
        if (c.game != nullptr) {
            game.write("Game.ini", c.game);
        }
        if (c.settings != nullptr) {
            game.write(user.substr(game.folder.path().size() + 1), c.settings);
        }
        const std::string out = start_game();
        for (const std::string& line : c.lines) {
            EXPECT_THAT(out, HasSubstr(line));
        }
        // Without a readable Game.ini the portable mode is off, so the user's folder is chosen.
        EXPECT_EQ(string(global_string::kSettingsFolder), game.home() + kUserSettings);
        EXPECT_TRUE(directory_exists(game.home() + kUserSettings));  // made by the load
        // With no default world the folder is "./" plus "/" and nothing more.
        EXPECT_EQ(string(global_string::kWorldFolder), ".//");
        EXPECT_EQ(value(global_value::kQuality), 0);
        EXPECT_FALSE(game.window->opened_fullscreen);
        EXPECT_EQ(game.window->opens, 1);
        EXPECT_EQ(game.frame().index, kLogotypes);
    }
}

// The window opens once, in the mode of the first start; after a restart the
// fullscreen value follows that window, not the settings file changed since.
TEST_F(StartFrames, FullscreenValueFollowsTheWindowAcrossRestarts) {
    for (const bool first_fullscreen : {true, false}) {
        SCOPED_TRACE(first_fullscreen);
        game.write("Game.ini", game_ini("1"));
        game.write("Settings/Settings.ini",
                   std::string("[General]\nFullscreen = ") + (first_fullscreen ? "1" : "0") + "\n");
        start_game();
        EXPECT_EQ(game.window->opened_fullscreen, first_fullscreen);
        EXPECT_EQ(value(global_value::kFullscreen), first_fullscreen ? 1 : 0);

        game.write("Settings/Settings.ini",
                   std::string("[General]\nFullscreen = ") + (first_fullscreen ? "0" : "1") + "\n");
        // A restart goes back to "Initialization" (the tick returns 2), and its next tick goes
        // straight to the main menu.
        game.frame().request_restart();
        EXPECT_EQ(game.tick(), 2);
        ASSERT_EQ(game.frame().index, kInitialization);
        EXPECT_EQ(game.tick(), 2);
        EXPECT_EQ(game.frame().index, kMainMenu);  // no logos after a restart
        EXPECT_EQ(game.window->opens, 1);
        // The fullscreen value keeps the first window's mode although the settings file now says
        // the opposite.
        EXPECT_EQ(value(global_value::kFullscreen), first_fullscreen ? 1 : 0);
    }
}

TEST_F(StartFrames, LogosFollowTheirScheduleThenTheTitle) {
    Frame& logos = visit(kLogotypes);
    // t counts the logos' own ticks from 1, because visit ran the "Initialization" tick before the
    // switch; the logo is hidden before tick 15, has direction 0 before 90, 1 before 180, then 2,
    // and tick 270 switches to the title.
    for (int t = 1; t < 270; ++t) {
        ASSERT_EQ(game.tick(), 1) << t;
        auto* logo = static_cast<Active*>(logos.get_instance(type::Logotypes));
        EXPECT_EQ(logo->visible, t >= 15) << t;
        EXPECT_EQ(logo->get_direction(), t < 90 ? 0 : (t < 180 ? 1 : 2)) << t;
    }
    EXPECT_EQ(game.tick(), 2);
    EXPECT_EQ(game.frame().index, kGameTitle);
}

TEST_F(StartFrames, EscapeOnTheFirstLogoTickReachesTheTitleWithNothingDrawn) {
    game.start();
    // Static so the captureless poll callback can reach it; it is reset here because a static
    // keeps its value between runs.
    static int polls;
    polls = 0;
    game.window->on_poll = [](FakeWindow& w) {
        ++polls;
        // Each poll advances the fake clock by one sixtieth of a second.
        w.now += 1.0 / 60;
        // Poll 1 belongs to the "Initialization" tick, so poll 2 is the first tick of "Logotypes".
        if (polls == 2) {
            w.queue_key(keys::kEscape, kActionPress);  // the first tick of "Logotypes"
        }
        if (polls == 3) {
            EXPECT_EQ(global_manager->frame->index, kGameTitle);
            // No buffer swap has happened by the time the title is current, so no logo frame was
            // drawn; closing the window then ends run.
            EXPECT_EQ(w.swaps, 0);
            w.close();
        }
    };
    begin_stdout_capture();
    game.manager->run();
    end_stdout_capture();
    EXPECT_EQ(polls, 3);
}

TEST_F(StartFrames, TitleFadesSlidesAndEndsAtTick420) {
    Frame& title = visit(kGameTitle);
    auto alpha = [&](int id) { return title.get_instance(id)->color.a; };
    const std::vector<int> left_start = {54, 244};
    const std::vector<int> right_start = {348, 155};
    // Ticks run through the frame's own update so that the last tick's objects
    // can be read before the switch ends the visit.
    for (int t = 1; t <= 420; ++t) {
        title.update(1.0f / 60);
        const int title_alpha = alpha(type::TitleFader);
        const int second_alpha = alpha(type::TheGameFader);
        // The title's alpha starts falling on tick 25, one step per tick, and reaches 0 at 255 +
        // 24 = 279; the second fader starts on tick 90 and reaches 0 at 344.
        EXPECT_EQ(title_alpha, std::clamp(255 - (t - 24), 0, 255)) << t;
        EXPECT_EQ(second_alpha, std::clamp(255 - (t - 89), 0, 255)) << t;
        // next_frame stays -1 until tick 420, which asks for the main menu.
        ASSERT_EQ(title.next_frame, t == 420 ? kMainMenu : -1) << t;
    }
    EXPECT_EQ(alpha(type::TitleFader), 0);
    for (std::size_t i = 0; i < 2; ++i) {
        // Each slider has moved 840 pixels off its start: left ones to the left, right ones to the
        // right.
        EXPECT_EQ(title.get_instances(type::LeftSlider)[i]->x, left_start[i] - 840);
        EXPECT_EQ(title.get_instances(type::RightSlider)[i]->x, right_start[i] + 840);
    }
    const int shown_group[] = {type::LeftSlider, type::RightSlider, type::TitleFader,
                               type::TheGameFader, 0};
    for (FrameObject* object : title.gather_instances(shown_group)) {
        // Every object of the four types ends with forced direction 1.
        EXPECT_EQ(static_cast<Active*>(object)->forced_direction, 1) << object->name;
    }
}

TEST_F(StartFrames, SkipKeysEndTheLogosAndTheTitleAtOnce) {
    for (const int key : {keys::kEnter, keys::kSpace, keys::kEscape}) {
        for (const int index : {kLogotypes, kGameTitle}) {
            SCOPED_TRACE(std::to_string(key) + " on frame " + std::to_string(index));
            // One plain tick first, so the key arrives on a later tick of the frame; the next
            // frame is index + 1: logos to title, title to main menu.
            visit(index);
            game.tick();
            EXPECT_EQ(game.tick({key}), 2);
            EXPECT_EQ(game.frame().index, index + 1);
        }
    }
}

TEST_F(StartFrames, JumpToGameplayLastsOneTickPerVisit) {
    visit(kJumpToGameplay);
    EXPECT_EQ(game.tick(), 2);
    EXPECT_EQ(game.frame().index, kGameplay);
    // A second visit lasts one tick again, so the one-tick state is set up anew on each visit.
    game.manager->set_frame(kJumpToGameplay);
    EXPECT_EQ(game.tick(), 2);
    EXPECT_EQ(game.frame().index, kGameplay);
}

TEST_F(StartFrames, ErrorFrameShowsTheMessageAboveThePromptOnTwoCentredLines) {
    start_game();
    game.manager->strings->set(global_string::kErrorText, "World not found!");
    game.manager->set_frame(kError);
    // Both texts are of one type, the message first and the prompt second.
    const ObjectList& texts = game.frame().get_instances(type::ErrorMessage);
    ASSERT_EQ(texts.size(), 2u);
    auto* message = static_cast<Text*>(texts[0]);
    auto* prompt = static_cast<Text*>(texts[1]);
    EXPECT_EQ(message->text, "Error: World not found!");
    EXPECT_EQ(prompt->text, "Press Enter to restart or Esc to exit");
    EXPECT_EQ(message->alignment & 1, 1);  // each centred across the screen
    EXPECT_LT(message->y, 0);
    // The two lines sit at equal distances above and below y 0.
    EXPECT_EQ(prompt->y, -message->y);  // the empty line lies between them
}

TEST_F(StartFrames, ErrorFrameKeys) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int result;  // of the tick
        int frame_after;
    };
    // Enter wins when Escape comes in the same tick; Escape alone returns 0 and the frame stays on
    // Error; another key returns 1 and waits.
    const Case cases[] = {
        {"Enter restarts", {keys::kEnter}, 2, kInitialization},
        {"Enter and Escape restart", {keys::kEnter, keys::kEscape}, 2, kInitialization},
        {"Escape quits", {keys::kEscape}, 0, kError},
        {"other keys wait", {keys::kSpace}, 1, kError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        visit(kError);
        for (int key : c.keys) {
            // Pressed without a release, so the keys are down during the tick.
            game.window->queue_key(key, kActionPress);
        }
        EXPECT_EQ(game.tick(), c.result);
        EXPECT_EQ(game.frame().index, c.frame_after);
        // After a restart the next tick goes to the main menu, not the logos.
        if (c.frame_after == kInitialization) {
            game.tick();
            EXPECT_EQ(game.frame().index, kMainMenu);  // without the logos
        }
    }
}

TEST_F(StartFrames, EscapeOnTheErrorFrameEndsTheProgramNormally) {
    visit(kError);
    static int polls;
    polls = 0;
    game.window->on_poll = [](FakeWindow& w) {
        // visit ran only the "Initialization" tick, so poll 1 is the first Error tick and Escape
        // comes on the second.
        if (++polls == 2) {
            w.queue_key(keys::kEscape, kActionPress);
        }
        w.now += 1.0 / 60;
    };
    begin_stdout_capture();
    game.manager->run();  // returns, so main returns 0
    end_stdout_capture();
    EXPECT_EQ(polls, 2);
    // The window is still open: run returned because of Escape's quit, not because the window
    // closed.
    EXPECT_TRUE(game.window->is_open());
}

// A damaged picture set is told on the error screen from the first tick, and
// again after Enter restarts, instead of blank screens: the check is made
// once, before any picture shows, and no picture is decoded for it.
TEST_F(StartFrames, ADamagedPictureSetShowsTheErrorScreen) {
    const std::string built = std::string(SALT_GAME_DIR) + "/World/";
    std::ifstream table_file(built + "Sprites.table", std::ios::binary);
    // The built table is read whole and used unchanged in the first two cases, so only the archive
    // is damaged there.
    const std::string table((std::istreambuf_iterator<char>(table_file)), {});
    ASSERT_FALSE(table.empty());
    struct Case {
        const char* name;
        std::string archive;  // "<fifo>": a FIFO with no writer
        std::string table;
        const char* line;
    };
    // An empty archive, an archive that cannot be opened, and a table of non-rows with an archive
    // holding only a PNG signature.
    const Case cases[] = {
        {"archive empty", "", table, "Sprite archive \"./World/Sprites.dat\" ends at byte 0"},
        {"archive is a FIFO", "<fifo>", table,
         "Could not open sprite archive \"./World/Sprites.dat\""},
        {"table of garbage", "\x89PNG", std::string(4000, '@'),
         "Image table \"./World/Sprites.table\": line 1 is not a row; picture 0 skipped"},
    };
    game.write("Worlds/Small/World.ini", "[World]\nTitle = Small\nAuthor = Tester\n");
    game.write("Game.ini", game_ini("1"));
    // The link is removed so each case can make a real World folder with its own files.
    std::filesystem::remove(game.folder.at("World"));  // the link to the built pictures
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Image table state is global, so it is reset before each case and again after the last.
        reset_image_table();
        std::filesystem::remove_all(game.folder.at("World"));
        if (c.archive == "<fifo>") {
            std::filesystem::create_directory(game.folder.at("World"));
            ASSERT_EQ(mkfifo(game.folder.at("World/Sprites.dat").c_str(), 0600), 0);
        } else {
            game.write("World/Sprites.dat", c.archive);
        }
        game.write("World/Sprites.table", c.table);
        const std::string out = start_game();
        EXPECT_THAT(out, HasSubstr(c.line));
        EXPECT_EQ(game.frame().index, kError) << out;
        EXPECT_EQ(string(global_string::kErrorText), "World/Sprites.dat or its table is damaged!");
        // The start-up check decodes no picture, so the archive read count stays 0.
        EXPECT_EQ(get_sprite_archive_read_count(), 0);
        begin_stdout_capture();
        game.tick({keys::kEnter});
        game.tick();
        const std::string again = end_stdout_capture();
        EXPECT_EQ(game.frame().index, kError);
        EXPECT_THAT(again, Not(HasSubstr(c.line)));  // said once per process
    }
    reset_image_table();
}

// Pictures whose data is scrambled behind intact signatures and headers pass
// the start-up check; the first visit that decodes one builds nothing and
// goes to the error screen before its first tick, and after Enter the start-up
// check tells it at once.
TEST_F(StartFrames, PicturesThatDoNotDecodeShowTheErrorScreen) {
    const std::string built = std::string(SALT_GAME_DIR) + "/World/";
    const std::string table = read_file_bytes(built + "Sprites.table");
    const std::string archive = read_file_bytes(built + "Sprites.dat");
    struct Case {
        const char* name;
        // scrambled picks, by picture number, which pictures get their data scrambled.
        std::function<bool(int)> scrambled;
        int failing_frame;  // reached from the logos, or by a switch to it
        int first_undecoded;
    };
    // first_undecoded is the picture number the error line must name; failing_frame is the first
    // frame whose visit decodes a scrambled picture.
    const Case cases[] = {
        {"every picture", [](int) { return true; }, kLogotypes, 93},
        {"a picture only play shows", [](int i) { return i == 2075; }, kGameplay, 2075},
    };
    game.write("Worlds/Small/World.ini", "[World]\nTitle = Small\nAuthor = Tester\n");
    game.write("Game.ini", game_ini("1"));
    std::filesystem::remove(game.folder.at("World"));  // the link to the built pictures
    game.write("World/Sprites.table", table);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_image_table();
        game.write("World/Sprites.dat", scrambled_archive(archive, table, c.scrambled));
        begin_stderr_capture();  // libpng's messages
        std::string out = start_game();
        // With only a gameplay picture scrambled, the start-up reaches the logos, and the switch
        // to gameplay is what fails.
        if (c.failing_frame != kLogotypes) {
            EXPECT_EQ(game.frame().index, kLogotypes);
            out += capture_stdout([&] { game.manager->set_frame(c.failing_frame); });
        }
        Frame& failing = game.frame();
        EXPECT_EQ(failing.index, c.failing_frame);
        // The failing visit built no instances.
        EXPECT_TRUE(failing.instances.empty());
        game.tick();
        end_stderr_capture();
        EXPECT_THAT(out, Not(HasSubstr("is no PNG stream"))) << "the start-up check passed";
        EXPECT_THAT(out, HasSubstr("picture " + std::to_string(c.first_undecoded) + " at byte"));
        // loop_count 0 means no tick of the failing frame ran before the switch to the error
        // screen.
        EXPECT_EQ(failing.loop_count, 0);
        EXPECT_EQ(game.frame().index, kError);
        EXPECT_EQ(string(global_string::kErrorText), "World/Sprites.dat or its table is damaged!");
        capture_stdout([&] {
            game.tick({keys::kEnter});
            game.tick();
        });
        EXPECT_EQ(game.frame().index, kError);
    }
    reset_image_table();
}

// A picture width x height for the world's credits.
std::string credits_picture(int width, int height) {
    const std::vector<uint8_t> bytes = png_encode::encode(
        png_encode::Rgba(width, height, png_encode::rgba(60, 40, 90)), png_encode::Form::Rgba8);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(StartFrames, CreditsScrollUntilThePicturePassesTheTop) {
    game.write("Game.ini", game_ini("1", "Worlds/Scroll"));
    game.write("Worlds/Scroll/Credits.png", credits_picture(64, 512));
    Frame& credits = visit(kCredits);
    game.manager->values->set(global_value::kEndingSeen, 1);
    int ticks = 0;
    // The 2000-tick cap ends the loop if the credits never leave.
    while (game.frame().index == kCredits && ticks < 2000) {
        ++ticks;
        game.tick();
        if (ticks == 1) {
            // On the first tick the picture's top is at y 527.
            EXPECT_EQ(credits.get_instance(type::Credits)->y, 527);
        }
    }
    EXPECT_EQ(ticks, 1051);  // its bottom, 1040 - t, above -10
    EXPECT_EQ(game.frame().index, kMainMenu);
    // After a full scroll the ending-seen value stays 1, unlike the one-tick return tested next,
    // which sets it to 0.
    EXPECT_EQ(value(global_value::kEndingSeen), 1);
}

TEST_F(StartFrames, CreditsWithoutAPictureTheyCanShowReturnAfterOneTick) {
    struct Case {
        const char* name;
        int picture_side;  // 0: no file
        int texture_limit;
    };
    // Pictures stay in the program's cache by file name: one world per case.
    const Case cases[] = {
        {"Worlds/No Picture", 0, kMaxPngDimension},
        {"Worlds/Large Picture", 300, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.write("Game.ini", game_ini("1", c.name));
        if (c.picture_side > 0) {
            game.write(std::string(c.name) + "/Credits.png", credits_picture(c.picture_side, 64));
        }
        // A limit of 256 is below the 300-pixel side, so the picture cannot be used as a texture;
        // 0 as the side means no file is written.
        set_texture_size_limit(c.texture_limit);
        visit(kCredits);
        game.manager->values->set(global_value::kEndingSeen, 1);
        begin_stdout_capture();
        // The tick returns 2: the credits switch away on their first tick.
        EXPECT_EQ(game.tick(), 2);
        end_stdout_capture();
        EXPECT_EQ(game.frame().index, kMainMenu);
        EXPECT_EQ(value(global_value::kEndingSeen), 0);  // the menu opens on its main page
    }
}

TEST_F(StartFrames, EscapeOnTheFirstCreditsTickReturnsToTheMenu) {
    game.write("Game.ini", game_ini("1", "Worlds/Escape"));
    game.write("Worlds/Escape/Credits.png", credits_picture(64, 512));
    visit(kCredits);
    // Escape on the first tick also ends the credits at once, even with a picture that would
    // scroll.
    EXPECT_EQ(game.tick({keys::kEscape}), 2);
    EXPECT_EQ(game.frame().index, kMainMenu);
}

TEST_F(StartFrames, AWorldExistsOnlyByItsOwnWorldIni) {
    game.write("World.ini", "[World]\nTitle = Stray\nAuthor = Nobody\n");  // in the game folder
    game.write("Worlds/Small/World.ini", "[World]\nTitle = Small\nAuthor = Tester\n");
    game.write("Worlds/Empty/readme.txt", "no world here");
    const struct {
        const char* name;
        bool exists;
    } cases[] = {
        {"", false}, {"Worlds/Small", true}, {"Worlds/Empty", false}, {"Worlds/None", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(world_exists(c.name), c.exists) << c.name;
    }
}

TEST(TitleTypes, EveryTypeBuildsWithItsPictures) {
    const int ids[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 135, 136};
    for (const int id : ids) {
        SCOPED_TRACE(id);
        begin_stdout_capture();
        const NewObject made = create_object_of_type(id, 0, 0);
        const std::string out = end_stdout_capture();
        ASSERT_NE(made.object, nullptr);
        // Output would mean a refused record or picture, so any printed text fails the case.
        EXPECT_EQ(out, "");  // no refused record or picture
        EXPECT_EQ(made.object->id, id);
        // Only the ids from TitleLine to SubLine are built as backdrops.
        EXPECT_EQ(made.backdrop, id >= type::TitleLine && id <= type::SubLine);
        delete made.object;
    }
}

}  // namespace

// Fuzzes the game's settings through the start frames, headless: the input is
// carved at its first "\0\0" into "Game.ini" (the game's folder) and
// "Settings.ini" (written to both settings folders, the portable one and the
// user's). A new game is started for each input, as the program starts:
// "Initialization" reads both files, opens the window and loads the world's
// "World.ini"; the menu's visit start checks the worlds and the save folder;
// Enter twice starts a game, whose fade ends in "Gameplay" (or in the error
// frame), which runs its first ticks. The game folder holds the placeholder
// pictures, the game's font and the demo and tutorial worlds. Besides not
// crashing or hanging, the game must reach the menu and leave it within the
// fade's time.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/values.h"
#include "core/window.h"
#include "fuzz_files.h"
#include "fuzz_play.h"
#include "support/headless_game.h"
#include "tools/picture_set.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMainMenu = 3;
constexpr int kGameplay = 4;
constexpr int kError = 6;
// The fade-out of a game start lasts at most 86 ticks.
constexpr int kMenuTicks = 120;
constexpr int kGameplayTicks = 3;
const std::string kUserSettings = "/.Tovmere/Salt of Embers";

HeadlessGame* game = nullptr;
fs::path* fuzzer_folder = nullptr;  // libFuzzer's working folder: corpus, crash files

void write_file(const std::string& path, std::string_view bytes) {
    fs::create_directories(fs::path(path).parent_path());
    fs::remove(path);
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Pressed and released in one poll.
void tap(int key) {
    game->window->queue_key(key, kActionPress);
    game->window->queue_key(key, kActionRelease);
    game->tick();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_files::silence_stdout();
    // The built game's folder as the game needs it here: the placeholder
    // pictures with their table and the game's font.
    const std::string folder = fuzz_files::scratch_dir() + "/game";
    fs::create_directories(folder + "/World");
    fs::create_directories(folder + "/Data");
    const picture_set::Output pictures = picture_set::build();
    write_file(folder + "/World/Sprites.dat",
               std::string_view(reinterpret_cast<const char*>(pictures.archive.data()),
                                pictures.archive.size()));
    write_file(folder + "/World/Sprites.table", pictures.table);
    fs::create_symlink(SALT_MONO_FONT, folder + "/Data/Ubuntu-Mono Regular.ttf");
    fuzzer_folder = new fs::path(fs::current_path());
    game = new HeadlessGame(folder);  // works in its own folder
    fs::create_directory_symlink(std::string(SALT_SOURCE_DIR) + "/data/Worlds",
                                 game->folder.at("Worlds"));
    fs::current_path(*fuzzer_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz_play::Parts input = fuzz_play::carve(data, size, 2);
    fs::current_path(game->folder.path());
    // Nothing of the last input's game stays: no settings, no saves.
    for (const std::string& folder : {game->home(), game->folder.at("Settings")}) {
        fs::remove_all(folder);
    }
    fs::create_directories(game->home());
    write_file(game->folder.at("Game.ini"), input.parts[0]);
    write_file(game->folder.at("Settings/Settings.ini"), input.parts[1]);
    write_file(game->home() + kUserSettings + "/Settings.ini", input.parts[1]);

    game->start();
    game->tick();
    fuzz_play::check(game->frame().index != 0);
    // Straight to the menu, as the title's end leads there.
    game->manager->set_frame(kMainMenu);
    game->tick();
    tap(keys::kEnter);
    tap(keys::kEnter);
    for (int tick = 0; tick < kMenuTicks && game->frame().index == kMainMenu; ++tick) {
        game->tick();
    }
    const int reached = game->frame().index;
    fuzz_play::check(reached == kGameplay || reached == kError);
    for (int tick = 0; tick < kGameplayTicks && game->frame().index == kGameplay; ++tick) {
        game->tick();
    }
    fs::current_path(*fuzzer_folder);
    return 0;
}

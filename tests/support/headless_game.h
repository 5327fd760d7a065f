// The game's own frames run headless from a temporary game folder: the folder
// links the built pictures, font and shaders (World/, Data/) and takes the
// Game.ini, worlds and per-user home a test writes; the game runs on the fake
// window with a clock the test owns, one update (and frame switch) per tick.
// Used by the start-up, title, error and credits frame tests.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/fake_window.h"
#include "runtime/frame.h"
#include "runtime/game_manager.h"
#include "support/temp_dir.h"

class HeadlessGame {
public:
    // Makes the folder, linking World/ and Data/ of the built game folder, and
    // works in it; the per-user folder is its "home".
    explicit HeadlessGame(const std::string& game_dir);
    // Ends the game, then restores the working folder, clock and home.
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Writes a file below the game folder, making its folders.
    void write(const std::string& relative_path, const std::string& bytes) const;
    std::string home() const { return folder.at("home"); }

    // Builds the manager with the game's frames, after ending any earlier
    // game: "Initialization" starts.
    void start();
    // One tick: the keys are pressed during the poll, then the update runs;
    // the manager's result (0 quit, 1 go on, 2 frame switch).
    int tick(std::initializer_list<int> pressed = {});
    Frame& frame() { return *manager->frame; }

    TempDir folder;
    FakeWindow* window = nullptr;
    std::unique_ptr<GameManager> manager;

private:
    std::filesystem::path old_cwd_;
};

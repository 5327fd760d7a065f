/*
 * Runs the game's frames in a throwaway folder that symlinks World and Data from the built game.
 * The working folder, per-user path and clock point at the test until destruction restores them.
 */
#include "support/headless_game.h"

#include <fstream>

#include "core/platform.h"
#include "gameplay/frames_table.h"

namespace fs = std::filesystem;

// old_cwd_ is taken in the initializer, before the body moves the working folder.
HeadlessGame::HeadlessGame(const std::string& game_dir) : old_cwd_(fs::current_path()) {
    for (const char* linked : {"World", "Data"}) {
        fs::create_directory_symlink(fs::path(game_dir) / linked, folder.at(linked));
    }
    fs::current_path(folder.path());
    set_appdata_path(home());
    // The clock reads 0 until start() makes a window. The lambda holds this, so the destructor
    // clears it.
    set_time_source([this] { return window != nullptr ? window->now : 0.0; });
}

HeadlessGame::~HeadlessGame() {
    global_manager = nullptr;
    manager.reset();
    fs::current_path(old_cwd_);
    set_appdata_path("");
    set_time_source(nullptr);
}

void HeadlessGame::write(const std::string& relative_path, const std::string& bytes) const {
    const fs::path path = fs::path(folder.path()) / relative_path;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void HeadlessGame::start() {
    // The old game closes the audio device before the new one opens it.
    global_manager = nullptr;
    manager.reset();
    auto fake = std::make_unique<FakeWindow>();
    window = fake.get();
    manager = std::make_unique<GameManager>(std::move(fake), make_game_frames);
    global_manager = manager.get();
}

int HeadlessGame::tick(std::initializer_list<int> pressed) {
    for (int key : pressed) {
        window->queue_key(key, kActionPress);
    }
    window->poll_events();
    // Time advances after the poll and before the update, so the first update sees 1/60 s.
    window->now += 1.0 / 60;
    return manager->update_frame();
}

// The "Gameplay" frame on the fake window for the benchmarks that time its
// rules: the clock's seed pinned to 0, the built game's pictures, a fixture
// world of tests/fixtures loaded, and the frame set (no tick run yet). A
// benchmark's game derives from it and adds its own objects and ticks.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "core/expression.h"
#include "core/fake_window.h"
#include "core/values.h"
#include "frames/world_loader.h"
#include "gameplay/frame5.h"
#include "gameplay/frames_table.h"
#include "graphics/image.h"
#include "graphics/image_table.h"
#include "runtime/game_manager.h"

class GameplayBenchGame {
protected:
    explicit GameplayBenchGame(const std::string& fixture_world) {
        set_random_time_source([] { return 0; });
        reset_image_table();
        set_sprite_archive(std::string(SALT_GAME_DIR) + "/World/Sprites.dat");
        load_image_table();
        manager_ = std::make_unique<GameManager>(std::make_unique<FakeWindow>(), make_game_frames);
        global_manager = manager_.get();
        const std::string world = std::string(SALT_SOURCE_DIR) + "/tests/fixtures/" + fixture_world;
        load_world_data(world);
        manager_->strings->set(global_string::kWorldFolder, world);
        frame_ = &static_cast<Frame5&>(manager_->get_frame(kGameplayFrame));
        manager_->set_frame(kGameplayFrame);
    }
    ~GameplayBenchGame() {
        global_manager = nullptr;
        manager_.reset();
        set_random_time_source(nullptr);
        reset_image_table();
        if (!save_folder_.empty()) {
            std::filesystem::remove_all(save_folder_);
        }
    }
    GameplayBenchGame(const GameplayBenchGame&) = delete;
    GameplayBenchGame& operator=(const GameplayBenchGame&) = delete;

    // The visit's first two ticks (the default save loaded, the first map
    // built) with a save folder of the run's own, removed afterwards; the
    // loading lines stay out of the report.
    void start_visit() {
        std::string folder =
            (std::filesystem::temp_directory_path() / "salt-bench-XXXXXX").string();
        if (mkdtemp(folder.data()) != nullptr) {
            save_folder_ = folder;
            manager_->strings->set(global_string::kSaveFolder, save_folder_);
        }
        std::cout.setstate(std::ios::failbit);
        manager_->update_frame();
        manager_->update_frame();
        std::cout.clear();
    }

    static constexpr int kGameplayFrame = 4;
    std::unique_ptr<GameManager> manager_;
    Frame5* frame_ = nullptr;

private:
    std::string save_folder_;
};

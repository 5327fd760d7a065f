// The game on the real window (under Xvfb) for the benchmarks that time its
// drawing: sound into OpenAL Soft's null backend, the built game's pictures,
// shaders and sounds as its first frame sets them, `world` loaded with a save
// folder of the run's own, and the "Gameplay" frame set (no tick run yet).
// The named sounds are loaded, as the menu's "Select" at the choice of a game
// loads them before any play: a benchmark's first sound in play would
// otherwise pay for decoding the whole table, which a player never sees there.
// Output stays off until the caller clears std::cout, so loading lines keep
// out of the report. The manager lives for the whole run; the save folder is
// removed at its end.
#pragma once

#include <stdlib.h>

#include <iostream>
#include <memory>
#include <string>

#include "audio/media.h"
#include "core/values.h"
#include "core/window_glfw.h"
#include "frames/world_loader.h"
#include "gameplay/frames_table.h"
#include "graphics/image.h"
#include "graphics/shader.h"
#include "run_folder.h"
#include "runtime/game_manager.h"

inline GameManager* open_windowed_gameplay(const std::string& world) {
    constexpr int kGameplayFrame = 4;
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::cout.setstate(std::ios::failbit);
    set_sprite_archive(std::string(SALT_GAME_DIR) + "/World/Sprites.dat");
    set_shader_path(std::string(SALT_GAME_DIR) + "/Data/Shaders");
    set_sounds_path(std::string(SALT_GAME_DIR) + "/World/Sounds");
    auto* manager = new GameManager(std::make_unique<GlfwWindow>(), make_game_frames);
    global_manager = manager;
    manager->create_window(false);
    load_sound_table(*manager->media);
    sound_table_loaded = true;
    load_world_data(world);
    manager->strings->set(global_string::kWorldFolder, world);
    manager->strings->set(global_string::kSaveFolder, make_run_folder("salt-bench-"));
    manager->set_frame(kGameplayFrame);
    return manager;
}

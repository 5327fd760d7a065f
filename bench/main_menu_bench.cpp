// The "Main Menu" frame with the real window (run under Xvfb): the first visit
// of the process, which decodes the menu's 56 pictures; later visits, which
// decode nothing; and one menu tick, update and draw. Targets: first visit
// under 150 ms, later visits under 5 ms, a tick under 4 ms on llvmpipe.
// Reported counters are medians in milliseconds; an empty frame's tick is
// measured in the same run as the reference for the drawing's fixed cost.
#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

#include "audio/media.h"
#include "bench_timing.h"
#include "core/values.h"
#include "core/window_glfw.h"
#include "gameplay/frames_table.h"
#include "graphics/image.h"
#include "graphics/image_table.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "run_folder.h"
#include "runtime/frame.h"
#include "runtime/game_manager.h"
#include "runtime/ini.h"
#include "shaded_counters.h"

namespace {

constexpr int kMenuFrame = 3;
constexpr int kOtherFrame = 6;

// A working folder with a world and a settings folder, and the manager with
// its window, made once for the whole run; the folder is removed at its end.
GameManager& menu_manager() {
    static GameManager* manager = nullptr;
    if (manager != nullptr) {
        return *manager;
    }
    if (chdir(make_run_folder("salt_menu.").c_str()) != 0) {
        std::abort();
    }
    std::filesystem::create_directories("World A");
    std::filesystem::create_directories("Settings/Ash - Ember");
    std::ofstream("World A/World.ini") << "[World]\nTitle=Ember\nAuthor=Ash\n";
    std::ofstream("Settings/Ash - Ember/Slot 2.ini") << "[Player]\n";
    shared_ini_store()["Game"] = {{"General", {{"Default World", "World A"}}}};
    shared_ini_store()["Settings"] = {{"General", {{"Quality", "1"}, {"Fullscreen", "0"}}}};
    set_sprite_archive(std::string(SALT_GAME_DIR) + "/World/Sprites.dat");
    set_sounds_path(std::string(SALT_GAME_DIR) + "/World/Sounds");

    manager = new GameManager(std::make_unique<GlfwWindow>(), make_game_frames);
    global_manager = manager;
    manager->create_window(false);
    manager->strings->set(global_string::kSettingsFolder, "Settings");
    return *manager;
}

// Starts a visit and runs its first update, as the main loop does after a
// switch. "Game.ini" and "Settings.ini" are the start frames' types; where the
// catalogue does not hold them yet, the two INI objects are placed here.
void visit_menu(GameManager& manager) {
    manager.set_frame(kMenuFrame);
    Frame& menu = *manager.frame;
    const struct {
        int id;
        const char* name;
        const char* key;
    } stand_ins[] = {{type::SettingsIni, "Settings.ini", "Settings"},
                     {type::GameIni, "Game.ini", "Game"}};
    for (const auto& s : stand_ins) {
        if (object_registry().find(s.id) == nullptr) {
            auto* ini = new INI(s.name, 0, -192, s.id);
            ini->use_shared_data(s.key);
            menu.add_object(ini, 0);
        }
    }
    manager.update_frame();
}

void BM_FirstMenuVisit(benchmark::State& state) {
    for (auto _ : state) {
        std::cout.setstate(std::ios::failbit);
        GameManager& manager = menu_manager();
        const double start = now_ms();
        visit_menu(manager);
        const double elapsed = now_ms() - start;
        std::cout.clear();
        state.SetIterationTime(elapsed / 1000.0);
        state.counters["first_visit_ms"] = elapsed;
        state.counters["pictures_decoded"] =
            static_cast<double>(get_preload_list("Main Menu").size());
    }
}
BENCHMARK(BM_FirstMenuVisit)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LaterMenuVisit(benchmark::State& state) {
    GameManager& manager = menu_manager();
    std::cout.setstate(std::ios::failbit);
    visit_menu(manager);  // the first visit, if it has not run yet
    const int reads = get_sprite_archive_read_count();
    std::vector<double> times;
    for (auto _ : state) {
        manager.set_frame(kOtherFrame);
        const double start = now_ms();
        visit_menu(manager);
        const double elapsed = now_ms() - start;
        times.push_back(elapsed);
        state.SetIterationTime(elapsed / 1000.0);
    }
    std::cout.clear();
    state.counters["later_visit_ms"] = median(times);
    state.counters["archive_reads"] = get_sprite_archive_read_count() - reads;
}
BENCHMARK(BM_LaterMenuVisit)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// A tick on the slot page with the cursor moving: update, draw into the
// off-screen target and show it, waited for with glFinish.
void BM_MenuTick(benchmark::State& state) {
    GameManager& manager = menu_manager();
    std::cout.setstate(std::ios::failbit);
    visit_menu(manager);
    Frame& menu = *manager.frame;
    menu.on_key_press(keys::kEnter);  // Play: the slot page
    manager.update_frame();
    for (int t = 0; t < 70; ++t) {  // past the fade-in, textures made
        manager.update_frame();
        manager.present();
    }
    glFinish();
    std::vector<double> times, updates;
    int n = 0;
    for (auto _ : state) {
        menu.on_key_press(++n % 8 < 4 ? keys::kRight : keys::kLeft);
        const double start = now_ms();
        manager.update_frame();
        const double updated = now_ms();
        manager.present();
        glFinish();
        const double elapsed = now_ms() - start;
        times.push_back(elapsed);
        updates.push_back(updated - start);
        state.SetIterationTime(elapsed / 1000.0);
    }
    report_shaded_pixels(state, 10, [&manager] {
        manager.update_frame();
        manager.present();
    });
    std::cout.clear();
    state.counters["tick_ms"] = median(times);
    state.counters["update_ms"] = median(updates);
}
BENCHMARK(BM_MenuTick)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

// The pixels a tick of each page shades, once the page has faded in and
// scrolled into place: the main page, the slot page (Play) and the options
// page (two items right of Play).
void BM_MenuPageShading(benchmark::State& state) {
    GameManager& manager = menu_manager();
    std::cout.setstate(std::ios::failbit);
    for (auto _ : state) {
        visit_menu(manager);
        Frame& menu = *manager.frame;
        const int page = static_cast<int>(state.range(0));
        for (int right = 0; right < (page == 2 ? 2 : 0); ++right) {
            menu.on_key_press(keys::kRight);
            manager.update_frame();
        }
        if (page > 0) {
            menu.on_key_press(keys::kEnter);
        }
        for (int t = 0; t < 90; ++t) {
            manager.update_frame();
            manager.present();
        }
        report_shaded_pixels(state, 10, [&manager] {
            manager.update_frame();
            manager.present();
        });
    }
    std::cout.clear();
    state.SetLabel(state.range(0) == 0 ? "main" : state.range(0) == 1 ? "slots" : "options");
}
BENCHMARK(BM_MenuPageShading)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// Reference for the tick in the same run: a frame with no layers, whose
// tick is the clear and the letterboxed copy to the window alone. On a loaded
// machine both grow together.
void BM_EmptyFrameTick(benchmark::State& state) {
    GameManager& manager = menu_manager();
    std::cout.setstate(std::ios::failbit);
    manager.set_frame(kOtherFrame);
    std::vector<double> times;
    for (auto _ : state) {
        const double start = now_ms();
        manager.update_frame();
        manager.present();
        glFinish();
        const double elapsed = now_ms() - start;
        times.push_back(elapsed);
        state.SetIterationTime(elapsed / 1000.0);
    }
    report_shaded_pixels(state, 10, [&manager] {
        manager.update_frame();
        manager.present();
    });
    std::cout.clear();
    state.counters["empty_tick_ms"] = median(times);
}
BENCHMARK(BM_EmptyFrameTick)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The inventory screen of the "Gameplay" frame, headless on the fake window:
// the tick in which the screen opens at a container with fifteen carried and
// fifteen stored items (30 icons, 30 captions and two titles laid out as
// bitmap text, one encyclopedia picture), cold (every picture decoded for the
// first time) and warm (the pictures cached by an earlier visit), and a tick
// with the screen open in which both columns are listed again. Targets: cold
// under 8 ms, warm under 2 ms, a refresh tick under 0.5 ms.
//
// Reported counters: open_ms and refresh_ms, the medians over the iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "../tools/png_encode.h"
#include "bench_timing.h"
#include "core/fake_window.h"
#include "core/values.h"
#include "frames/world_loader.h"
#include "gameplay/frame5.h"
#include "gameplay/frames_table.h"
#include "gameplay/holders.h"
#include "graphics/image.h"
#include "objects/type_ids.h"
#include "runtime/active_picture.h"
#include "runtime/game_manager.h"
#include "runtime/ini.h"
#include "runtime/text.h"

namespace {

constexpr int kGameplayFrame = 4;
constexpr int kColumnItems = 15;
const std::string kWorld = std::string(SALT_SOURCE_DIR) + "/tests/fixtures/gameplay_world";
const std::string kArchive = std::string(SALT_GAME_DIR) + "/World/Sprites.dat";

void write_png(const std::filesystem::path& path, int size) {
    std::filesystem::create_directories(path.parent_path());
    png_encode::Rgba picture(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            picture.at(x, y) = png_encode::rgba(x * 7 & 255, y * 5 & 255, (x ^ y) & 255);
        }
    }
    const std::vector<uint8_t> bytes = png_encode::encode(picture, png_encode::Form::Rgba8);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A world folder with the pictures of item sets named by their prefix.
struct PictureWorld {
    PictureWorld() : folder(std::filesystem::temp_directory_path() / "salt_inventory_bench") {
        std::filesystem::remove_all(folder);
    }
    ~PictureWorld() { std::filesystem::remove_all(folder); }

    std::string item(const std::string& prefix, int n) const {
        return prefix + " Item " + std::to_string(n + 10);
    }
    void add_set(const std::string& prefix) const {
        for (int n = 0; n < 2 * kColumnItems; ++n) {
            write_png(folder / "Item Icons" / (item(prefix, n) + ".png"), 32);
        }
        write_png(folder / "Encyclopedia" / (item(prefix, 0) + ".png"), 256);
    }
    std::string save(const std::string& prefix) const {
        std::string text = "[Chest]\n";
        for (int n = kColumnItems; n < 2 * kColumnItems; ++n) {
            text += item(prefix, n) + "=Stored\n";
        }
        text += "[Player]\n";
        for (int n = 0; n < kColumnItems; ++n) {
            text += item(prefix, n) + "=Unequipped\n";
        }
        return text;
    }

    std::filesystem::path folder;
};

GameManager& game(const PictureWorld& world) {
    static GameManager* manager = [&] {
        std::cout.setstate(std::ios::failbit);
        if (std::ifstream(kArchive)) {
            set_sprite_archive(kArchive);
        }
        auto* made = new GameManager(std::make_unique<FakeWindow>(), make_game_frames);
        global_manager = made;
        load_world_data(kWorld);
        made->set_frame(kGameplayFrame);
        std::cout.clear();
        return made;
    }();
    manager->strings->set(global_string::kWorldFolder, world.folder.string());
    return *manager;
}

Frame5& gameplay(GameManager& manager) {
    return static_cast<Frame5&>(*manager.frame);
}

// A new visit up to its first tick of play, with the save of the item set and
// the Alchemist at the container "Chest".
void start_visit(GameManager& manager, const PictureWorld& world, const std::string& prefix) {
    manager.set_frame(kGameplayFrame);
    manager.update_frame();
    Frame5& frame = gameplay(manager);
    INI& save = static_cast<INI&>(*frame.get_instance(type::SavegameIni));
    save.load_string(world.save(prefix), false);
    save.set_group("Player");
    manager.update_frame();
    frame.get_instance(kFrameVariablesType)
        ->alterable_strings->set(frame_string::kTouchedContainerName, "Chest");
}

// What the inventory key does in play; the screen opens in the next tick.
void open_screen(Frame5& frame) {
    frame.groups.set(group_play_running, false);
    frame.groups.set(group_inventory, true);
    frame.groups.set(group_inventory_opened, true);
}

// The screen shows the set: the last stored item listed, the first item's
// encyclopedia picture loaded.
bool shows_set(GameManager& manager, const PictureWorld& world, const std::string& prefix) {
    Frame5& frame = gameplay(manager);
    const std::string last = world.item(prefix, 2 * kColumnItems - 1);
    bool listed = false;
    for (FrameObject* caption : frame.get_instances(type::Item)) {
        listed = listed || static_cast<Text*>(caption)->text == last;
    }
    const auto& page = static_cast<ActivePicture&>(*frame.get_instance(type::ItemInformation));
    return listed && page.own_picture != nullptr;
}

double timed_tick(GameManager& manager) {
    const double start = now_ms();
    manager.update_frame();
    return now_ms() - start;
}

void BM_OpenInventoryCold(benchmark::State& state) {
    PictureWorld world;
    GameManager& manager = game(world);
    std::cout.setstate(std::ios::failbit);
    int set = 0;
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string prefix = "Cold " + std::to_string(set++);
        world.add_set(prefix);
        start_visit(manager, world, prefix);
        open_screen(gameplay(manager));
        state.ResumeTiming();
        times.push_back(timed_tick(manager));
        if (!shows_set(manager, world, prefix)) {
            state.SkipWithError("the screen does not show the item set");
            break;
        }
    }
    std::cout.clear();
    state.counters["open_ms"] = median(times);
}
BENCHMARK(BM_OpenInventoryCold)->Iterations(30);

void BM_OpenInventoryWarm(benchmark::State& state) {
    PictureWorld world;
    world.add_set("Warm");
    GameManager& manager = game(world);
    std::cout.setstate(std::ios::failbit);
    start_visit(manager, world, "Warm");
    open_screen(gameplay(manager));
    manager.update_frame();  // the pictures enter the cache
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        start_visit(manager, world, "Warm");
        open_screen(gameplay(manager));
        state.ResumeTiming();
        times.push_back(timed_tick(manager));
        if (!shows_set(manager, world, "Warm")) {
            state.SkipWithError("the screen does not show the item set");
            break;
        }
    }
    std::cout.clear();
    state.counters["open_ms"] = median(times);
}
BENCHMARK(BM_OpenInventoryWarm)->Iterations(100);

void BM_RefreshInventory(benchmark::State& state) {
    PictureWorld world;
    world.add_set("Refresh");
    GameManager& manager = game(world);
    std::cout.setstate(std::ios::failbit);
    start_visit(manager, world, "Refresh");
    Frame5& frame = gameplay(manager);
    open_screen(frame);
    manager.update_frame();
    std::vector<double> times;
    for (auto _ : state) {
        frame.request_slot_refresh();
        times.push_back(timed_tick(manager));
    }
    std::cout.clear();
    state.counters["refresh_ms"] = median(times);
}
BENCHMARK(BM_RefreshInventory)->Iterations(1000);

}  // namespace

BENCHMARK_MAIN();

// The save writes and the per-tick container rules of the "Gameplay" frame,
// headless on the fake window with a small world written to a temporary
// folder: a slot write of a 300-item save game (formatted on the tick, then
// replaced safely, with its two disk syncs, on the background writer's
// thread), ticks at 60 a second in which the player steps from container to
// container so that every tick writes the slot, and the speech check of a
// container with 10 speech events of 4 conditions each. Targets: the slot
// write's cost to the tick under 3 ms (median), no tick over 16.7 ms (one
// frame at 60 ticks a second), the speech check under 50 us a tick.
//
// Reported counters (medians unless named max):
//   tick_write_ms       what a slot write costs the tick: the text formatted,
//                       compared with the last one and handed over (starting
//                       the writer's thread when it is idle, as it is between
//                       writes in play); the figure against the 3 ms target
//   background_write_ms the write's own time on the writer's thread, from the
//                       hand-over until a flush sees it on disk (thread start
//                       and both syncs); the tick does not wait for it
//   safe_write_ms       the bare safe replacement of the same bytes on the
//                       calling thread: what every write cost the tick before
//                       the writes left it (the disk's share)
//   unchanged_us        a write request that finds the slot already holding
//                       the text: formatted and compared only
//   tick_median_ms, tick_max_ms, speech_us
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_timing.h"
#include "core/background_file_writer.h"
#include "core/fake_window.h"
#include "core/safe_file.h"
#include "core/values.h"
#include "frames/world_loader.h"
#include "gameplay/frame5.h"
#include "gameplay/frames_table.h"
#include "gameplay/save_game.h"
#include "graphics/image.h"
#include "objects/creature_types.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/game_manager.h"
#include "runtime/ini.h"

namespace {

constexpr int kGameplayFrame = 4;
constexpr int kSpeechEvents = 10;
constexpr int kConditionsPerEvent = 4;
const std::string kArchive = std::string(SALT_GAME_DIR) + "/World/Sprites.dat";

std::string temp_folder(const std::string& name) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("salt-bench-" + name)).string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/Settings");
    return folder;
}

void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The Sage speaks through 10 events of 4 conditions that all hold, so every
// condition of every event is read in each tick of the touch.
std::string speaking_containers() {
    std::string text = "[Sage]\nText=Welcome.\n";
    for (int e = 0; e < kSpeechEvents; ++e) {
        text += "\n[Sage Event " + std::to_string(e) + "]\nText=Event " + std::to_string(e) + "\n";
        for (int c = 0; c < kConditionsPerEvent; ++c) {
            const std::string key = "Condition " + std::to_string(c);
            text += key + " Item=Salt\n" + key + " Check=Have\n" + key + " Container=Player\n";
        }
    }
    return text;
}

// A world of one empty map, no abilities (the player stands where it is put),
// a save game of 300 items, played in slot 1.
GameManager& game() {
    static GameManager* manager = [] {
        std::cout.setstate(std::ios::failbit);
        if (std::ifstream(kArchive)) {
            set_sprite_archive(kArchive);
        }
        const std::string world = temp_folder("container-world");
        write(world + "/World.ini",
              "[World]\nTitle=Bench\nAuthor=Salt\n\n[Level Data]\nA=Level.ini\n");
        write(world + "/Level.ini", "[0,0]\nText=Bench\n");
        write(world + "/Settings/Abilities.ini", "[General]\n");
        write(world + "/Settings/Containers.ini", speaking_containers());
        std::string save = "[Player]\nSalt=Unequipped\n";
        for (int i = 0; i < 299; ++i) {
            save += "Item " + std::to_string(i) + "=Stored\n";
        }
        write(world + "/Settings/Default Savegame.ini", save + "\n[Position]\nX=5\nY=11\n");
        auto* made = new GameManager(std::make_unique<FakeWindow>(), make_game_frames);
        global_manager = made;
        load_world_data(world);
        made->strings->set(global_string::kWorldFolder, world);
        made->strings->set(global_string::kSaveFolder, temp_folder("container-saves"));
        made->values->set(global_value::kSaveSlot, 1);
        std::cout.clear();
        return made;
    }();
    return *manager;
}

Active& place_container(Frame5& frame, const std::string& name, int column, int row) {
    auto& made = static_cast<Active&>(
        *place_object(frame, type::ItemContainer, column * 32 + 16, row * 32 + 16, 4));
    made.alterable_strings->set(item_container::kName, name);
    return made;
}

// A visit up to the first tick of play.
Frame5& start_visit() {
    GameManager& manager = game();
    manager.set_frame(kGameplayFrame);
    manager.update_frame();
    return static_cast<Frame5&>(*manager.frame);
}

void BM_SlotWrite300Items(benchmark::State& state) {
    GameManager& manager = game();
    std::cout.setstate(std::ios::failbit);
    Frame5& frame = start_visit();
    INI& save = static_cast<INI&>(*frame.get_instance(type::SavegameIni));
    const std::string path = slot_file_path(*manager.strings, *manager.values);
    const std::string text = save.to_string();
    BackgroundFileWriter& disk = background_file_writer();
    SaveSlotWriter writer;
    std::vector<double> on_tick;
    std::vector<double> in_background;
    std::vector<double> reference;
    int column = 0;
    for (auto _ : state) {
        // A new cell each time, so no request is skipped as unchanged.
        save.set_group_number("Position", "X", column = 1 - column);
        double start = now_ms();
        writer.write(save, path);
        on_tick.push_back(now_ms() - start);
        start = now_ms();
        disk.flush();
        in_background.push_back(now_ms() - start);
        // The reference: the same bytes through the bare safe replacement,
        // whose two disk syncs cost whatever the disk takes.
        start = now_ms();
        write_file_safely(path, text);
        reference.push_back(now_ms() - start);
    }
    // A request that changed nothing: the text is built and compared only.
    writer.write(save, path);
    disk.flush();
    std::vector<double> skipped;
    for (int i = 0; i < 200; ++i) {
        const double start = now_ms();
        writer.write(save, path);
        skipped.push_back((now_ms() - start) * 1000);
    }
    disk.flush();
    std::cout.clear();
    state.counters["tick_write_ms"] = median(on_tick);
    state.counters["background_write_ms"] = median(in_background);
    state.counters["safe_write_ms"] = median(reference);
    state.counters["unchanged_us"] = median(skipped);
}
BENCHMARK(BM_SlotWrite300Items)->Iterations(200);

// Two containers far apart, the player on each in turn: every tick touches a
// new container and writes the slot. The ticks are paced at 60 a second, as
// in play, so the writer's thread works beside them rather than piling up.
void BM_TickTouchingContainers(benchmark::State& state) {
    using namespace std::chrono;
    constexpr auto kTickPeriod = duration<double>(1.0 / 60);
    GameManager& manager = game();
    std::cout.setstate(std::ios::failbit);
    Frame5& frame = start_visit();
    Active* containers[] = {&place_container(frame, "Chest", 3, 11),
                            &place_container(frame, "Sage", 20, 11)};
    FrameObject& player = *frame.get_instance(type::TheAlchemist);
    std::vector<double> times;
    std::size_t next = 0;
    auto deadline = steady_clock::now();
    for (auto _ : state) {
        std::this_thread::sleep_until(deadline);
        deadline += duration_cast<steady_clock::duration>(kTickPeriod);
        player.set_position(containers[next]->x, containers[next]->y);
        next = 1 - next;
        const double start = now_ms();
        manager.update_frame();
        times.push_back(now_ms() - start);
    }
    background_file_writer().flush();
    std::cout.clear();
    state.counters["tick_median_ms"] = median(times);
    state.counters["tick_max_ms"] = *std::max_element(times.begin(), times.end());
}
BENCHMARK(BM_TickTouchingContainers)->Iterations(300);

void BM_SpeechCheck(benchmark::State& state) {
    GameManager& manager = game();
    std::cout.setstate(std::ios::failbit);
    Frame5& frame = start_visit();
    Active& sage = place_container(frame, "Sage", 12, 10);
    frame.get_instance(type::TheAlchemist)->set_position(sage.x, sage.y);
    manager.update_frame();            // the touch starts the speech group
    background_file_writer().flush();  // its slot write lands before the timing
    std::vector<double> times;
    for (auto _ : state) {
        const double start = now_ms();
        frame.block_speech_bubbles();
        times.push_back((now_ms() - start) * 1000);
    }
    std::cout.clear();
    state.counters["speech_us"] = median(times);
}
BENCHMARK(BM_SpeechCheck)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();

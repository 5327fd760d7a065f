// The gameplay harness: runs the "Gameplay" frame headless, tick by tick, the
// way the game would after the main menu starts a game. It loads a world
// folder into the shared INI store with the world loader, sets the global
// values and strings the menu sets (world folder, a save folder in a fresh
// temporary directory, the slot), pins the clock's random seed, starts frame
// "Gameplay" on the fake window and steps it with scripted keys. Tests read
// flags, instances, values, the layers' paste queues and obstacle masks, the
// random draws and what the sound player was asked to play.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "audio/media.h"
#include "core/fake_window.h"
#include "gameplay/events.h"
#include "gameplay/frame5.h"
#include "runtime/game_manager.h"
#include "runtime/object_list.h"
#include "support/temp_dir.h"

class FrameObject;
class GlobalStrings;
class GlobalValues;
class INI;
class LayerBackground;
class ObjectValues;

// The small world of tests/fixtures: one map, the six data files, a default save.
std::string fixture_world_folder();

class GameplayHarness {
public:
    // Loads the world; slot 0 is the tutorial (no slot file), 1 to 3 a slot.
    // The random seed the first tick takes from the clock is `seed`.
    explicit GameplayHarness(const std::string& world_folder = fixture_world_folder(), int slot = 0,
                             std::int64_t seed = 0);
    ~GameplayHarness();
    GameplayHarness(const GameplayHarness&) = delete;
    GameplayHarness& operator=(const GameplayHarness&) = delete;

    // The save folder the menu would have chosen; empty until a test writes there.
    const std::string& save_folder() const { return save_folder_; }
    // Writes "Slot N.ini" of the save folder and returns its path.
    std::string write_slot(int slot, const std::string& text) const;

    // A visit to "Gameplay" (its on_start, no tick yet). Called again: a new visit.
    void start();
    // One tick: the held keys are the window's key state during the tick, the
    // pressed keys arrive as presses in its event poll. The slot writes it
    // handed over are on disk when it returns.
    void tick(std::initializer_list<int> held = {}, std::initializer_list<int> pressed = {});
    // The same with keys chosen at run time (the fuzz targets' random keys).
    void tick_keys(std::span<const int> held, std::span<const int> pressed);
    void ticks(int count, std::initializer_list<int> held = {});

    Frame5& frame() { return *frame_; }
    // The frame the manager runs now (another after a next-frame request).
    int current_frame_index() const;
    // Ticks completed in this visit.
    int tick_count() const;
    bool flag(Group group) const { return frame_->groups.is_on(group); }

    // The type's instances in creation order; the first one (null when none).
    const ObjectList& instances(int type_id);
    FrameObject* first(int type_id);
    ObjectValues& values(int type_id);
    INI& ini(int type_id);

    // The paste surface of a layer (null before its first paste), with its
    // queued pastes and its obstacle mask (obstacle_at).
    LayerBackground* paste_surface(int layer);

    // Random draws made since the harness was made.
    std::uint64_t random_draws() const;
    // Every play_file / play_sample request since the harness was made.
    const std::vector<PlayRequest>& play_requests() const;

    GlobalValues& globals();
    GlobalStrings& global_strings();
    GameManager& manager() { return *manager_; }
    FakeWindow& window() { return *window_; }

private:
    TempDir temp_;
    std::string save_folder_;
    FakeWindow* window_ = nullptr;  // owned by the manager
    std::unique_ptr<GameManager> manager_;
    Frame5* frame_ = nullptr;
    std::uint64_t draws_at_start_ = 0;
};

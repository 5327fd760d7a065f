// The gameplay harness; see gameplay_harness.h.
#include "support/gameplay_harness.h"

#include <fstream>

#include "core/background_file_writer.h"
#include "core/expression.h"
#include "core/platform.h"
#include "core/values.h"
#include "core/window.h"
#include "frames/world_loader.h"
#include "gameplay/frames_table.h"
#include "runtime/frame_object.h"
#include "runtime/ini.h"
#include "runtime/layer.h"
#include "runtime/layer_background.h"

namespace {

constexpr int kGameplayFrame = 4;

}  // namespace

std::string fixture_world_folder() {
    return std::string(SALT_SOURCE_DIR) + "/tests/fixtures/gameplay_world";
}

// save_folder_ can read temp_ because temp_ is declared first. The clock is pinned first, then the
// manager is published, then the world and globals are set. The draw baseline is taken last.
GameplayHarness::GameplayHarness(const std::string& world_folder, int slot, std::int64_t seed)
    : save_folder_(temp_.at("Saves")) {
    // The lambda holds the seed by value and ignores the real clock; the destructor removes it
    // again.
    set_random_time_source([seed] { return seed; });
    auto window = std::make_unique<FakeWindow>();
    // The raw pointer is taken before the unique_ptr moves into the manager, which then owns the
    // window.
    window_ = window.get();
    manager_ = std::make_unique<GameManager>(std::move(window), make_game_frames);
    global_manager = manager_.get();
    manager_->media->record_play_requests = true;

    // What the main menu does when a game starts.
    load_world_data(world_folder);
    globals().set(global_value::kSaveSlot, slot);
    global_strings().set(global_string::kWorldFolder, world_folder);
    global_strings().set(global_string::kSaveFolder, save_folder_);
    // The static_cast takes frame 4 to be a Frame5; every frame reader below goes through this
    // pointer.
    frame_ = &static_cast<Frame5&>(manager_->get_frame(kGameplayFrame));
    draws_at_start_ = random_draw_count();
}

// The global is cleared before the manager is destroyed, so it never points at a freed manager.
GameplayHarness::~GameplayHarness() {
    global_manager = nullptr;
    manager_.reset();
    set_random_time_source(nullptr);
}

// Makes the folder first, since nothing creates it earlier; slot 2 gives "<save folder>/Slot
// 2.ini", truncating any old file.
std::string GameplayHarness::write_slot(int slot, const std::string& text) const {
    create_directories(save_folder_);
    const std::string path = save_folder_ + "/Slot " + std::to_string(slot) + ".ini";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void GameplayHarness::start() {
    manager_->set_frame(kGameplayFrame);
}

void GameplayHarness::tick(std::initializer_list<int> held, std::initializer_list<int> pressed) {
    tick_keys(std::span<const int>(held.begin(), held.size()),
              std::span<const int>(pressed.begin(), pressed.size()));
}

void GameplayHarness::tick_keys(std::span<const int> held, std::span<const int> pressed) {
    // Every key is released first, so held state never carries from one tick into the next.
    for (int key = 0; key < keys::kCount; ++key) {
        window_->set_key_held(key, false);
    }
    for (int key : pressed) {
        // A press and its release in one poll: the key counts as pressed this
        // tick and is held only if the test also holds it.
        window_->queue_key(key, kActionPress);
        window_->queue_key(key, kActionRelease);
    }
    window_->poll_events();
    // Held keys are set after the poll. A key both pressed and held therefore ends up held despite
    // the release queued above.
    for (int key : held) {
        window_->set_key_held(key, true);
    }
    manager_->update_frame();
    // Slot writes land on the background writer's thread: a test reads the
    // files (and what a failed write printed) as of the end of the tick.
    background_file_writer().flush();
}

void GameplayHarness::ticks(int count, std::initializer_list<int> held) {
    for (int i = 0; i < count; ++i) {
        tick(held);
    }
}

// The manager's frame can differ from frame_ once a next-frame request has switched frames.
int GameplayHarness::current_frame_index() const {
    return manager_->frame->index;
}

int GameplayHarness::tick_count() const {
    return frame_->loop_count;
}

const ObjectList& GameplayHarness::instances(int type_id) {
    return frame_->get_instances(type_id);
}

FrameObject* GameplayHarness::first(int type_id) {
    return frame_->find_instance(type_id);
}

// The instance and its alterables are dereferenced unchecked, so the type must have an instance.
ObjectValues& GameplayHarness::values(int type_id) {
    return *frame_->get_instance(type_id)->alterables;
}

INI& GameplayHarness::ini(int type_id) {
    return static_cast<INI&>(*frame_->get_instance(type_id));
}

// Null both for a layer the frame lacks and for a layer with no background yet.
LayerBackground* GameplayHarness::paste_surface(int layer) {
    Layer* found = frame_->get_layer(layer);
    return found != nullptr ? found->background.get() : nullptr;
}

// Subtracts the count taken at construction: 120 draws now against 100 then gives 20.
std::uint64_t GameplayHarness::random_draws() const {
    return random_draw_count() - draws_at_start_;
}

const std::vector<PlayRequest>& GameplayHarness::play_requests() const {
    return manager_->media->play_requests;
}

GlobalValues& GameplayHarness::globals() {
    return *manager_->values;
}

GlobalStrings& GameplayHarness::global_strings() {
    return *manager_->strings;
}

// Runs the "Main Menu" frame headless, tick by tick, on the fake window: a
// frames table with Frame4 at its index and plain frames elsewhere, a
// temporary working folder holding a world ("World A", by "Ash", titled
// "Ember") and the settings folder "Settings", the real picture set (so the
// erase blob's pixel overlaps are the game's), and named sounds that record
// what the menu plays on which channel.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "audio/media.h"
#include "audio/sound_table.h"
#include "core/fake_window.h"
#include "core/values.h"
#include "frames/frame4.h"
#include "graphics/image.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/game_manager.h"
#include "runtime/ini.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace menu_harness {

inline constexpr int kMenuFrame = 3;
inline const std::string kSaveFolder = "Settings/Ash - Ember";

// A playing sound that knows its sample; busy until stopped.
class TaggedSound : public ZentrovaAudio::SoundBase {
public:
    explicit TaggedSound(std::string sample) : name(std::move(sample)) {}
    int get_status() const override { return status; }
    void play() override { status = 2; }
    void stop() override { status = 0; }
    int get_sample_rate() const override { return 44100; }
    void set_loop(bool) override {}
    void set_position(double) override {}
    double get_position() const override { return 0.0; }

    std::string name;
    int status = 0;
};

// A named sound whose plays are logged by name.
class RecordingSound : public SoundData {
public:
    RecordingSound(std::string sample, std::vector<std::string>& log)
        : name_(std::move(sample)), log_(log) {}
    std::unique_ptr<ZentrovaAudio::SoundBase> create_sound(bool& is_stream) override {
        is_stream = false;
        log_.push_back(name_);
        return std::make_unique<TaggedSound>(name_);
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

inline FramesTable menu_frames(GameManager* manager) {
    FramesTable frames;
    for (int i = 0; i < 8; ++i) {
        if (i == kMenuFrame) {
            frames[i] = std::make_unique<Frame4>(manager);
        } else {
            frames[i] = std::make_unique<Frame>("Frame " + std::to_string(i), 800, 512,
                                                Color(255, 255, 255), i, manager);
        }
    }
    return frames;
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        previous_folder_ = fs::current_path();
        fs::current_path(dir_.path());
        fs::create_directories("World A");
        fs::create_directories("Tutorial");
        fs::create_directories(kSaveFolder);
        dir_.write("World A/World.ini", "[World]\nTitle=Ember\nAuthor=Ash\n");
        dir_.write("Tutorial/World.ini", "[World]\nTitle=First Steps\nAuthor=Ash\n");
        capture_stdout(
            [] { set_sprite_archive(std::string(SALT_GAME_DIR) + "/World/Sprites.dat"); });
        shared_ini_store()["Game"] = {
            {"General", {{"Default World", "World A"}, {"Tutorial World", "Tutorial"}}}};
        shared_ini_store()["Settings"] = {{"General", {{"Quality", "0"}, {"Fullscreen", "0"}}}};

        auto window = std::make_unique<FakeWindow>();
        fake = window.get();
        capture_stdout([&] {
            capture_stderr(
                [&] { manager = std::make_unique<GameManager>(std::move(window), menu_frames); });
        });
        global_manager = manager.get();
        manager->strings->set(global_string::kSettingsFolder, "Settings");
        sound_table_loaded = true;
        for (const char* sample : {"Move Cursor", "Select", "Erase", "Complete Erase"}) {
            manager->media->sounds[sample] = std::make_unique<RecordingSound>(sample, plays);
        }
    }

    void TearDown() override {
        global_manager = nullptr;
        manager.reset();
        std::filesystem::current_path(previous_folder_);
    }

    // Starts a visit of the menu and runs its first tick; between the two,
    // the frame switch done, runs before_first_tick when given.
    void start_menu(const std::function<void()>& before_first_tick = {}) {
        capture_stdout([&] {
            manager->set_frame(kMenuFrame);
            add_start_frame_ini_objects();
            if (before_first_tick) {
                before_first_tick();
            }
            tick();
        });
    }

    // One tick: the keys are pressed (and stay held) or released during the
    // poll, as the main loop does it.
    void tick(std::initializer_list<int> presses = {}, std::initializer_list<int> releases = {}) {
        for (int key : releases) {
            fake->queue_key(key, kActionRelease);
        }
        for (int key : presses) {
            fake->queue_key(key, kActionPress);
        }
        fake->poll_events();
        manager->update_frame();
    }
    // Pressed and released within one poll: pressed this tick, not held.
    void tap(std::initializer_list<int> keys_down) {
        for (int key : keys_down) {
            fake->queue_key(key, kActionPress);
            fake->queue_key(key, kActionRelease);
        }
        fake->poll_events();
        manager->update_frame();
    }

    Frame4& menu() { return static_cast<Frame4&>(manager->get_frame(kMenuFrame)); }
    Active& object(int type_id) { return static_cast<Active&>(*menu().get_instance(type_id)); }
    double value(int type_id, unsigned index) { return object(type_id).alterables->get(index); }
    // The sample playing on the channel, "" for none.
    std::string playing_on(int channel) {
        const auto* sound =
            dynamic_cast<const TaggedSound*>(manager->media->channels[channel].sound.get());
        return sound != nullptr && sound->status != 0 ? sound->name : "";
    }
    std::string save_path(int slot) {
        return kSaveFolder + "/Slot " + std::to_string(slot) + ".ini";
    }
    void write_slot(int slot) { dir_.write(save_path(slot), "[Player]\nX=1\n"); }

    TempDir dir_;
    FakeWindow* fake = nullptr;
    std::unique_ptr<GameManager> manager;
    std::vector<std::string> plays;

private:
    // "Game.ini" and "Settings.ini" are the start frames' types; where the
    // catalogue does not hold them yet, the two INI objects are placed here.
    void add_start_frame_ini_objects() {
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
                menu().add_object(ini, 0);
            }
        }
    }

    std::filesystem::path previous_folder_;
};

}  // namespace menu_harness

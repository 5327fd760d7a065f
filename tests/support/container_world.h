// A play fixture for the container, speech, teleporter and save rules: a world
// written into a temporary folder (maps without terrain, no abilities so the
// Alchemist stands wherever a test puts it, the test's Containers.ini), run through the gameplay
// harness in a slot up to the first tick of play. Tests place Item Containers, save points and
// teleporters the way the level builder does, move the Alchemist onto them and count the slot
// writes through the save game's write hook.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/platform.h"
#include "core/values.h"
#include "gameplay/holders.h"
#include "gameplay/save_game.h"
#include "objects/creature_types.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/ini.h"
#include "runtime/text.h"
#include "support/alchemist_world.h"
#include "support/gameplay_harness.h"
#include "support/temp_dir.h"

struct ContainerWorldSetup {
    ContainerWorldSetup& in_slot(int n) {
        slot = n;
        return *this;
    }
    ContainerWorldSetup& with_containers(const std::string& text) {
        containers_ini = text;
        return *this;
    }
    ContainerWorldSetup& with_save(const std::string& text) {
        default_save = text;
        return *this;
    }

    int slot = 1;
    std::string containers_ini;
    // The maps; the game starts on "1,0".
    std::string level_ini = "[0,0]\nText=West\n\n[1,0]\nText=Start\n\n[2,1]\nText=East\n";
    std::string default_save = "[Player]\nSalt=Unequipped\n\n[Position]\nX=5\nX Map=1\nY=11\n";
};

class ContainerWorld {
    TempDir folder_;  // made before the harness that loads it

public:
    static constexpr unsigned kLayer = 4;
    static constexpr int kAwayX = 600;  // a place no test puts anything
    static constexpr int kAwayY = 48;

    explicit ContainerWorld(const ContainerWorldSetup& setup = {})
        : game((write_world(folder_, setup), folder_.path()), setup.slot) {
        writes_ = 0;
        save_game_testing::set_write_hook([](const std::string&) { ++writes_; });
        AlchemistWorld::use_game_pictures();
        game.start();
        game.tick();  // first tick and the map's set-up; play starts next tick
    }
    ~ContainerWorld() { save_game_testing::set_write_hook(nullptr); }
    ContainerWorld(const ContainerWorld&) = delete;
    ContainerWorld& operator=(const ContainerWorld&) = delete;

    // An Item Container at the centre of cell (column, row), as the builder
    // makes a thing (animation 0, direction 0) or a person (animation 12).
    Active& container(const std::string& name, int column, int row, int animation = 0,
                      int direction = 0) {
        Active& made = place(type::ItemContainer, column, row);
        made.alterable_strings->set(item_container::kName, name);
        made.set_animation(animation);
        made.set_direction(direction);
        made.update_image();
        return made;
    }
    Active& place(int type_id, int column, int row) {
        return static_cast<Active&>(
            *place_object(game.frame(), type_id, column * 32 + 16, row * 32 + 16, kLayer));
    }

    Active& alchemist() { return static_cast<Active&>(*game.first(type::TheAlchemist)); }
    void stand_on(const FrameObject& object) { alchemist().set_position(object.x, object.y); }
    void step_away() { alchemist().set_position(kAwayX, kAwayY); }

    INI& save() { return game.ini(type::SavegameIni); }
    std::string slot_path() { return game.save_folder() + "/Slot 1.ini"; }
    std::string touched_name() {
        return game.first(kFrameVariablesType)
            ->alterable_strings->get(frame_string::kTouchedContainerName);
    }
    double touched_reference() { return game.values(kFrameVariablesType).get(0); }

    Active& bubble() { return static_cast<Active&>(*game.first(type::SpeechBubbleBackground)); }
    Text& bubble_text() { return static_cast<Text&>(*game.first(type::SpeechBubbleText)); }
    // What the bubble shows: its text while the bitmap flag is on, else "".
    std::string shown_speech() {
        return bubble_text().style_byte0 != 0 ? bubble_text().text : std::string();
    }

    void tick() { game.tick(); }
    void ticks(int n) { game.ticks(n); }
    // Slot writes that went to disk since the world was made.
    static int writes() { return writes_; }

private:
    static void write_world(const TempDir& folder, const ContainerWorldSetup& setup) {
        folder.write("World.ini",
                     "[World]\nTitle=Containers\nAuthor=Salt Tests\n\n"
                     "[Level Data]\nLevel 1=Level.ini\n");
        folder.write("Level.ini", setup.level_ini);
        create_directories(folder.at("Settings"));
        folder.write("Settings/Abilities.ini", "[General]\n");
        folder.write("Settings/Containers.ini", setup.containers_ini);
        folder.write("Settings/Default Savegame.ini", setup.default_save);
        for (const char* empty : {"Items", "Reactions", "Power Conditions", "Powers"}) {
            folder.write(std::string("Settings/") + empty + ".ini", "");
        }
    }

public:
    GameplayHarness game;

private:
    static inline int writes_ = 0;
};

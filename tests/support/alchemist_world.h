// A play fixture for the Alchemist's rules: the world of
// tests/fixtures/alchemist_world (the starting abilities, maps 0,0 to 2,0 and
// the maps above and below 1,0, the Alchemist saved at cell (5, 11) of map
// 1,0, facing right), run through the gameplay harness up to the tick before
// play starts, with a flat floor in rows 12 to 15 pasted into the obstacle
// mask of the Alchemist's layer. Tests paste and clear obstacles, place the
// Alchemist and create water and streams directly.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/values.h"
#include "core/window.h"
#include "gameplay/alchemist.h"
#include "graphics/image.h"
#include "graphics/image_table.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/ini.h"
#include "runtime/layer.h"
#include "runtime/layer_background.h"
#include "support/gameplay_harness.h"

inline std::string alchemist_world_folder() {
    return std::string(SALT_SOURCE_DIR) + "/tests/fixtures/alchemist_world";
}

class AlchemistWorld {
public:
    static constexpr int kStartX = 176;  // cell (5, 11)
    static constexpr int kStartY = 368;
    static constexpr int kFloorTop = 384;  // row 12
    static constexpr unsigned kLayer = 4;  // the Alchemist's

    // Runs the first tick (save, place, level set-up); the next tick is the
    // first of play, in which the power check rebuilds Modified Abilities.
    explicit AlchemistWorld(bool with_floor = true) : game(alchemist_world_folder()) {
        use_game_pictures();
        game.start();
        game.tick();
        if (with_floor) {
            fill(0, kFloorTop, 800, 512);
        }
    }

    // The collision shapes are the game's own pictures, read once per process.
    static void use_game_pictures() {
        static const bool loaded = [] {
            reset_image_table();
            set_sprite_archive(std::string(SALT_GAME_DIR) + "/World/Sprites.dat");
            load_image_table();
            return true;
        }();
        (void)loaded;
    }

    Active& alchemist() { return static_cast<Active&>(*game.first(type::TheAlchemist)); }
    ObjectValues& values() { return *alchemist().alterables; }
    double value(unsigned index) { return values().get(index); }
    std::string state() { return alchemist().alterable_strings->get(alchemist_string::kStateName); }
    void place(int x, int y) { alchemist().set_position(x, y); }

    // Obstacles in [x1, x2) x [y1, y2) of the Alchemist's layer: set or cleared.
    void fill(int x1, int y1, int x2, int y2, bool solid = true) {
        Layer& layer = *game.frame().layers[kLayer];
        layer.ensure_background();
        LayerBackground& background = *layer.background;
        background.flush();
        const int margin = LayerBackground::kMaskMargin;
        for (int y = std::max(y1, -margin); y < std::min(y2, 512 + margin); ++y) {
            for (int x = std::max(x1, -margin); x < std::min(x2, 800 + margin); ++x) {
                background.mask[static_cast<std::size_t>(y + margin) * LayerBackground::kMaskWidth +
                                static_cast<std::size_t>(x + margin)] = solid ? 255 : 0;
            }
        }
    }
    void clear(int x1, int y1, int x2, int y2) { fill(x1, y1, x2, y2, false); }

    FrameObject& create(int type_id, int x, int y) {
        return *place_object(game.frame(), type_id, x, y, kLayer);
    }

    // Abilities.ini as the next power check copies it.
    void set_ability(const std::string& key, const std::string& number) {
        game.ini(type::AbilitiesIni).set_group_string("General", key, number);
    }

    void tick(std::initializer_list<int> held = {}, std::initializer_list<int> pressed = {}) {
        game.tick(held, pressed);
    }
    void ticks(int count, std::initializer_list<int> held = {}) { game.ticks(count, held); }

    GameplayHarness game;
};

inline constexpr int kKeyS = 'S';
inline constexpr int kKeyA = 'A';

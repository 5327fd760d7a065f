// The level builder's stage for its tests, fuzz target and benchmark: the
// gameplay harness (the fixture world, "Gameplay" on the fake window) with
// the placeholder pictures loaded once per program, maps written into the
// visit's Level Ini (rebuilt at every new visit), screen-edge crossings as the
// movement loops raise them, and readers for the paste queues of layers 4 and
// 5 and for the objects a map made. Free of the test framework; depends on
// the harness, the object catalogue and tools/picture_set.h.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/string_helpers.h"
#include "core/values.h"
#include "gameplay/frame5.h"
#include "graphics/image.h"
#include "graphics/image_table.h"
#include "objects/object_registry.h"
#include "runtime/active.h"
#include "runtime/animation.h"
#include "runtime/ini.h"
#include "runtime/layer.h"
#include "runtime/layer_background.h"
#include "support/gameplay_harness.h"
#include "tools/picture_set.h"

// One queued paste as the builder made it: the stamp's position (the record's
// corner plus the picture's hot spot), the stamp's animation and direction
// that showed the picture, and whether it went into the obstacle mask.
struct Paste {
    int x, y;
    int animation, direction;
    bool obstacle;
    bool operator==(const Paste&) const = default;
};

class LevelStage {
public:
    static constexpr unsigned kObstacleLayer = 4;
    static constexpr unsigned kTileLayer = 5;

    // Writes the placeholder picture set into the folder, sets it as the sprite
    // archive and loads every picture's pixels, as the frame's preload would.
    static void load_placeholder_pictures(const std::string& folder) {
        const picture_set::Output out = picture_set::build();
        std::ofstream(folder + "/Sprites.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(out.archive.data()),
                   static_cast<std::streamsize>(out.archive.size()));
        std::ofstream(folder + "/Sprites.table", std::ios::binary) << out.table;
        load_pictures(folder + "/Sprites.dat");
    }
    // Sets the archive (beside its table) and loads every picture's pixels.
    static void load_pictures(const std::string& archive) {
        reset_image_table();
        set_sprite_archive(archive);
        load_image_table();
        for (int i = 0; i < kImageTableSize; ++i) {
            get_table_image(i)->load();
        }
        // The stamps' pictures, by the animation and direction that show them.
        stamp_pictures_.clear();
        for (int id : {type::TilePaster, type::ObstacleTilePaster}) {
            for (auto& [animation, directions] : *object_registry().animation_table(id)) {
                for (int d = 0; d < kDirectionCount; ++d) {
                    if (directions[d] != nullptr && directions[d]->index == d &&
                        !directions[d]->frames.empty()) {
                        stamp_pictures_.emplace(directions[d]->frames[0],
                                                std::make_pair(animation, d));
                    }
                }
            }
        }
    }

    // The fixture world unless another is given, tutorial unless a slot is.
    explicit LevelStage(const std::string& world_folder = fixture_world_folder(), int slot = 0)
        : game(world_folder, slot) {
        start_visit();
    }

    // A new visit: the frame's start, then the maps written so far.
    void start_visit() {
        game.start();
        for (const auto& [group, rows] : maps_) {
            store_map(group, rows);
        }
    }
    void restart_visit() { start_visit(); }

    // An object of the type at (0, 0); null for an id the catalogue lacks.
    FrameObject* place(int id, unsigned layer) { return place_object(frame, id, 0, 0, layer); }

    // The map's rows "0" to "15" and the keys of level_keys, as map x,y.
    void write_map(int x, int y, const std::vector<std::string>& rows) {
        const std::string group = int_to_string(x) + "," + int_to_string(y);
        maps_[group] = rows;
        store_map(group, rows);
    }
    void set_map(int x, int y) {
        game.globals().set(global_value::kMapX, x);
        game.globals().set(global_value::kMapY, y);
    }
    // Map 0,0 (the fixture world's saved map) built in the next tick.
    void build_map(const std::vector<std::string>& rows) {
        write_map(0, 0, rows);
        set_map(0, 0);
        tick();
    }
    // The same, as the builder leaves it: the main group sits that tick out,
    // so the scenery's motion does not move what was built before the test
    // looks.
    void build_map_unmoved(const std::vector<std::string>& rows) {
        frame.groups.set(group_main, false);
        build_map(rows);
        frame.groups.set(group_main, true);
    }
    // What a screen-edge crossing does to the flags and the map.
    void cross_to(int x, int y) {
        set_map(x, y);
        frame.groups.set(group_map_change, true);
        frame.groups.set(group_play_running, false);
    }
    // Tear down map 0,0 and build it again from these rows.
    void rebuild_map(const std::vector<std::string>& rows) {
        write_map(0, 0, rows);
        change_map_and_rebuild();
    }
    void rebuild_map_unmoved(const std::vector<std::string>& rows) {
        frame.groups.set(group_main, false);
        rebuild_map(rows);
        frame.groups.set(group_main, true);
    }
    void change_map_and_rebuild() {
        cross_to(static_cast<int>(game.globals().get(global_value::kMapX)),
                 static_cast<int>(game.globals().get(global_value::kMapY)));
        tick();
        tick();
    }

    void tick() { game.tick(); }
    void run_ticks(int n) {
        for (int i = 0; i < n; ++i) {
            tick();
        }
    }

    std::vector<Paste> pastes(unsigned layer) const {
        std::vector<Paste> found;
        const Layer* target = frame.get_layer(layer);
        if (target == nullptr || target->background == nullptr) {
            return found;
        }
        for (const PasteRecord& record : target->background->queue) {
            const auto shown = stamp_pictures_.find(record.image);
            const auto [animation, direction] =
                shown == stamp_pictures_.end() ? std::make_pair(-1, -1) : shown->second;
            found.push_back({record.x + record.image->hot_x, record.y + record.image->hot_y,
                             animation, direction, record.type == LayerBackground::kObstacleType});
        }
        return found;
    }
    std::vector<Active*> objects_of(int id) {
        std::vector<Active*> found;
        for (FrameObject* object : frame.get_instances(id)) {
            if (!object->destroyed) {
                found.push_back(static_cast<Active*>(object));
            }
        }
        return found;
    }
    using ObjectState = std::tuple<int, int, int, int, double, int, int>;
    // Position, layer, direction, angle, animation and frame of each object.
    std::vector<ObjectState> object_states(int id) {
        std::vector<ObjectState> states;
        for (Active* a : objects_of(id)) {
            states.emplace_back(a->x, a->y, a->layer, a->direction, a->get_angle(),
                                a->get_animation(), a->get_frame());
        }
        return states;
    }
    ObjectList level_objects() {
        static constexpr int kLevelTypes[] = {61,  62,  64,  66,  67,  68,  69,  70,  71,  75, 80,
                                              85,  87,  88,  89,  90,  91,  95,  96,  97,  98, 99,
                                              107, 109, 110, 111, 116, 117, 120, 122, 124, 0};
        return frame.gather_instances(kLevelTypes);
    }

    // Every flag of the builder's pass: all off once a map is built.
    bool builder_flags_off() const {
        for (int g : {group_builder_ground, group_builder_containers, group_builder_plants_a,
                      group_builder_plants_b, group_builder_creatures, group_builder_water,
                      group_builder_tiles, group_builder_markers, group_builder_slash,
                      group_builder_backslash, group_builder_v, group_builder_fx}) {
            if (frame.groups.is_on(g)) {
                return false;
            }
        }
        return true;
    }

    FrameObject& alchemist() { return *frame.get_instance(type::TheAlchemist); }
    INI& savegame() { return static_cast<INI&>(*frame.get_instance(type::SavegameIni)); }
    ObjectStrings& scenery_strings() {
        return *frame.get_instance(type::SceneryGeneratorVariables)->alterable_strings;
    }

    GameplayHarness game;
    Frame5& frame = game.frame();
    // Written into every map group by write_map.
    std::vector<std::pair<std::string, std::string>> level_keys;

private:
    void store_map(const std::string& group, const std::vector<std::string>& rows) {
        INI& level = game.ini(type::LevelIni);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            level.set_group_string(group, std::to_string(r), rows[r]);
        }
        for (const auto& [key, value] : level_keys) {
            level.set_group_string(group, key, value);
        }
    }

    std::map<std::string, std::vector<std::string>> maps_;
    static inline std::map<const Image*, std::pair<int, int>> stamp_pictures_;
};

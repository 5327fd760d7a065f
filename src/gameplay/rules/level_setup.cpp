// The level's life cycle. Level set-up turns the current map's group of Level
// Ini into the scene: sky colours, the queued song, the background picture,
// the level text, the terrain and objects of the builder, the container
// lights and the drawing order. Level ready, one tick later, shows the
// Alchemist and starts play. The map change removes the old map's pastes and
// objects so that the next tick can build the new one. Depends on the frame's
// holders, the object catalogue's type ids and the builder loops of level/.
#include <string>

#include "core/expression.h"
#include "core/numeric.h"
#include "core/values.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "gameplay/level/map_group.h"
#include "gameplay/type_groups.h"
#include "objects/object_registry.h"
#include "runtime/active.h"
#include "runtime/frame.h"
#include "runtime/ini.h"
#include "runtime/layer.h"
#include "runtime/selection.h"
#include "runtime/text.h"

namespace {

constexpr unsigned kDangerArmed = 0;
// Glows and fogs.
constexpr int kEffectTypes[] = {
    type::Glow1, type::Glow2, type::Glow3, type::Glow4, type::Fog5, type::Fog6, 0};

constexpr unsigned kSkyLayer = 0;
constexpr unsigned kBackgroundLayer = 1;
constexpr int kObstacleLayer = 4;
constexpr int kTileLayer = 5;
constexpr int kObstaclePasteInvisible = 255;  // blend coefficient
// Gradient Bottom's picture is 256 pixels square; scaled it covers the screen.
constexpr double kGradientPictureSize = 256.0;
constexpr int kBackgroundY = 512;
constexpr int kBackgroundAnimation = 12;
constexpr double kBackgroundScale = 2.5;
// Static Decoration & Animation animations kept in front of or behind their layer.
constexpr int kFrontDecoration = 16;
constexpr int kBackDecoration = 17;
constexpr unsigned kContainerIndex = 0;   // Item Container value 0
constexpr int kRightEdge = 2;             // get_box_edge

// A colour number of the level group as 0xBBGGRR: saturated to an integer,
// then cut to its three colour bytes by the setter.
int level_colour(const INI& level, const std::string& key) {
    return truncate_to_int(level.get_number(key, 0));
}

void move_type_to_front(Frame& frame, int type_id) {
    const ObjectList members = frame.get_instances(type_id);
    for (FrameObject* object : members) {
        object->move_to_front();
    }
}

}  // namespace

void Frame5::block_level_ready() {
    event();
    // A death in the tick of the crossing leaves the Alchemist hidden: the
    // death sequence is running.
    if (!groups.is_on(group_death)) {
        active_object(type::TheAlchemist).set_visible(true);
    }
    groups.set(group_level_ready, false);
    groups.set(group_play_running, true);
}

void Frame5::block_level_setup() {
    INI& level = ini_object(type::LevelIni);

    // Level group, sky and gradient.
    event();
    get_instance(kFrameVariablesType)->alterable_strings->set(frame_string::kLastContainerName, "");
    const std::string group = map_group_name(*global_values);
    level.set_group(group);
    check_map_group(level, group);
    set_background_color(level_colour(level, "Gradient Top"));
    Active& gradient = active_object(type::GradientBottom);
    gradient.set_layer(kSkyLayer);
    gradient.set_position(0, 0);
    gradient.set_x_scale(width / kGradientPictureSize);
    gradient.set_y_scale(height / kGradientPictureSize);
    gradient.set_rgb(level_colour(level, "Gradient Bottom"));
    gradient.set_visible(true);

    // A song queued by the map plays once per game.
    event_queue_song();

    // Background picture, placed by its offset in percent: 0 shows its left
    // end, 100 lines its right end up with the screen's.
    event();
    if (level.get_string("Background", "") == "Desert") {
        auto* background = dynamic_cast<Active*>(place_object(
            *this, type::AutomaticallyPlacedBackgrounds, 0, kBackgroundY, kBackgroundLayer));
        if (background != nullptr) {
            background->set_animation(kBackgroundAnimation);
            background->set_scale(kBackgroundScale);
            const double offset = level.get_number("Background Offset", 0);
            background->set_x(
                truncate_to_int(-(background->get_box_edge(kRightEdge) - width) * offset / 100));
        }
    }

    // The level text, then the map itself. The generator restarts from 0 so
    // that a map is decorated alike on every visit.
    event();
    static_cast<Text&>(*get_instance(type::TextObject)).set_text(level.get_string("Text", ""));
    set_random_seed(0);
    FrameObject& obstacle_paster = *get_instance(type::ObstacleTilePaster);
    obstacle_paster.set_layer(kObstacleLayer);
    obstacle_paster.color.set_blend_coefficient(kObstaclePasteInvisible);
    get_instance(type::TilePaster)->set_layer(kTileLayer);
    loop("Terrain Y", global_values->get(global_value::kTerrainRows), &Frame5::loop_terrain_y);
    fx_reported_.clear();

    // Each container's light.
    event();
    {
        ObjectList containers = get_instances(type::ItemContainer);
        spread_value(containers, kContainerIndex, 0);
        loop("Container Interaction Light", static_cast<double>(containers.size()),
             &Frame5::loop_container_interaction_light);
    }

    // Drawing order: lights, fogs and water over the level's objects.
    event();
    get_instance(type::TheAlchemist)->move_to_front();
    {
        const ObjectList effects = gather_instances(kEffectTypes);
        for (FrameObject* effect : effects) {
            effect->move_to_front();
        }
    }
    for (int front :
         {type::WaterSurface, type::WaterWave, type::WaterSurfaceGlimmer, type::WaterDistortion}) {
        move_type_to_front(*this, front);
    }
    {
        const ObjectList decorations = get_instances(type::StaticDecorationAnimation);
        for (FrameObject* decoration : decorations) {
            if (static_cast<Active*>(decoration)->is_animation(kFrontDecoration)) {
                decoration->move_to_front();
            }
        }
        for (FrameObject* decoration : decorations) {
            if (static_cast<Active*>(decoration)->is_animation(kBackDecoration)) {
                decoration->move_to_back();
            }
        }
    }

    event();
    get_instance(type::TextObject)->move_to_front();
    get_instance(type::SpeechBubbleBackground)->move_to_front();
    get_instance(type::SpeechBubbleText)->move_to_front();
    groups.set(group_level_setup, false);
    groups.set(group_level_ready, true);
}

void Frame5::block_map_change() {
    event();
    get_instance(type::GradientBottom)->set_visible(false);
    set_background_color(0);
    for (int layer : {kObstacleLayer, kTileLayer}) {
        if (Layer* paste_layer = get_layer(layer)) {
            paste_layer->clear_background();
        }
    }
    static_cast<Text&>(*get_instance(type::TextObject)).set_text("");
    get_instance(type::SpeechBubbleBackground)->set_visible(false);
    {
        const ObjectList dangers = gather_instances(kDangerTypes);
        for (FrameObject* danger : dangers) {
            if (danger->alterables != nullptr) {
                danger->alterables->set(kDangerArmed, 0);
            }
        }
    }
    {
        const ObjectList level_objects = gather_instances(kLevelTypes);
        for (FrameObject* object : level_objects) {
            object->set_visible(false);
        }
        for (FrameObject* object : level_objects) {
            object->destroy();
        }
    }
    get_instance(type::TheAlchemist)->set_visible(false);
    {
        const ObjectList items = get_instances(type::ItemInLevel);
        for (FrameObject* item : items) {
            item->destroy();
        }
    }
    static_cast<Text&>(*get_instance(type::SpeechBubbleText)).set_style_flag(0);
    groups.set(group_map_change, false);
    groups.set(group_level_setup, true);
}

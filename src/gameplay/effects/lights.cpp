// Interaction lights: a soft light over every item container, made at the
// level set-up at the container's action point. In every tick of the main
// group (the inventory screen included) it brightens and grows as the
// Alchemist comes near and fades out beyond 170 pixels; while its container
// is touched it shines fully and spins. Depends on the effect values, Frame
// Variables (the touched container's name) and the object references.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/expression.h"
#include "core/numeric.h"
#include "core/values.h"
#include "gameplay/effects/effect_values.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "objects/creature_types.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/instance_ref.h"
#include "runtime/selection.h"

namespace {

constexpr unsigned kLightLayer = 9;

constexpr int kAwayDirection = 1;
constexpr int kTouchedDirection = 2;
constexpr double kSpinStep = 11.3;  // degrees a tick while touched
constexpr int kOpaque = 255;

// Blend coefficient by distance: 120 within 40 pixels, invisible from 170.
constexpr float kNearDistance = 40, kFarDistance = 170;
constexpr float kNearBlend = 120, kFarBlend = 255;
// Scale by distance: full size within 70 pixels, half at 170, less beyond.
constexpr float kFullSizeDistance = 70;
constexpr float kFullSize = 1.0f, kHalfSize = 0.5f;

std::string container_name(const FrameObject& container) {
    return container.alterable_strings->get(static_cast<unsigned>(item_container::kName));
}

}  // namespace

void Frame5::loop_container_interaction_light() {
    event();
    // The level set-up numbered the containers just before: the one numbered
    // i is at place i.
    FrameObject* container =
        find_spread_member(get_instances(type::ItemContainer), container_value::kPlace,
                           get_loop_index("Container Interaction Light"));
    if (container == nullptr) {
        return;
    }
    const auto& marker = static_cast<const Active&>(*container);
    EventSelection selection(*this);
    FrameObject& light = selection.create(
        create_object_of_type(type::PlayerInteractionLight, 0, 0).object, kLightLayer);
    light.set_x(marker.get_action_x());
    light.set_y(marker.get_action_y());
    light.alterables->set(light_value::kContainer, container->get_ref().to_number());
}

void Frame5::block_player_interaction_light() {
    event();
    ObjectList& lights = get_instances(type::PlayerInteractionLight);
    spread_value(lights, light_value::kPlace, 0);
    loop("Player Interaction Light", static_cast<double>(lights.size()),
         &Frame5::loop_player_interaction_light);
}

void Frame5::loop_player_interaction_light() {
    // Numbered by the block just before: the light numbered i is at place i,
    // and its container is found by its reference.
    auto* light = static_cast<Active*>(
        find_spread_member(get_instances(type::PlayerInteractionLight), light_value::kPlace,
                           get_loop_index("Player Interaction Light")));
    const FrameObject* container = nullptr;
    if (light != nullptr) {
        container = instance_from_number(light->alterables->get(light_value::kContainer));
    }
    if (container == nullptr || container->id != type::ItemContainer) {
        return;  // a light without its container keeps its look
    }
    const std::string touched = get_instance(kFrameVariablesType)
                                    ->alterable_strings->get(frame_string::kTouchedContainerName);

    event();
    if (container_name(*container) != touched) {
        const Active& player = alchemist();
        const float dx = static_cast<float>(player.x) - static_cast<float>(light->x);
        const float dy = static_cast<float>(player.y) - static_cast<float>(light->y);
        const float distance = std::sqrt(dy * dy + dx * dx);
        const int blend = truncate_to_int(
            map_range(distance, kNearDistance, kFarDistance, kNearBlend, kFarBlend, true));
        light->color.set_alpha(kOpaque - blend);
        light->set_scale(std::min(
            map_range(distance, kFullSizeDistance, kFarDistance, kFullSize, kHalfSize, false),
            kFullSize));
        light->set_angle(0);
        light->set_direction(kAwayDirection);
    }

    event();
    if (container_name(*container) == touched) {
        light->color.set_alpha(kOpaque);
        light->set_scale(kFullSize);
        light->set_direction(kTouchedDirection);
        light->set_angle(light->get_angle() + kSpinStep);
    }
}

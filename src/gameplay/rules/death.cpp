// Death: the death check and trigger inside the play block, the death
// sequence that freezes the world and drops a curtain over it, and the
// Escape key that leaves the frame in every tick. The check runs with the
// Alchemist in its danger shape, which the restore step then replaces with
// what the player sees. 150 ticks after the fatal touch the frame asks for
// "Jump To Gameplay", which comes straight back and reloads the last save.
// Depends on the sound player, Frame Variables (gameplay/holders.h) and the
// type groups of gameplay/type_groups.h.
#include <cmath>

#include "audio/media.h"
#include "core/numeric.h"
#include "core/values.h"
#include "core/window.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "gameplay/type_groups.h"
#include "objects/creature_types.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/selection.h"

namespace {

constexpr double kDeathSoundX = 400;  // the middle of the screen
constexpr int kAmbianceChannels = 4;  // channels 0 to 3
constexpr unsigned kCurtainLayer = 7;
// The fader's picture is 32 pixels square; scaled it covers the screen.
constexpr double kFaderPictureSize = 32.0;
constexpr int kFaderClear = 255;  // blend coefficient: fully transparent
constexpr int kFaderStep = 4;     // blend coefficient less per tick
constexpr double kFaderStartsAfter = 75;
constexpr int kDropRowBlend = 90;
constexpr double kDropRowEvery = 4;
constexpr double kJumpAt = 150;
constexpr int kJumpToGameplay = 5;

constexpr Group kDeathSteps[] = {group_death_step_1, group_death_step_2, group_death_step_3,
                                 group_death_step_4, group_death_step_5, group_death_step_6,
                                 group_death_step_7};

}  // namespace

void Frame5::block_death_check() {
    alchemist_danger_shape();

    // Death trigger: touching one deadly object is enough, however many
    // harmless ones overlap too. Once the win's fader exists the win stands:
    // nothing can kill during the fade.
    event();
    bool died = false;
    {
        ObjectList touched_alchemist;
        ObjectList touched;
        if (test_overlap_lists(get_instances(type::TheAlchemist), gather_instances(kDangerTypes),
                               touched_alchemist, touched) &&
            filter_selection(
                touched,
                [](FrameObject* danger) { return danger->alterables->get(kDeadlyValue) == 1; }) &&
            get_instances(type::WinFader).empty()) {
            request_sound(kDeathSoundX, "Death", nullptr);
            for (const Group step : kDeathSteps) {
                groups.set(step, true);
            }
            groups.set(group_death, true);
            died = true;
        }
    }

    event();
    alchemist_restore_shown(true);

    // Play stops at once, not only from the next tick: the play block's later
    // events would still read this tick's keys, and a jump or the inventory
    // key would open the inventory screen over the curtain. Only play stops:
    // the rest of the main group (reactions, save points, ambiance and music,
    // the main-group counter) runs this tick, until the death sequence's step
    // 2 switches it off at the end of the tick.
    if (died) {
        event();
        groups.set(group_play_running, false);
    }
}

void Frame5::block_death_sequence() {
    ObjectValues& counters = frame_variables();
    using namespace frame_value;

    in_group(group_death_step_1, [&] {
        event();
        groups.set(group_death_step_1, false);
        counters.set(kDeathTicks, 0);
    });
    in_group(group_death_step_2, [&] {
        event();
        groups.set(group_death_step_2, false);
        groups.set(group_main, false);
    });
    in_group(group_death_step_3, [&] {
        event();
        groups.set(group_death_step_3, false);
        const ObjectList level_objects = gather_instances(kLevelTypes);
        for (FrameObject* object : level_objects) {
            if (auto* sprite = dynamic_cast<Active*>(object)) {
                sprite->stop_animation();
            }
        }
    });
    in_group(group_death_step_4, [&] {
        event();
        groups.set(group_death_step_4, false);
        alchemist().stop_animation();
    });
    in_group(group_death_step_5, [&] {
        event();
        groups.set(group_death_step_5, false);
        for (int channel = 0; channel < kAmbianceChannels; ++channel) {
            media->stop_channel(channel);
        }
    });
    in_group(group_death_step_6, [&] {
        event();
        groups.set(group_death_step_6, false);
        set_frame_time(0);
    });
    in_group(group_death_step_7, [&] {
        event();
        groups.set(group_death_step_7, false);
        EventSelection selection(*this);
        auto& fader = static_cast<Active&>(
            selection.create(create_object_of_type(type::DeathFader, 0, 0).object, kCurtainLayer));
        fader.set_x_scale(width / kFaderPictureSize);
        fader.set_y_scale(height / kFaderPictureSize);
        fader.color.set_blend_coefficient(kFaderClear);
    });

    event();
    if (std::fmod(counters.get(kDeathTicks), kDropRowEvery) == 0 &&
        counters.get(kDropRowY) < height) {
        drop_row();
    }

    event();
    if (counters.get(kDeathTicks) > kFaderStartsAfter) {
        const ObjectList faders = get_instances(type::DeathFader);
        for (FrameObject* fader : faders) {
            fader->color.set_blend_coefficient(fader->color.get_blend_coefficient() - kFaderStep);
        }
    }

    event();
    if (counters.get(kDeathTicks) == kJumpAt) {
        next_frame = kJumpToGameplay;
    }

    event();
    counters.add(kDeathTicks, 1);
}

void Frame5::drop_row() {
    ObjectValues& counters = frame_variables();
    EventSelection selection(*this);
    FrameObject& row =
        selection.create(create_object_of_type(type::DropRow, 0, 0).object, kCurtainLayer);
    row.set_y(truncate_to_int(counters.get(frame_value::kDropRowY)));
    counters.add(frame_value::kDropRowY, counters.get(frame_value::kDropRowGap));
    row.color.set_blend_coefficient(kDropRowBlend);
    // Step 7 made the fader in the first tick of the sequence.
    row.move_in_front_of(get_instance(type::DeathFader));
}

void Frame5::block_escape_restart() {
    event();
    if (is_key_pressed(keys::kEscape)) {
        media->stop_all();
        request_restart();
    }
}

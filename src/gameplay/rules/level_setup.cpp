// Level set-up, the level-ready block and the map change: the level group,
// gradients, queued song, background picture, level text, the builder loop and
// the drawing order; showing the Alchemist and starting play; removing a map's
// objects. The level set-up's events 2 to 6 (queued song, background picture,
// level text and the builder loop, interaction lights, drawing order) and the
// map change are not written yet.
#include "core/numeric.h"
#include "core/values.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "gameplay/level/map_group.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/ini.h"

namespace {

constexpr unsigned kGradientLayer = 0;
constexpr double kGradientPictureSize = 256;  // the gradient is scaled to cover the frame

}  // namespace

void Frame5::block_level_ready() {
    event();
    active_object(type::TheAlchemist).set_visible(true);
    groups.set(group_level_ready, false);
    groups.set(group_play_running, true);
}

void Frame5::block_level_setup() {
    INI& level = ini_object(type::LevelIni);

    event();
    {
        get_instance(kFrameVariablesType)
            ->alterable_strings->set(frame_string::kLastContainerName, "");
        const std::string group = map_group_name(*global_values);
        level.set_group(group);
        check_map_group(level, group);
        set_background_color(truncate_to_int(level.get_number("Gradient Top", 0)));
        Active& gradient = active_object(type::GradientBottom);
        gradient.set_layer(kGradientLayer);
        gradient.set_position(0, 0);
        gradient.set_x_scale(width / kGradientPictureSize);
        gradient.set_y_scale(height / kGradientPictureSize);
        gradient.set_rgb(truncate_to_int(level.get_number("Gradient Bottom", 0)));
        gradient.set_visible(true);
    }

    event();
    get_instance(type::TextObject)->move_to_front();
    get_instance(type::SpeechBubbleBackground)->move_to_front();
    get_instance(type::SpeechBubbleText)->move_to_front();
    groups.set(group_level_setup, false);
    groups.set(group_level_ready, true);
}

void Frame5::block_map_change() {}

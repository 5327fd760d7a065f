// Frame3, "Game Title"; see frame3.h.
#include "frames/frame3.h"

#include <algorithm>

#include "core/numeric.h"
#include "core/tuning.h"
#include "frames/picture_check.h"
#include "frames/title_counter.h"
#include "objects/object_registry.h"
#include "runtime/active.h"
#include "runtime/object_list.h"

namespace {

constexpr int kTitleFadeTick = 25;   // the title overlay fades from here
constexpr int kSecondFadeTick = 90;  // the second line's overlay from here
constexpr int kEndTick = 420;
constexpr int kSliderStep = 2;      // pixels per tick
constexpr int kShownDirection = 1;  // the sliders' and faders' visible pictures

// Left Slider, Right Slider, Title Fader, The Game Fader.
constexpr int kShownGroup[] = {type::LeftSlider, type::RightSlider, type::TitleFader,
                               type::TheGameFader, 0};

}  // namespace

Frame3::Frame3(GameManager* manager)
    : Frame("Game Title", tuning::kLogicalWidth, tuning::kLogicalHeight, Color(255, 255, 255, 255),
            2, manager) {}

void Frame3::on_start() {
    if (!preload_or_leave(*this)) {  // decodes once per process
        return;
    }
    add_layer(1, 1, true);
    place_object(*this, type::Title, 200, 136, 0);
    place_object(*this, type::TitleLine, 60, 248, 0);
    place_object(*this, type::DocumentaryTitle, 297, 311, 0);
    place_object(*this, type::SubLine, 250, 342, 0);
    place_object(*this, type::LeftSlider, 54, 245, 0);
    place_object(*this, type::RightSlider, 348, 244, 0);
    place_object(*this, type::RightSlider, 155, 338, 0);
    place_object(*this, type::LeftSlider, 244, 340, 0);
    place_object(*this, type::TitleFader, 59, 135, 0);
    place_object(*this, type::TheGameFader, 246, 302, 0);
    place_object(*this, type::FrameVariables13, 0, -48, 0);
    place_object(*this, type::GameIni, 72, -48, 0);
}

void Frame3::handle_events() {
    if (music_check_.first_in_visit(*this)) {
        // "Game.ini" as "Initialization" loaded it, through the shared key.
        auto& game_ini = static_cast<INI&>(*get_instance(type::GameIni));
        game_ini.set_group(game_settings::kGroup);
        play_menu_music(*this, game_ini);
    }
    const int counter = title_counter::advance(*this);
    if (sliders_check_.first_in_visit(*this)) {
        for (FrameObject* object : gather_instances(kShownGroup)) {
            static_cast<Active*>(object)->force_direction(kShownDirection);
        }
    }
    if (counter >= kTitleFadeTick) {
        Color& color = get_instance(type::TitleFader)->color;
        color.set_alpha(std::max(color.a - 1, 0));
    }
    if (counter >= kSecondFadeTick) {
        Color& color = get_instance(type::TheGameFader)->color;
        // The fade works on the blend coefficient (255 - alpha) in steps of
        // 1.5 truncated: one step of alpha per tick.
        color.set_alpha(255 - truncate_to_int((255 - color.a) + 1.5));
    }
    for (FrameObject* slider : get_instances(type::LeftSlider)) {
        slider->set_x(slider->x - kSliderStep);
    }
    for (FrameObject* slider : get_instances(type::RightSlider)) {
        slider->set_x(slider->x + kSliderStep);
    }
    if (skip_key_pressed(*this) || counter == kEndTick) {
        next_frame = index + 1;
    }
}

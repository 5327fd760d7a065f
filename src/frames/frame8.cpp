// Frame8, "Credits"; see frame8.h.
#include "frames/frame8.h"

#include "audio/media.h"
#include "core/tuning.h"
#include "core/values.h"
#include "frames/game_settings.h"
#include "graphics/image.h"
#include "objects/object_registry.h"
#include "runtime/active_picture.h"

namespace {

constexpr int kMainMenuFrame = 3;
constexpr int kBottomEdge = 3;      // get_box_edge: y2
constexpr int kPassedTheTop = -10;  // the bottom edge above this ends the credits

// A picture the GL cannot hold as one texture would draw nothing; it counts as
// no picture at all.
void drop_picture_too_large(ActivePicture& credits) {
    const Image* picture = credits.own_picture.get();
    if (picture != nullptr && !fits_texture_size_limit(picture->width, picture->height)) {
        credits.free_image();
    }
}

}  // namespace

Frame8::Frame8(GameManager* manager)
    : Frame("Credits", tuning::kLogicalWidth, tuning::kLogicalHeight, Color(255, 255, 255, 255), 7,
            manager) {}

void Frame8::on_start() {
    credits_group_ = true;
    add_layer(1, 1, true);
    place_object(*this, type::GameIni, 0, -48, 0);
    place_object(*this, type::Credits, 48, 528, 0);
}

void Frame8::handle_events() {
    auto& credits = static_cast<ActivePicture&>(*get_instance(type::Credits));
    if (credits_group_) {
        auto& game_ini = static_cast<INI&>(*get_instance(type::GameIni));
        game_ini.set_group(game_settings::kGroup);
        if (media->channels[sound_channel::kMusic].is_free()) {
            play_menu_music(*this, game_ini);
        }
        credits.load(global_strings->get(global_string::kWorldFolder) + "\\Credits.png");
        drop_picture_too_large(credits);
        credits_group_ = false;
    }
    credits.set_y(credits.y - 1);
    if (credits.own_picture == nullptr) {
        // The menu opens on its main page, not on its information pages.
        global_values->set(global_value::kEndingSeen, 0);
        next_frame = kMainMenuFrame;
    }
    if (credits.get_box_edge(kBottomEdge) < kPassedTheTop || is_key_pressed(keys::kEscape)) {
        next_frame = kMainMenuFrame;
    }
}

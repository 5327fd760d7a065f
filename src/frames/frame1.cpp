// Frame1, "Initialization"; see frame1.h.
#include "frames/frame1.h"

#include "audio/media.h"
#include "core/platform.h"
#include "core/tuning.h"
#include "core/values.h"
#include "frames/picture_check.h"
#include "graphics/font/text_font.h"
#include "graphics/image.h"
#include "graphics/image_table.h"
#include "graphics/shader.h"
#include "objects/object_registry.h"
#include "runtime/game_manager.h"

namespace {

constexpr int kLogotypesFrame = 1;
constexpr int kMainMenuFrame = 3;

INI& ini_instance(Frame& frame, int type_id) {
    return static_cast<INI&>(*frame.get_instance(type_id));
}

}  // namespace

Frame1::Frame1(GameManager* manager)
    : Frame("Initialization", tuning::kLogicalWidth, tuning::kLogicalHeight,
            Color(255, 255, 255, 255), 0, manager) {}

void Frame1::on_start() {
    initialization_group_ = true;
    add_layer(1, 1, true);
    place_object(*this, type::GameIni, 36, -48, 0);
    place_object(*this, type::WorldIni, 72, -48, 0);
    place_object(*this, type::SettingsIni, 0, -48, 0);
}

std::string Frame1::settings_folder(const INI& game_ini) const {
    // Any "Portable Mode" other than 1 keeps the settings in the per-user
    // folder: other values would otherwise leave the folder unset and put the
    // settings and saves under "/".
    if (game_ini.get_number(game_settings::kPortableMode, 0) == 1) {
        return get_app_path() + game_settings::kPortableFolder;
    }
    const std::string platform = get_platform_name();
    if (platform == "Vesk Windows") {
        return get_appdata_path() + "\\" + global_strings->get(global_string::kUserFolderWindows);
    }
    if (platform == "Zentrova Linux") {
        return get_appdata_path() + "/." + global_strings->get(global_string::kUserFolder);
    }
    return get_appdata_path() + "/" + global_strings->get(global_string::kUserFolder);
}

void Frame1::handle_events() {
    if (!initialization_group_) {
        return;
    }
    const std::string app = get_app_path();
    set_sprite_archive(app + "World/Sprites.dat");
    set_shader_path(app + "Data/Shaders");
    set_sounds_path(app + "World/Sounds");
    if (font_check_.first_in_visit(*this)) {
        load_font(app + "Data/Ubuntu-Mono Regular.ttf");  // makes the font once per process
    }

    // The game's own settings: installed data, nothing is created for them.
    INI& game_ini = ini_instance(*this, type::GameIni);
    game_ini.load_file(app + game_settings::kGameFile, true, false, IniPathOrigin::WorldData);
    game_ini.set_group(game_settings::kGroup);

    global_strings->set(global_string::kSettingsFolder, settings_folder(game_ini));

    // The player's settings live in the user's folder, created by the load.
    INI& settings = ini_instance(*this, type::SettingsIni);
    settings.load_file(
        global_strings->get(global_string::kSettingsFolder) + game_settings::kSettingsFile, false,
        false, IniPathOrigin::UserFolder);
    settings.set_group(game_settings::kGroup);

    // Any "Fullscreen" other than 1 opens a window: no window at all would end
    // the game at its first tick.
    const bool fullscreen = settings.get_number(game_settings::kFullscreen, 0) == 1;
    if (fullscreen) {
        platform_window_hook(false);
    }
    manager->create_window(fullscreen);
    // The window opens once per process; after a restart it keeps its first
    // mode, whatever "Settings.ini" says now.
    global_values->set(global_value::kFullscreen, manager->is_fullscreen() ? 1 : 0);
    global_values->set(global_value::kQuality, settings.get_number(game_settings::kQuality, 0));

    global_strings->set(global_string::kWorldFolder,
                        app + "/" + game_ini.get_string(game_settings::kDefaultWorld, ""));
    INI& world = ini_instance(*this, type::WorldIni);
    world.load_file(global_strings->get(global_string::kWorldFolder) + game_settings::kWorldFile,
                    true, false, IniPathOrigin::WorldData);

    // The table and the archive are checked once per process, before any
    // frame shows a picture: a damaged set would show blank screens, with
    // nothing under the Alchemist's feet. A set that a later frame's preload
    // found damaged is told here again after a restart.
    load_image_table();
    SoundChannel& logos_shown = media->channels[sound_channel::kLogosShown];
    if (is_picture_set_damaged()) {
        leave_for_damaged_pictures(*this);
    } else if (logos_shown.volume == 100) {
        next_frame = kLogotypesFrame;
        logos_shown.set_volume(0);
    } else {
        next_frame = kMainMenuFrame;
    }
    initialization_group_ = false;
}

// Shared pieces of the title and menu frames; see game_settings.h.
#include "frames/game_settings.h"

#include "audio/media.h"
#include "core/platform.h"
#include "core/values.h"

void play_menu_music(Frame& frame, const INI& game_ini) {
    // The volume is set on the channel before the file starts on it.
    frame.media->channels[sound_channel::kMusic].set_volume(
        frame.global_values->get(global_value::kMusicVolume));
    // The file is the game's folder joined to the stored "Menu Music" value; with the key missing
    // or empty, only the folder path is passed.
    frame.media->play_file(get_app_path() + game_ini.get_string(game_settings::kMenuMusic, ""),
                           sound_channel::kMusic, 0);
}

bool world_exists(const std::string& world_name) {
    return !world_name.empty() &&
           file_exists(get_app_path() + world_name + game_settings::kWorldFile);
}

// The first tick of a visit: the random seed, the save game (the slot file or
// the world's default save) into Savegame Ini, the player's map and place (a
// start map the world lacks ends the visit on the "Error" frame), the channel
// volumes, the ambiance files, and the holders made ready for play.
// Depends on gameplay/save_game.h for the files and on Media for the channels.
#include <iostream>

#include "audio/media.h"
#include "core/background_file_writer.h"
#include "core/expression.h"
#include "core/numeric.h"
#include "core/platform.h"
#include "core/string_helpers.h"
#include "core/values.h"
#include "gameplay/alchemist.h"
#include "gameplay/effects/world_sound.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "gameplay/level/map_group.h"
#include "gameplay/save_game.h"
#include "gameplay/type_groups.h"
#include "graphics/shader.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/ini.h"
#include "runtime/selection.h"
#include "runtime/text.h"

namespace {

constexpr int kCellSize = 32;
constexpr int kCellCentre = 16;
constexpr int kAmbianceChannels = 4;  // channels 0..3
constexpr int kMusicChannel = 4;
constexpr int kLoopForever = 0;
constexpr int kFirstSongDelay = 1200;  // ticks, plus up to as many again
constexpr unsigned kTextLayer = 7;
constexpr unsigned kInventoryLayer = 8;
constexpr double kDistortionSize = 30;
constexpr int kErrorFrame = 6;

}  // namespace

void Frame5::block_first_tick() {
    GlobalValues& values = *global_values;
    const GlobalStrings& strings = *global_strings;
    INI& save = ini_object(type::SavegameIni);

    event();
    seed_random_from_time();
    values.set(global_value::kLoadDefaultSavegame, 1);

    // Only a slot that loads whole replaces the world's default save; a damaged
    // one is kept beside itself and play starts from the default.
    event();
    const std::string slot = slot_file_path(strings, values);
    background_file_writer().flush();  // the slot as last saved, never half written
    if (file_exists(slot) && values.get(global_value::kSaveSlot) != 0) {
        if (load_save_slot(save, slot)) {
            values.set(global_value::kLoadDefaultSavegame, 0);
        }
    }

    event();
    if (values.get(global_value::kLoadDefaultSavegame) == 1) {
        save.load_file(default_save_path(strings), false, false, IniPathOrigin::WorldData);
    }

    event();
    {
        using namespace save_position;
        save.set_group(kGroup);
        values.set(global_value::kMapX, save.get_number(kMapX, 0));
        values.set(global_value::kMapY, save.get_number(kMapY, 0));
        Active& alchemist = active_object(type::TheAlchemist);
        // A cell outside the map (an older save, a world's typing mistake)
        // would put the player off the screen or across an edge: it is held
        // to the map, as a save point holds the cell it writes.
        const double x = save.get_number(kX, 0);
        const double y = save.get_number(kY, 0);
        const double column = clamp_saved_cell(x, save_cell::kLastColumn);
        const double row = clamp_saved_cell(y, save_cell::kLastRow);
        if (column != x || row != y) {  // NaN differs from its clamp too
            std::cout << "Start cell " << double_to_string(x) << "," << double_to_string(y)
                      << " lies outside the map; held to " << double_to_string(column) << ","
                      << double_to_string(row) << std::endl;
        }
        alchemist.set_x(saved_coordinate(column * kCellSize + kCellCentre));
        alchemist.set_y(saved_coordinate(row * kCellSize + kCellCentre));
        alchemist.set_direction(facing_from_saved_direction(save.get_number(kDirection, 0)));
        save.set_group("Player");
        for (int channel = 0; channel < kAmbianceChannels; ++channel) {
            media->set_channel_volume(channel, 0);
        }
        media->set_channel_volume(kMusicChannel, values.get(global_value::kMusicVolume));
    }

    // A start map the world lacks (a missing, empty or unreadable level file,
    // a start group outside the maps) would build solid ground with the
    // Alchemist buried in it: the game goes to the error screen instead,
    // before the map is built or the ambiance starts.
    event();
    if (!start_map_found()) {
        return;
    }

    // The ambiance volumes start at 0; the ambiance loop raises them.
    const INI& level = ini_object(type::LevelIni);
    for (int n = 1; n <= kAmbianceChannels; ++n) {
        event();
        const std::string key = "Channel " + std::to_string(n);
        if (level.has_group_item("Ambiance", key)) {
            play_world_file(*media, strings.get(global_string::kWorldFolder),
                            level.get_group_string("Ambiance", key, ""), n - 1, kLoopForever);
        }
    }

    FrameObject& distortion = *get_instance(type::ItemInformationDistortion);
    event();
    {
        get_instance(type::TextObject)->set_layer(kTextLayer);
        get_instance(type::SpeechBubbleBackground)->set_layer(kTextLayer);
        get_instance(type::SpeechBubbleText)->set_layer(kTextLayer);
        values_of(type::MusicValues)
            .set(music_value::kTicksToNextSong, random_int(kFirstSongDelay) + kFirstSongDelay);
        distortion.set_x(truncate_to_int(distortion.alterables->get(distortion_value::kX)));
        distortion.set_y(truncate_to_int(distortion.alterables->get(distortion_value::kY)));
        distortion.set_layer(kInventoryLayer);
        distortion.move_to_back();
    }

    // The distortion needs the shader of a high quality setting; destroyed
    // objects stay until the end of the tick, so the next event still reaches it.
    event();
    if (values.get(global_value::kQuality) > 0) {
        distortion.destroy();
    }

    event();
    {
        distortion.set_shader(offset_shader);
        distortion.set_shader_parameter("width", kDistortionSize);
        distortion.set_shader_parameter("height", kDistortionSize);
        ini_object(type::ChannelFadeoutInitialVolumes).set_group("General");
        get_instance(type::ItemUsageInfo)->set_visible(false);
        // These texts are shown by the bitmap-text pass, never as text.
        EventSelection selection(*this);
        selection.act_group(kTextTypeGroup, [](FrameObject& text) { text.set_visible(false); });
        ini_object(type::AutoBlitter).set_group("General");
        groups.set(group_first_tick, false);
    }
}

bool Frame5::start_map_found() {
    const std::string group = map_group_name(*global_values);
    if (check_map_group(ini_object(type::LevelIni), group)) {
        return true;
    }
    global_strings->set(global_string::kErrorText, "Start map group " + group + " not found!");
    next_frame = kErrorFrame;
    // The visit ends with this tick: nothing of it is built or played.
    groups.set(group_level_setup, false);
    groups.set(group_main, false);
    return false;
}

// Music: the song a map queues to be heard once per save game, the map's
// playlist with a silent pause of 20 to 40 seconds between songs, the draw of
// the next playlist song (loop "Randomize Song"), and F9, which skips the song.
// Block 24 also runs the ambiance loop first. Songs play on the player's
// channel 4, streamed, through the world-path check. Depends on the sound
// player, the Level Ini and Savegame Ini data and Music Values.
#include <algorithm>
#include <string>

#include "audio/media.h"
#include "core/expression.h"
#include "core/numeric.h"
#include "core/values.h"
#include "core/window.h"
#include "gameplay/effects/world_sound.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "objects/type_ids.h"
#include "runtime/ini.h"

namespace {

constexpr int kMusicChannel = 4;
constexpr int kOnce = 1;
constexpr int kAmbianceChannels = 4;
// The pause after a song: 1200 + random_int(1200) ticks, 20 to 40 seconds.
constexpr int kPauseTicks = 1200;
constexpr const char* kPlayedSongs = "Played Songs";

INI& level_ini(Frame& frame) {
    return static_cast<INI&>(*frame.get_instance(type::LevelIni));
}

FrameObject& music_values(Frame& frame) {
    return *frame.get_instance(type::MusicValues);
}

// The current map's playlist group, "" when it names none.
std::string playlist(const INI& level) {
    return level.get_string("Playlist", "");
}

// The number of songs of the map's playlist; a group that does not exist
// counts 0 and is not created (counting would add it to the level data).
int playlist_size(INI& level) {
    const std::string group = playlist(level);
    return level.has_group(group) ? level.get_group_item_count(group) : 0;
}

int new_pause() {
    return kPauseTicks + random_int(kPauseTicks);
}

}  // namespace

void Frame5::event_queue_song() {
    event();
    INI& level = level_ini(*this);
    const INI& save = static_cast<const INI&>(*get_instance(type::SavegameIni));
    if (level.has_item("Queue") &&
        !save.has_group_item(kPlayedSongs, level.get_string("Queue", ""))) {
        music_values(*this).alterable_strings->set(music_string::kQueuedSong,
                                                   level.get_string("Queue", ""));
    }
}

void Frame5::block_ambiance_and_music() {
    event();
    loop("Ambiance", kAmbianceChannels + 1, &Frame5::loop_ambiance);

    ObjectValues& values = *music_values(*this).alterables;
    ObjectStrings& strings = *music_values(*this).alterable_strings;
    INI& level = level_ini(*this);
    const std::string world = global_strings->get(global_string::kWorldFolder);

    // The pause runs only while the music channel is silent, so it starts when
    // a song ends.
    event();
    if (!media->is_channel_playing(kMusicChannel)) {
        values.set(music_value::kTicksToNextSong,
                   std::max(values.get(music_value::kTicksToNextSong) - 1, 0.0));
    }
    // A queued song plays before any playlist song, once per save game.
    event();
    if (!media->is_channel_playing(kMusicChannel) &&
        !strings.get(music_string::kQueuedSong).empty()) {
        const std::string song = strings.get(music_string::kQueuedSong);
        play_world_file(*media, world, song, kMusicChannel, kOnce);
        static_cast<INI&>(*get_instance(type::SavegameIni)).set_group_number(kPlayedSongs, song, 1);
        strings.set(music_string::kQueuedSong, "");
        values.set(music_value::kTicksToNextSong, new_pause());
    }
    event();
    if (values.get(music_value::kTicksToNextSong) == 0 && playlist_size(level) == 1) {
        play_world_file(*media, world, level.get_group_item_value_at(playlist(level), 0),
                        kMusicChannel, kOnce);
        values.set(music_value::kTicksToNextSong, new_pause());
    }
    event();
    if (values.get(music_value::kTicksToNextSong) == 0 && playlist_size(level) >= 2) {
        loop_until_stopped("Randomize Song", &Frame5::loop_randomize_song);
        play_world_file(*media, world,
                        level.get_group_item_value_at(
                            playlist(level), truncate_to_int(values.get(music_value::kDrawnSong))),
                        kMusicChannel, kOnce);
        values.set(music_value::kTicksToNextSong, new_pause());
    }
}

void Frame5::loop_randomize_song() {
    ObjectValues& values = *music_values(*this).alterables;
    // Drawn to the nearest index until it differs from the last song, so the
    // first and last songs come up half as often as those between.
    event();
    values.set(music_value::kDrawnSong,
               random_range_int(0.0f, static_cast<float>(playlist_size(level_ini(*this)) - 1)));
    event();
    if (values.get(music_value::kLastSong) != values.get(music_value::kDrawnSong)) {
        values.set(music_value::kLastSong, values.get(music_value::kDrawnSong));
        set_loop_running(loop_running, "Randomize Song", false);
    }
}

void Frame5::block_skip_song() {
    event();
    if (is_key_pressed(keys::kF9)) {
        media->stop_channel(kMusicChannel);
        music_values(*this).alterables->set(music_value::kTicksToNextSong, 0);
    }
}

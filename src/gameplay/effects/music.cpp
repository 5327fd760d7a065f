// Ambiance and music events, playlists, and skipping the song on F9.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::block_ambiance_and_music() {}

void Frame5::block_skip_song() {}

void Frame5::loop_randomize_song() {}

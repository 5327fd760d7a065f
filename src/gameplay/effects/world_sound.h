// Playing a sound file that world data names (a song of a playlist or of a
// map's queue, an ambiance recording): the name is joined to the world folder
// and must stay inside it. Depends on audio/media.h and core/world_path.h.
#pragma once

#include <string>

class Media;

// Plays world folder + "/" + name on the channel, streamed. A name that would
// leave the world folder prints the refused-path line; a path that exists but
// is not a regular file (a folder, or a FIFO whose opening would block the main
// thread) prints "Could not load sound '<path>'". Either way nothing is opened
// and the result is false. A missing file is the player's to report.
bool play_world_file(Media& media, const std::string& world_folder, const std::string& name,
                     int channel, int loops);

// Playing sound files named by world data; see world_sound.h.
#include "gameplay/effects/world_sound.h"

#include <sys/stat.h>

#include <cstdio>

#include "audio/media.h"
#include "core/platform.h"
#include "core/world_path.h"

bool play_world_file(Media& media, const std::string& world_folder, const std::string& name,
                     int channel, int loops) {
    if (!check_world_path(name)) {
        return false;
    }
    const std::string path = world_folder + "/" + name;
    // stat does not open the file, so a FIFO is found out without blocking.
    struct stat st {};
    if (stat(convert_path(path).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        std::printf("Could not load sound '%s'\n", path.c_str());
        std::fflush(stdout);
        return false;
    }
    media.play_file(path, channel, loops);
    return true;
}

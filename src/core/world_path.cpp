// The world-path check; see world_path.h.
#include "core/world_path.h"

#include <cstdio>
#include <string_view>

namespace {

// Both slash kinds count as separators, whatever platform the game runs on.
bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// Rejects a path that starts with a separator, or that has any component exactly equal to "..".
// Names such as "..." or "a..b" pass.
bool stays_inside(std::string_view path) {
    if (!path.empty() && is_separator(path.front())) {
        return false;
    }
    std::size_t start = 0;
    // The loop runs while start <= size, so an empty path yields one empty component and passes.
    // "a/.." splits into "a" and then "..", and fails.
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !is_separator(path[end])) {
            ++end;
        }
        if (path.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

bool stays_inside_world(const std::string& path) {
    return stays_inside(path);
}

bool check_world_path(const std::string& path) {
    if (stays_inside(path)) {
        return true;
    }
    std::printf("Refused path outside the world folder: %s\n", path.c_str());
    return false;
}

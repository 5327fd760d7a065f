// The level group of a map; see map_group.h.
#include "gameplay/level/map_group.h"

#include <iostream>

#include "core/string_helpers.h"
#include "core/values.h"
#include "runtime/ini.h"

// Map column 3, row -1 gives "3,-1", which must match a Level Ini group name exactly.
std::string map_group_name(const GlobalValues& values) {
    return double_to_string(values.get(global_value::kMapX)) + "," +
           double_to_string(values.get(global_value::kMapY));
}

bool check_map_group(const INI& level, const std::string& group) {
    if (level.has_group(group)) {
        return true;
    }
    // Only reports; the caller decides what a missing group means.
    std::cout << "Map group " << group << " not found" << std::endl;
    return false;
}

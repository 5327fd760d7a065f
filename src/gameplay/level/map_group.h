// The level group of a map: the group of Level Ini named after the map's
// column and row ("3,0", "3,-1"), which the level set-up reads and the level
// builder builds from. Depends on core/values.h and runtime/ini.h.
#pragma once

#include <string>

class GlobalValues;
class INI;

// Global value 0 as number text, a comma, global value 1 as number text.
std::string map_group_name(const GlobalValues& values);

// True when the level data has the group. A missing group would build an
// all-ground map that seals the player in rock, so it prints
// "Map group x,y not found" and gives false.
bool check_map_group(const INI& level, const std::string& group);

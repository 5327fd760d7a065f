// The check for paths built from world or save data (item names, song and
// ambiance file names, level files): such a path is joined to the world folder
// and must stay inside it. Depends on nothing above the standard library.
#pragma once

#include <string>

// True when the relative path stays inside the folder it is joined to: it does
// not start with a separator and no component is "..", with both "/" and "\"
// as separators. Otherwise prints "Refused path outside the world folder:
// <path>" on standard output and gives false; the caller skips the path.
bool check_world_path(const std::string& path);
// The same test without the line, for checks that report in their own way.
bool stays_inside_world(const std::string& path);

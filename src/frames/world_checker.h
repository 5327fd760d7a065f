// The world checker: reads a world folder as the game start would (World.ini,
// the level files of "Level Data" merged in item-name order, the six data
// files, the default save game) and reports everything the game would refuse
// or silently ignore, each with its file, group and key: map rows that are
// not 16 rows of 26 bytes, items of a map group that the game never reads
// (a row under a wrong name), characters the level builder does not know, open
// map edges that lead to a map the world lacks, group names the reader cuts,
// names that cannot stand as save keys or in lists and paths, numbered keys with gaps, references
// to things that do not exist, level, picture and sound paths that leave the folder or are missing,
// pictures and sounds that the game's own decoders refuse, a default save position outside the maps
// or inside ground, container groups that no map character places, and a win container that no map
// holds. It prints nothing. Depends on frames/world_data.h, objects/map_characters.h, core/ INI
// text and the world-path rule, and on the PNG reader of graphics/image.h and the sound decoders of
// audio/sound_decoder.h.
#pragma once

#include <string>
#include <vector>

struct WorldProblem {
    std::string file;   // relative to the world folder
    std::string group;  // "" when the problem is the file's own
    std::string key;    // "" when the problem is the group's own
    std::string text;
};

std::vector<WorldProblem> check_world(const std::string& world_folder);

// "<file> [<group>] <key>: <text>".
std::string describe(const WorldProblem& problem);

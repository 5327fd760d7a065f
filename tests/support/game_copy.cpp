/*
 * Copies the game folder into a temporary folder and switches the copy's Game.ini to portable
 * mode.
 */
#include "support/game_copy.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

PortableGameCopy::PortableGameCopy(const std::string& game_dir) {
    fs::copy(game_dir, folder_.path(), fs::copy_options::recursive);
    const std::string ini = folder_.at("Game.ini");
    std::stringstream text;
    text << std::ifstream(ini, std::ios::binary).rdbuf();
    // Spaces around "=" and any digit run match; a Game.ini lacking the key is written back
    // unchanged.
    std::string settings =
        std::regex_replace(text.str(), std::regex("Portable Mode *= *[0-9]+"), "Portable Mode = 1");
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << settings;
}

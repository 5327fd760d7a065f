// Fuzzes a whole world: one input is carved at each "\0\0" into "World.ini",
// the level file "L.ini", the six data files and the default save game, which
// then go through the game start's loader and through the world checker.
// Neither may crash or hang, and every report of the checker is one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "frames/world_checker.h"
#include "frames/world_data.h"
#include "frames/world_loader.h"
#include "fuzz_files.h"

namespace {

const std::string& world_folder() {
    static const std::string folder = [] {
        const std::string path = fuzz_files::scratch_dir() + "/world";
        std::filesystem::create_directories(path + "/Settings");
        fuzz_files::silence_stdout();
        return path;
    }();
    return folder;
}

void write_file(const std::string& name, std::string_view bytes) {
    const std::string path = world_folder() + "/" + name;
    std::filesystem::remove(path);
    fuzz_files::write("world/" + name, reinterpret_cast<const uint8_t*>(bytes.data()),
                      bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string& folder = world_folder();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string names[8] = {world_data::kWorldFile, "L.ini"};
    for (std::size_t i = 0; i < world_data::kDataFiles.size(); ++i) {
        names[2 + i] =
            std::string(world_data::kSettingsFolder) + "/" + world_data::kDataFiles[i].file;
    }
    // The default save stands in for the last data file's place when the
    // input has fewer parts; it gets what is left.
    const std::string save =
        std::string(world_data::kSettingsFolder) + "/" + world_data::kDefaultSavegame;
    for (const std::string& name : names) {
        const std::size_t cut = input.find(std::string_view("\0\0", 2));
        write_file(name, input.substr(0, cut));
        input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 2);
    }
    write_file(save, input);

    load_world_data(folder);
    for (const WorldProblem& problem : check_world(folder)) {
        if (describe(problem).find('\n') != std::string::npos) {
            std::abort();
        }
    }
    return 0;
}

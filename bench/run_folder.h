// Folders the benchmarks' games live in for the whole run: made under the
// temporary folder (TMPDIR) and removed when the program exits, as their
// managers are never destroyed and nothing writes to them after that.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// A fresh folder "<prefix>XXXXXX" (the X's made unique), removed at exit;
// aborts when it cannot be made.
inline std::string make_run_folder(const std::string& prefix) {
    static std::vector<std::string>* const folders = [] {
        auto* made = new std::vector<std::string>();
        std::atexit([] {
            for (const std::string& folder : *folders) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        });
        return made;
    }();
    std::string folder = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (mkdtemp(folder.data()) == nullptr) {
        std::abort();
    }
    folders->push_back(folder);
    return folder;
}

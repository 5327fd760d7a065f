// A copy of the built game folder in a temporary folder, in portable mode, so
// that a whole-program run keeps its settings in the copy's "Settings" folder
// instead of the user's home. Used by the e2e tests and the start-up benchmark.
#pragma once

#include <string>

#include "support/temp_dir.h"

class PortableGameCopy {
public:
    // Copies the game folder and turns its "Portable Mode" to 1.
    explicit PortableGameCopy(const std::string& game_dir);
    const std::string& path() const { return folder_.path(); }

private:
    TempDir folder_;
};

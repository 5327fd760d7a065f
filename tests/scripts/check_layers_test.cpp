// The layer check of scripts/check-layers: the real tree passes, and an
// include that climbs (or a folder that is no layer) fails with the file and
// line named.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace {

// One run of the script: status is its exit code, or -1 when the pipe could not be opened or the
// script did not exit normally; output holds both of its streams.
struct CheckRun {
    int status;
    std::string output;
};

CheckRun check_layers(const std::string& source_root) {
    // 2>&1 sends the script's error stream into the pipe too, so the tests find its messages
    // whichever stream they are written to.
    const std::string command =
        std::string(SALT_SOURCE_DIR) + "/scripts/check-layers '" + source_root + "' 2>&1";
    CheckRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        run.output += buffer;
    }
    const int status = pclose(pipe);
    // WEXITSTATUS only has meaning after a normal exit, so a script ended by a signal reports -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// folders is a null-terminated list of names inside the temporary directory; a failing mkdir, such
// as on a folder that already exists, is ignored.
void make_tree(const TempDir& dir, const char* const* folders) {
    for (; *folders != nullptr; ++folders) {
        mkdir(dir.at(*folders).c_str(), 0755);
    }
}

}  // namespace

TEST(CheckLayers, TheSourceTreeKeepsItsLayers) {
    const CheckRun run = check_layers(std::string(SALT_SOURCE_DIR) + "/src");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
}

TEST(CheckLayers, DownwardIncludesPassAndAClimbingOneFails) {
    TempDir dir;
    const char* folders[] = {"core", "graphics", "runtime", "gameplay", nullptr};
    make_tree(dir, folders);
    dir.write("core/numbers.h", "#pragma once\n");
    dir.write("graphics/image.h", "#include \"core/numbers.h\"\n#include <vector>\n");
    dir.write("gameplay/rules.cpp",
              "#include \"runtime/frame.h\"\n#include \"graphics/image.h\"\n");
    dir.write("main.cpp", "#include \"gameplay/rules.h\"\n");
    CheckRun run = check_layers(dir.path());
    EXPECT_EQ(run.status, 0) << run.output;

    // The planted include: a runtime file reaching up into gameplay.
    dir.write("runtime/frame.cpp",
              "#include \"core/numbers.h\"\n\n  #  include \"gameplay/rules.h\"\n");
    // The planted include is on the third line, with spaces around the hash, and the expected
    // message names that line.
    run = check_layers(dir.path());
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("runtime/frame.cpp:3: runtime/ includes \"gameplay/rules.h\" of the "
                              "higher layer gameplay/"),
              std::string::npos)
        << run.output;
}

TEST(CheckLayers, AFolderThatIsNoLayerFails) {
    TempDir dir;
    const char* folders[] = {"core", "util", nullptr};
    make_tree(dir, folders);
    dir.write("util/helpers.h", "#pragma once\n");
    const CheckRun run = check_layers(dir.path());
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("util/helpers.h: folder \"util\" is not a layer"), std::string::npos)
        << run.output;
}

// The world-path check: relative paths inside the world folder pass silently;
// absolute paths and ".." components, with either separator, are refused with
// one line naming the path.
#include "core/world_path.h"

#include <gtest/gtest.h>

#include <string>

#include "support/output_capture.h"

namespace {

TEST(CheckWorldPath, PathsInsideTheWorldFolderPass) {
    for (const std::string path : {"Level 1.ini", "Songs/Theme.ogg", "Songs\\Theme.ogg", "a/./b",
                                   "..a", "a..", "a/...", "Items/x..y.png", ""}) {
        EXPECT_EQ(capture_stdout([&] { EXPECT_TRUE(check_world_path(path)) << path; }), "");
    }
}

TEST(CheckWorldPath, AbsolutePathsAndParentStepsAreRefusedWithOneLine) {
    for (const std::string path :
         {"/etc/passwd", "\\Windows\\x", "..", "../Settings.ini", "..\\Settings.ini",
          "Songs/../../x", "Songs\\..\\..\\x", "a/..", "a\\..", "Songs/..\\x"}) {
        EXPECT_EQ(capture_stdout([&] { EXPECT_FALSE(check_world_path(path)) << path; }),
                  "Refused path outside the world folder: " + path + "\n");
    }
}

}  // namespace

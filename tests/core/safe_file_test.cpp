// Safe file replacement: what a replaced file keeps, and targets it must refuse.
// (Kills, full disks and read-only folders are tested through INI saves.)
#include "core/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(SafeFile, ReplacedFileKeepsItsPermissionBits) {
    TempDir dir;
    const std::string path = dir.write("Slot 1.ini", "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(write_file_safely(path, "new"));
    EXPECT_EQ(read_file_bytes(path), "new");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    mode_t old_mask = umask(022);
    EXPECT_TRUE(write_file_safely(dir.at("fresh.ini"), ""));
    umask(old_mask);
    EXPECT_EQ(fs::status(dir.at("fresh.ini")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    EXPECT_EQ(read_file_bytes(dir.at("fresh.ini")), "");
}

TEST(SafeFile, RefusesTargetsItMayNotWrite) {
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    const std::string locked = dir.write("locked.ini", "old");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ChildResult child = run_in_child([&] {
        drop_root_in_child();
        _exit(write_file_safely(locked, "new") ? 1 : 0);
    });
    EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0);
    EXPECT_EQ(child.output, "Could not save " + locked + " (Permission denied)\n");
    EXPECT_EQ(read_file_bytes(locked), "old");

    const std::string folder = dir.at("folder");
    fs::create_directory(folder);
    begin_stdout_capture();
    EXPECT_FALSE(write_file_safely(folder, "new"));
    EXPECT_EQ(end_stdout_capture(), "Could not save " + folder + " (Is a directory)\n");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(folder + ".tmp"));
}

}  // namespace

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

// A save through a symbolic link (or a chain of them, relative or absolute)
// replaces the file at the end of the chain; every link stays a link. A link
// to a missing file creates that file; a loop of links is refused.
TEST(SafeFile, ASaveThroughALinkReplacesTheLinkedFile) {
    TempDir dir;
    fs::create_directory(dir.at("real"));
    const std::string real = dir.write("real/Settings.ini", "old");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real/Settings.ini", dir.at("middle.ini"));
    fs::create_symlink(dir.at("middle.ini"), dir.at("Settings.ini"));
    EXPECT_TRUE(write_file_safely(dir.at("Settings.ini"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir.at("Settings.ini")));
    EXPECT_TRUE(fs::is_symlink(dir.at("middle.ini")));
    EXPECT_EQ(read_file_bytes(real), "new");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(dir.at("real/Settings.ini.tmp")));
    EXPECT_FALSE(fs::exists(dir.at("Settings.ini.tmp")));

    fs::create_symlink("real/Slot 1.ini", dir.at("Slot 1.ini"));
    EXPECT_TRUE(write_file_safely(dir.at("Slot 1.ini"), "slot"));
    EXPECT_TRUE(fs::is_symlink(dir.at("Slot 1.ini")));
    EXPECT_EQ(read_file_bytes(dir.at("real/Slot 1.ini")), "slot");

    fs::create_symlink("loop b", dir.at("loop a"));
    fs::create_symlink("loop a", dir.at("loop b"));
    begin_stdout_capture();
    EXPECT_FALSE(write_file_safely(dir.at("loop a"), "new"));
    EXPECT_EQ(end_stdout_capture(),
              "Could not save " + dir.at("loop a") + " (Too many levels of symbolic links)\n");
    EXPECT_TRUE(fs::is_symlink(dir.at("loop a")));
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

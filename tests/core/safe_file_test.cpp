// Safe file replacement: what a replaced file keeps, and targets it must refuse.
// (Kills, full disks and read-only folders are tested through INI saves.)
#include "core/safe_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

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

// The kind of file at a path, links not followed.
fs::file_type kind(const std::string& path) {
    return fs::symlink_status(path).type();
}

// A socket file at the path, as a program listening there would leave it;
// false when none could be made.
bool make_socket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return bound;
}

// A save replaces a regular file or makes a missing one, nothing else: a
// device, FIFO or socket, or a link to one, is refused with its line and left
// as it was (a rename would have put the save in its place).
TEST(SafeFile, ReplacesOnlyARegularFile) {
    TempDir dir;
    // Each makes the thing at the path; false when it cannot be made here.
    const auto fifo = [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; };
    // A device of its own in the test's folder (only root may make one), so
    // that a save that did replace it harms nothing else.
    const auto device = [](const std::string& p) {
        return mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    };
    const auto link_to = [&](const std::string& name,
                             const std::function<bool(const std::string&)>& make) {
        return [&, name, make](const std::string& p) {
            return make(dir.at(name)) && symlink(name.c_str(), p.c_str()) == 0;
        };
    };
    const auto folder = [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0; };
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;
        const char* reason;
        bool device = false;  // may be out of reach
    } cases[] = {
        {"fifo.ini", fifo, "Not a regular file"},
        {"socket.ini", make_socket, "Not a regular file"},
        {"device.ini", device, "Not a regular file", true},
        {"link to fifo.ini", link_to("fifo", fifo), "Not a regular file"},
        {"link to device.ini", link_to("device", device), "Not a regular file", true},
        {"link to folder.ini", link_to("folder", folder), "Is a directory"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.at(c.name);
        if (!c.make(path)) {
            EXPECT_TRUE(c.device) << c.name;
            continue;
        }
        const fs::file_type before = kind(path);
        const fs::file_type linked = fs::status(path).type();
        begin_stdout_capture();
        EXPECT_FALSE(write_file_safely(path, "new")) << c.name;
        EXPECT_EQ(end_stdout_capture(), "Could not save " + path + " (" + c.reason + ")\n");
        EXPECT_EQ(kind(path), before) << c.name;
        EXPECT_EQ(fs::status(path).type(), linked) << c.name;
        EXPECT_FALSE(fs::exists(path + ".tmp")) << c.name;
    }
}

// What stands at the temporary path: a regular file is what a killed save
// left, and goes (its other names keep their bytes); anything else is not the
// save's to remove or write through, and the save fails at once, never
// waiting on a FIFO for a reader, with the old file kept.
TEST(SafeFile, NeverWaitsOnOrWritesThroughWhatStandsAtTheTemporaryPath) {
    TempDir dir;
    const std::string path = dir.write("Slot 1.ini", "old");
    const std::string temp = path + ".tmp";
    const std::string other = dir.write("other", "other");

    fs::create_hard_link(other, temp);
    EXPECT_TRUE(write_file_safely(path, "new"));
    EXPECT_EQ(read_file_bytes(path), "new");
    EXPECT_EQ(read_file_bytes(other), "other");
    EXPECT_FALSE(fs::exists(temp));

    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(temp.c_str(), 0600), 0); }},
        {"a folder", [&] { fs::create_directory(temp); }},
        {"a link to a file", [&] { fs::create_symlink(other, temp); }},
        {"a link to nothing", [&] { fs::create_symlink(dir.at("gone"), temp); }},
        {"a socket", [&] { ASSERT_TRUE(make_socket(temp)); }},
    };
    for (const Case& c : cases) {
        c.make();
        const fs::file_type before = kind(temp);
        begin_stdout_capture();
        EXPECT_FALSE(write_file_safely(path, "newer")) << c.what;
        EXPECT_EQ(end_stdout_capture(), "Could not save " + path + " (File exists)\n");
        EXPECT_EQ(kind(temp), before) << c.what;
        EXPECT_EQ(read_file_bytes(path), "new") << c.what;
        EXPECT_EQ(read_file_bytes(other), "other") << c.what;
        EXPECT_FALSE(fs::exists(dir.at("gone"))) << c.what;
        fs::remove(temp);
    }
}

}  // namespace

// Safe file replacement: what a replaced file keeps, and targets it must refuse.
// (Kills, full disks and read-only folders are tested through INI saves.)
#include "core/safe_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "support/child_process.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::AnyOf;
using ::testing::IsEmpty;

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
    EXPECT_THAT(temporary_files_of(real), IsEmpty());
    EXPECT_THAT(temporary_files_of(dir.at("Settings.ini")), IsEmpty());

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
    EXPECT_THAT(temporary_files_of(folder), IsEmpty());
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
        EXPECT_THAT(temporary_files_of(path), IsEmpty()) << c.name;
    }
}

// Saves that died leave their temporary files: a regular one that no live
// save holds locked goes at the next save of its target (its other names keep
// their bytes). Anything else there stays as it was, and the save neither
// waits on it (a FIFO would hold an open for good) nor fails for it; so do
// files of other names, and one a live save holds.
TEST(SafeFile, ClearsOnlyTheTemporaryFilesOfSavesThatDied) {
    TempDir dir;
    const std::string path = dir.write("Slot 1.ini", "old");
    const std::string other = dir.write("other", "other");
    const auto regular = [&](const std::string& p) { return dir.write(p, "left"), true; };
    int held_fd = -1;
    const auto held = [&](const std::string& p) {
        regular(p);
        held_fd = open(dir.at(p).c_str(), O_RDONLY | O_CLOEXEC);
        return held_fd >= 0 && flock(held_fd, LOCK_EX) == 0;
    };
    // Process ids stay below 2^22: no save of this process makes these names.
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;
        bool cleared;
    } cases[] = {
        {"Slot 1.ini.99999999.0.tmp", regular, true},
        {"Slot 1.ini.99999998.17.tmp",
         [&](const std::string& p) { return link(other.c_str(), dir.at(p).c_str()) == 0; }, true},
        {"Slot 1.ini.99999999.1.tmp", held, false},
        {"Slot 1.ini.99999999.2.tmp",
         [&](const std::string& p) { return mkfifo(dir.at(p).c_str(), 0600) == 0; }, false},
        {"Slot 1.ini.99999999.3.tmp",
         [&](const std::string& p) { return mkdir(dir.at(p).c_str(), 0700) == 0; }, false},
        {"Slot 1.ini.99999999.4.tmp",
         [&](const std::string& p) { return symlink(other.c_str(), dir.at(p).c_str()) == 0; },
         false},
        {"Slot 1.ini.99999999.5.tmp",
         [&](const std::string& p) {
             return symlink(dir.at("gone").c_str(), dir.at(p).c_str()) == 0;
         },
         false},
        {"Slot 1.ini.99999999.6.tmp", [&](const std::string& p) { return make_socket(dir.at(p)); },
         false},
        {"Slot 1.ini.tmp", regular, false},
        {"Slot 1.ini.99999999.tmp", regular, false},
        {"Slot 1.ini.x.1.tmp", regular, false},
        {"Slot 1.ini.99999999.7.tmp.tmp", regular, false},
        {"Slot 2.ini.99999999.8.tmp", regular, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.make(c.name)) << c.name;
    }
    std::map<std::string, fs::file_type> kinds;
    for (const Case& c : cases) {
        kinds[c.name] = kind(dir.at(c.name));
    }
    EXPECT_EQ(capture_stdout([&] { EXPECT_TRUE(write_file_safely(path, "new")); }), "");
    EXPECT_EQ(read_file_bytes(path), "new");
    for (const Case& c : cases) {
        EXPECT_EQ(kind(dir.at(c.name)), c.cleared ? fs::file_type::not_found : kinds[c.name])
            << c.name;
    }
    EXPECT_EQ(read_file_bytes(other), "other");
    EXPECT_EQ(read_file_bytes(dir.at("Slot 1.ini.99999999.1.tmp")), "left");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.at("gone"))));
    close(held_fd);
}

// The temporary file of a save that reached its rename, for the saves of
// another process (a game started twice) to meet.
int rename_reached = -1;  // written once the save is there
int rename_allowed = -1;  // read before it goes on

void wait_before_rename() {
    const char reached = 'r';
    char allowed = 0;
    if (write(rename_reached, &reached, 1) != 1 || read(rename_allowed, &allowed, 1) != 1)
        _exit(98);
}

// Two games save one slot. One has written its temporary file and is about
// to rename it when the other saves the slot whole; the first then renames.
// Each reports its own success, never the other's; the slot holds one whole
// save at every step, the last one renamed, and no temporary file is left.
TEST(SafeFile, TwoProcessesSavingOneFileEachReportTheirOwnResult) {
    TempDir dir;
    const std::string path = dir.write("Slot 1.ini", "old");
    const std::string first = "[Position]\nX=1\n\n" + std::string(50000, 'a') + "\n";
    const std::string second = "[Position]\nX=2\n\n" + std::string(70000, 'b') + "\n";
    int reached[2];
    int allowed[2];
    ASSERT_EQ(pipe(reached), 0);
    ASSERT_EQ(pipe(allowed), 0);
    const StartedChild game = start_child([&] {
        rename_reached = reached[1];
        rename_allowed = allowed[0];
        safe_file_testing::set_before_rename_hook(wait_before_rename);
        _exit(write_file_safely(path, first) ? 0 : 1);
    });
    ASSERT_GE(game.pid, 0);
    char byte = 0;
    ASSERT_EQ(read(reached[0], &byte, 1), 1);
    EXPECT_EQ(read_file_bytes(path), "old");
    EXPECT_EQ(temporary_files_of(path).size(), 1u);

    EXPECT_EQ(capture_stdout([&] { EXPECT_TRUE(write_file_safely(path, second)); }), "");
    EXPECT_EQ(read_file_bytes(path), second);
    EXPECT_EQ(temporary_files_of(path).size(), 1u);  // the other game's, untouched

    ASSERT_EQ(write(allowed[1], "g", 1), 1);
    const ChildResult result = finish_child(game);
    EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0) << result.status;
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(read_file_bytes(path), first);
    EXPECT_THAT(temporary_files_of(path), IsEmpty());
    for (const int fd : {reached[0], reached[1], allowed[0], allowed[1]})
        close(fd);
}

// Two games saving one slot over and over, side by side: every save of each
// succeeds, and the slot ends as one whole save of the two.
TEST(SafeFile, TwoProcessesSavingOneFileAtOnceAllSucceed) {
    TempDir dir;
    const std::string path = dir.at("Slot 1.ini");
    const auto text = [](char fill) { return "[Position]\n" + std::string(30000, fill) + "\n"; };
    const auto saves = [&](char fill) {
        return start_child([&, fill] {
            for (int n = 0; n < 200; ++n) {
                if (!write_file_safely(path, text(fill)))
                    _exit(1);
            }
        });
    };
    const StartedChild games[] = {saves('a'), saves('b')};
    for (const StartedChild& game : games) {
        const ChildResult result = finish_child(game);
        EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0) << result.status;
        EXPECT_EQ(result.output, "");
    }
    EXPECT_THAT(read_file_bytes(path), AnyOf(text('a'), text('b')));
    EXPECT_THAT(temporary_files_of(path), IsEmpty());
}

}  // namespace

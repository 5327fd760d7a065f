// Keeping a damaged save slot: it is renamed beside itself, which needs no
// room on a full disk, and a slot that could not be kept is never written
// over by a later save while it is there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "core/background_file_writer.h"
#include "gameplay/save_game.h"
#include "objects/type_ids.h"
#include "runtime/ini.h"
#include "support/child_process.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A slot the loader refuses, larger than the room a copy would be given.
const std::string kDamaged =
    "[Player]\nLantern=Equipped\nthis line is broken\n" + std::string(8192, 'x') + "\n";

TEST(DamagedSlot, IsKeptByRenameWhereACopyWouldFindNoRoom) {
    TempDir dir;
    const std::string path = dir.write("Slot 1.ini", kDamaged);
    const std::string kept = path + ".bad";
    dir.write("Slot 1.ini.bad", "an older damaged slot");
    struct stat slot;
    ASSERT_EQ(stat(path.c_str(), &slot), 0);
    const ChildResult child = run_in_child([&] {
        // No file may grow past one byte, as on a disk that is full.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1, 1};
        setrlimit(RLIMIT_FSIZE, &limit);
        INI save("Savegame Ini", 0, 0, type::SavegameIni);
        _exit(load_save_slot(save, path) ? 1 : 0);
    });
    EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << child.status;
    EXPECT_THAT(child.output,
                HasSubstr("Save slot " + path + " is damaged; kept as " + kept + "\n"));
    EXPECT_EQ(read_file_bytes(kept), kDamaged);
    struct stat moved;
    ASSERT_EQ(stat(kept.c_str(), &moved), 0);
    EXPECT_EQ(moved.st_ino, slot.st_ino);  // the same file, not a copy
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
}

// A slot that could not be kept stays as it is: a save to it fails with its
// line, whether handed to the background writer or written at once, until the
// slot is taken away (as the menu's erase does).
TEST(DamagedSlot, OneThatCouldNotBeKeptIsNeverWrittenOver) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&, const std::string&)> make;
    } cases[] = {
        {"a folder where it would be kept",
         [](const TempDir& dir, const std::string& path) {
             dir.write("Slot 1.ini", kDamaged);
             fs::create_directories(path + ".bad/in the way");
         }},
        // Neither read nor moved: a FIFO would hold a reader for good.
        {"a FIFO",
         [](const TempDir&, const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.at("Slot 1.ini");
        c.make(dir, path);
        const fs::file_type kind = fs::symlink_status(path).type();
        INI loaded("Savegame Ini", 0, 0, type::SavegameIni);
        EXPECT_THAT(capture_stdout([&] { EXPECT_FALSE(load_save_slot(loaded, path)); }),
                    HasSubstr("Save slot " + path + " is damaged and could not be kept\n"))
            << c.what;

        INI save("Savegame Ini", 0, 0, type::SavegameIni);
        save.set_group_string("Player", "Salt", "Equipped");
        const std::string refused =
            "Could not save " + path + " (The damaged slot there could not be kept)\n";
        SaveSlotWriter writer;
        EXPECT_EQ(capture_stdout([&] {
                      writer.write(save, path);
                      background_file_writer().flush();
                  }),
                  refused)
            << c.what;
        EXPECT_EQ(capture_stdout([&] { EXPECT_FALSE(write_save_game(save, path)); }), refused)
            << c.what;
        EXPECT_EQ(fs::symlink_status(path).type(), kind) << c.what;
        if (kind == fs::file_type::regular) {
            EXPECT_EQ(read_file_bytes(path), kDamaged) << c.what;
        }

        fs::remove(path);
        EXPECT_TRUE(write_save_game(save, path)) << c.what;
        EXPECT_EQ(read_file_bytes(path), save.to_string()) << c.what;
    }
}

}  // namespace

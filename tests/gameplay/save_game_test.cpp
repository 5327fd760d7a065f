// Telling a damaged save slot from a whole one, and keeping a damaged one: it
// is renamed beside itself, which needs no room on a full disk, and a slot
// that could not be kept is never written over by a later save while it is
// there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "core/background_file_writer.h"
#include "gameplay/save_game.h"
#include "objects/type_ids.h"
#include "runtime/ini.h"
#include "support/child_process.h"
#include "support/failing_reads.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// A slot the loader refuses, larger than the room a copy would be given.
const std::string kDamaged =
    "[Player]\nLantern=Equipped\nthis line is broken\n" + std::string(8192, 'x') + "\n";

// A slot as a save point writes it: the demo world's default save with the
// restart position set, numbers of every form the writer gives included.
std::string game_slot() {
    TempDir dir;
    INI save("Savegame Ini", 0, 0, type::SavegameIni);
    capture_stdout([&] {
        save.load_file(
            std::string(SALT_SOURCE_DIR) + "/data/Worlds/Demo World/Settings/Default Savegame.ini",
            true, false, IniPathOrigin::WorldData);
    });
    save.set_group_number("Position", "X Map", 1e6);
    save.set_group_number("Position", "Y Map", -2);
    save.set_group_number("Position", "X", 9.5);
    save.set_group_number("Position", "Y", 7);
    save.set_group_number("Position", "Direction", 16);
    EXPECT_TRUE(write_save_game(save, dir.at("Slot 1.ini")));
    return read_file_bytes(dir.at("Slot 1.ini"));
}

std::string random_bytes(std::size_t size) {
    std::mt19937 random(size);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Only a slot that holds what every save writes loads: its restart position
// whole with its numbers, a last line that ends, no NUL or 0x1A byte, all of
// it read. Anything else is kept as damaged, never loaded as a game.
TEST(DamagedSlot, ASlotLoadsOnlyWhenItHoldsAWholeSave) {
    const std::string slot = game_slot();
    ASSERT_NE(slot.find("X Map=1e+006\n"), std::string::npos) << slot;
    const std::size_t position = slot.find("[Position]\n");
    const std::size_t coffin = slot.find("[Coffin]");
    ASSERT_LT(coffin, position);
    const std::string worlds = std::string(SALT_SOURCE_DIR) + "/data/Worlds/";
    struct Case {
        const char* what;
        std::string bytes;
        bool whole;
        std::optional<std::size_t> read_fails_after = std::nullopt;
    } cases[] = {
        {"the game's own slot", slot, true},
        {"the game's slot with CR LF line ends", replaced(slot, "\n", "\r\n"), true},
        {"the demo world's default save",
         read_file_bytes(worlds + "Demo World/Settings/Default Savegame.ini"), true},
        {"the tutorial's default save",
         read_file_bytes(worlds + "Tutorial/Settings/Default Savegame.ini"), true},
        {"empty", "", false},
        {"4 KiB of NUL bytes", std::string(4096, '\0'), false},
        {"NUL bytes over the head of the slot", std::string(coffin, '\0') + slot.substr(coffin),
         false},
        {"a 0x1A byte between groups", replaced(slot, "[Coffin]", "\x1A[Coffin]"), false},
        {"random bytes (64)", random_bytes(64), false},
        {"random bytes (736)", random_bytes(736), false},
        {"random bytes (1 MiB)", random_bytes(1 << 20), false},
        {"cut after a line of its position group",
         slot.substr(0, slot.find('\n', position + 11) + 1), false},
        {"cut inside a number of its position group", slot.substr(0, slot.find("X Map=1e+") + 9),
         false},
        {"cut at the end of its position group's last number",
         slot.substr(0, slot.find("Y Map=-2\n") + 8), false},
        {"a position that is no number", replaced(slot, "X=9.5\n", "X=nine\n"), false},
        {"a read that fails midway", slot, false, slot.size() / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.write("Slot 1.ini", c.bytes);
        INI save("Savegame Ini", 0, 0, type::SavegameIni);
        std::optional<ReadsFailingAfter> failing;
        if (c.read_fails_after) {
            failing.emplace(*c.read_fails_after);
        }
        const std::string printed =
            capture_stdout([&] { EXPECT_EQ(load_save_slot(save, path), c.whole); });
        failing.reset();
        if (c.whole) {
            EXPECT_THAT(printed, Not(HasSubstr("damaged")));
            EXPECT_TRUE(read_file_bytes(path) == c.bytes);  // unchanged, not printed
            EXPECT_FALSE(fs::exists(path + ".bad"));
        } else {
            EXPECT_THAT(printed,
                        HasSubstr("Save slot " + path + " is damaged; kept as " + path + ".bad\n"));
            EXPECT_TRUE(read_file_bytes(path + ".bad") == c.bytes);
            EXPECT_FALSE(fs::exists(path));
        }
    }
}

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

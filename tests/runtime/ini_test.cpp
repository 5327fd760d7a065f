// INI data objects: loading and merging, reads and writes, saving (byte-exact,
// and safe against failures and kills), and the shared store across frames.
#include "runtime/ini.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "core/safe_file.h"
#include "runtime/frame.h"
#include "support/child_process.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace {

constexpr int kTypeId = 99;

// Two files loaded in a row merge under a first-value-wins rule. In a.ini, k=a1 comes before k=a2,
// so a1 is kept. When b.ini is merged in, its k=b is dropped because k already exists. Keys found
// only in b, and b's group H, are added. Each load prints one "Loading <path> (<name>)" line. The
// object's name is the one given to the constructor.
TEST(IniLoad, FirstValueWinsWithinAFileAndAcrossMergedLoads) {
    TempDir dir;
    const std::string a = dir.write("a.ini", "[G]\nk=a1\nk=a2\nonly_a=1\n");
    const std::string b = dir.write("b.ini", "[G]\nk=b\nonly_b=2\n[H]\nx=3\n");
    INI ini("Level Ini", 0, 0, kTypeId);
    // The current group is chosen before any data exists, and the check below shows that later
    // loads leave it unchanged.
    ini.set_group("H");

    begin_stdout_capture();
    ini.load_file(a, false, false, IniPathOrigin::WorldData);
    // With the second and third arguments true, b merges into what a left. The object is then
    // read-only and records b as its path, as the checks below show.
    ini.load_file(b, true, true, IniPathOrigin::WorldData);
    EXPECT_EQ(end_stdout_capture(),
              "Loading " + a + " (Level Ini)\nLoading " + b + " (Level Ini)\n");
    EXPECT_EQ(ini.data, (IniData{{"G", {{"k", "a1"}, {"only_a", "1"}, {"only_b", "2"}}},
                                 {"H", {{"x", "3"}}}}));
    EXPECT_TRUE(ini.read_only);
    EXPECT_EQ(ini.file_path, b);
    EXPECT_EQ(ini.current_group, "H");
    EXPECT_EQ(ini.get_string("x", "-"), "3");

    // Setting replaces; only reading from text keeps the first value.
    ini.set_group_string("G", "k", "set");
    EXPECT_EQ(ini.get_group_string("G", "k", ""), "set");

    // Without merge the data is replaced.
    begin_stdout_capture();
    // Both flags are false here, so the merged data is thrown away and read_only is cleared again.
    ini.load_file(b, false, false, IniPathOrigin::WorldData);
    end_stdout_capture();
    EXPECT_EQ(ini.data, (IniData{{"G", {{"k", "b"}, {"only_b", "2"}}}, {"H", {{"x", "3"}}}}));
    EXPECT_FALSE(ini.read_only);
}

// A malformed file is still read as far as possible, and one failure line with a numeric code
// follows the Loading line.
TEST(IniLoad, FailuresAreReportedAndNothingReadIsLost) {
    TempDir dir;
    const std::string bad = dir.write("bad.ini", "[G]\nk=1\nbad line\n[H\nj=2\n");
    const std::string missing = dir.at("missing.ini");
    INI ini("Items.ini", 0, 0, kTypeId);

    begin_stdout_capture();
    ini.load_file(bad, false, false, IniPathOrigin::WorldData);
    EXPECT_EQ(end_stdout_capture(),
              "Loading " + bad + " (Items.ini)\nINI load failed (" + bad + ") with code 3\n");
    // The broken "[H" line opens no group, so j=2 after it still lands in G. The stray "bad line"
    // adds nothing.
    EXPECT_EQ(ini.data, (IniData{{"G", {{"k", "1"}, {"j", "2"}}}}));

    // A missing file or a folder merged in keeps what is stored.
    for (const std::string& path : {missing, dir.path()}) {
        begin_stdout_capture();
        // A missing file and a directory both fail with code -1 and keep the one stored group.
        // Even so, read_only and file_path take the new values.
        ini.load_file(path, true, true, IniPathOrigin::WorldData);
        EXPECT_EQ(end_stdout_capture(), "Loading " + path + " (Items.ini)\nINI load failed (" +
                                            path + ") with code -1\n");
        EXPECT_EQ(ini.data.size(), 1u);
        EXPECT_TRUE(ini.read_only);
        EXPECT_EQ(ini.file_path, path);
    }
    // Without merge the data is empty afterwards.
    begin_stdout_capture();
    // A failed load without merge still clears the old data first, so nothing is left.
    ini.load_file(missing, false, false, IniPathOrigin::WorldData);
    end_stdout_capture();
    EXPECT_TRUE(ini.data.empty());

    // Paths written with "\" reach the same file.
    dir.write("sub.ini", "k=v\n");
    begin_stdout_capture();
    // A backslash in the path is turned into "/". file_path records the converted form, and an
    // item above any group header goes to the group named "".
    ini.load_file(dir.path() + "\\sub.ini", false, false, IniPathOrigin::WorldData);
    end_stdout_capture();
    EXPECT_EQ(ini.file_path, dir.path() + "/sub.ini");
    EXPECT_EQ(ini.get_group_string("", "k", "-"), "v");
}

// load_string prints nothing on success. On failure it prints a line without a path, and it never
// changes file_path or read_only.
TEST(IniLoad, LoadStringReportsOnlyFailuresAndKeepsPathAndFlags) {
    INI ini("Savegame", 0, 0, kTypeId);
    ini.read_only = true;
    ini.file_path = "Slot 1.ini";
    ini.load_string("[A]\nk=1\n", false);
    begin_stdout_capture();
    // This merge keeps k=1 (the first value wins) and adds j. The trailing line without "=" fails
    // the load after both items were read.
    ini.load_string("[A]\nk=2\nj=2\nbroken", true);
    EXPECT_EQ(end_stdout_capture(), "INI load failed with code 4\n");
    EXPECT_EQ(ini.data, (IniData{{"A", {{"k", "1"}, {"j", "2"}}}}));
    EXPECT_TRUE(ini.read_only);
    EXPECT_EQ(ini.file_path, "Slot 1.ini");
    begin_stdout_capture();
    // Without merge the text replaces everything. An item before any header is filed under the
    // group "".
    ini.load_string("x=y", false);
    EXPECT_EQ(end_stdout_capture(), "");
    EXPECT_EQ(ini.data, (IniData{{"", {{"x", "y"}}}}));
}

// A load from a user-folder path creates the file's missing parent folders even though the file
// itself is absent. A world-data path creates nothing.
TEST(IniLoad, OnlyUserFolderPathsCreateTheirFolders) {
    TempDir dir;
    INI ini("Settings.ini", 0, 0, kTypeId);
    begin_stdout_capture();
    ini.load_file(dir.at("Settings/Sub/Settings.ini"), false, false, IniPathOrigin::UserFolder);
    ini.load_file(dir.at("World/Levels/Level 1.ini"), false, false, IniPathOrigin::WorldData);
    const std::string out = end_stdout_capture();
    EXPECT_NE(
        out.find("INI load failed (" + dir.at("Settings/Sub/Settings.ini") + ") with code -1\n"),
        std::string::npos);
    EXPECT_NE(
        out.find("INI load failed (" + dir.at("World/Levels/Level 1.ini") + ") with code -1\n"),
        std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(dir.at("Settings/Sub")));
    EXPECT_FALSE(std::filesystem::exists(dir.at("World")));
}

// Reads on absent groups, items or positions return the given default or an empty value and create
// nothing.
TEST(IniRead, MissingGroupsItemsAndPositionsGiveDefaults) {
    INI ini("Powers.ini", 0, 0, kTypeId);
    ini.load_string("[G]\nb=12abc\na=\nc=0.5\n[F]\n", false);

    // An empty value is a real value for string reads, but a number read of it falls back to the
    // default, 7.
    EXPECT_EQ(ini.get_group_string("G", "a", "def"), "");
    EXPECT_EQ(ini.get_group_number("G", "a", 7), 7);
    // A number read takes the leading number of the text, so "12abc" gives 12.
    EXPECT_EQ(ini.get_group_number("G", "b", 7), 12);
    EXPECT_EQ(ini.get_group_string("G", "zz", "def"), "def");
    EXPECT_EQ(ini.get_group_string("Nope", "a", "def"), "def");
    EXPECT_EQ(ini.get_group_number("Nope", "a", 3), 3);
    EXPECT_FALSE(ini.has_group("Nope"));
    EXPECT_FALSE(ini.has_group("F"));  // a group line without items leaves nothing

    // Positions follow key order, not file order, so a comes first although b was written first.
    EXPECT_EQ(ini.get_group_item_name_at("G", 0), "a");
    EXPECT_EQ(ini.get_group_item_value_at("G", 1), "12abc");
    EXPECT_EQ(ini.get_group_number_at("G", 2), 0.5);
    // A positional number read of an empty value gives 0, as there is no default to fall back on.
    EXPECT_EQ(ini.get_group_number_at("G", 0), 0);
    // Index -1 and index 3 (one past the three items) both yield empty text and 0. For group
    // names, n - 2 gives -3 and 1, and both lie outside the single group.
    for (int n : {-1, 3}) {
        EXPECT_EQ(ini.get_group_item_name_at("G", n), "");
        EXPECT_EQ(ini.get_group_item_value_at("G", n), "");
        EXPECT_EQ(ini.get_group_number_at("G", n), 0);
        EXPECT_EQ(ini.get_group_name_at(n - 2), "");
    }
    EXPECT_EQ(ini.get_group_item_name_at("Nope", 0), "");
    EXPECT_FALSE(ini.has_group("Nope"));

    ini.set_group("G");
    EXPECT_TRUE(ini.has_item("c"));
    EXPECT_FALSE(ini.has_item("d"));
    EXPECT_EQ(ini.get_item_name_at(2), "c");
    EXPECT_EQ(ini.get_item_value_at(2), "0.5");
    EXPECT_EQ(ini.get_number("c", 1), 0.5);
    EXPECT_EQ(ini.get_item_count(), 3);
    // F has no items, so only G counts.
    EXPECT_EQ(ini.get_group_count(), 1);
}

// Asking for an item count, for the current group or a named one, creates that group empty, and so
// does deleting an item. Groups come out in name order.
TEST(IniRead, ItemCountsAndDeletesCreateTheirGroup) {
    INI ini("World.ini", 0, 0, kTypeId);
    ini.set_group("Counted");
    EXPECT_EQ(ini.get_item_count(), 0);
    EXPECT_EQ(ini.get_group_item_count("Other"), 0);
    ini.delete_group_item("Deleted", "x");
    EXPECT_EQ(ini.get_group_count(), 3);
    EXPECT_TRUE(ini.has_group("Counted"));
    EXPECT_EQ(ini.get_group_name_at(0), "Counted");
    EXPECT_EQ(ini.get_group_name_at(2), "Other");
    // Each group, even an empty one, is written as its header line followed by a blank line.
    EXPECT_EQ(ini.to_string(), "[Counted]\n\n[Deleted]\n\n[Other]\n\n");

    // A group emptied by deleting stays.
    ini.set_string("k", "v");
    ini.delete_item("k");
    // Deleting an item that is already gone leaves the emptied group and its zero count as they
    // were.
    ini.delete_item("k");
    EXPECT_TRUE(ini.has_group("Counted"));
    EXPECT_EQ(ini.get_item_count(), 0);
}

// Numbers become text with at most six significant digits. Large values use exponent form, which
// the last case expects with a three-digit exponent.
TEST(IniWrite, NumbersAreStoredAsNumberText) {
    INI ini("Savegame", 0, 0, kTypeId);
    ini.set_group("S");
    const std::vector<std::pair<double, std::string>> cases = {
        {0.1, "0.1"}, {2, "2"}, {-3.5, "-3.5"}, {1.0 / 3, "0.333333"}, {1234567, "1.23457e+006"}};
    for (const auto& [value, text] : cases) {
        ini.set_number("n", value);
        EXPECT_EQ(ini.get_string("n", ""), text);
    }
    ini.set_group_number("T", "m", 2);
    EXPECT_EQ(ini.get_group_number("T", "m", 0), 2);
}

// An empty path writes nothing and keeps file_path. A read-only object writes only when the second
// argument is true.
TEST(IniSave, EmptyPathAndReadOnlyObjectsWriteNothing) {
    TempDir dir;
    INI ini("Settings.ini", 0, 0, kTypeId);
    ini.set_group_string("General", "Quality", "1");
    ini.file_path = "kept";
    // This passes true for the second argument, yet the empty path still blocks the write.
    ini.save_file("", true);
    EXPECT_EQ(ini.file_path, "kept");

    ini.read_only = true;
    ini.save_file(dir.at("ro.ini"), false);
    EXPECT_FALSE(std::filesystem::exists(dir.at("ro.ini")));
    EXPECT_EQ(ini.file_path, "kept");
    ini.save_file(dir.at("ro.ini"), true);
    // Bytes follow the to_string layout: the header, one line per item, then a blank line.
    EXPECT_EQ(read_file_bytes(dir.at("ro.ini")), "[General]\nQuality=1\n\n");
}

// Saving must reproduce to_string exactly, and reloading must give the same data back. The input
// covers bytes above 0x7F, "=" inside a value, and "#" and ";" that are not comment markers.
TEST(IniSave, SaveAndReloadAreByteExact) {
    TempDir dir;
    INI ini("Savegame", 0, 0, kTypeId);
    ini.load_string("top=level\n[Map \xE9]\nRow 0=#..\xA0\xB0==\n[Player]\nX=12\nName=a # b;c\n",
                    false);
    ini.set_group_number("Player", "Y", 0.25);
    ini.set_group_string("Player", "Empty", "");
    // The count query leaves an empty "No Items" group. It is saved as a header but cannot come
    // back from text.
    ini.get_group_item_count("No Items");

    begin_stdout_capture();
    // Backslashes become "/" here too, and the missing Saves/World folders are made without any
    // output.
    ini.save_file(dir.at("Saves\\World\\Slot 1.ini"), true);
    EXPECT_EQ(end_stdout_capture(), "");
    const std::string path = dir.at("Saves/World/Slot 1.ini");
    EXPECT_EQ(ini.file_path, path);
    const std::string saved = read_file_bytes(path);
    EXPECT_EQ(saved, ini.to_string());
    EXPECT_EQ(saved.find('\r'), std::string::npos);
    // The save must leave no temporary file beside its target.
    EXPECT_TRUE(temporary_files_of(path).empty());

    INI reloaded("Savegame", 0, 0, kTypeId);
    begin_stdout_capture();
    reloaded.load_file(path, false, false, IniPathOrigin::UserFolder);
    EXPECT_EQ(end_stdout_capture(), "Loading " + path + " (Savegame)\n");
    IniData expected = ini.data;
    expected.erase("No Items");  // a group without items does not survive text
    EXPECT_EQ(reloaded.data, expected);
    // Recreating the empty group makes the second save identical byte for byte to the first.
    reloaded.get_group_item_count("No Items");
    reloaded.save_file(dir.at("again.ini"), true);
    EXPECT_EQ(read_file_bytes(dir.at("again.ini")), saved);

    // Data without groups leaves an empty file.
    INI empty("Savegame", 0, 0, kTypeId);
    // An object with no groups overwrites the existing file with zero bytes.
    empty.save_file(path, true);
    EXPECT_EQ(read_file_bytes(path), "");
}

// A save that cannot finish keeps the old file whole and says so in one line.
class IniSaveFailure : public testing::Test {
protected:
    // The 20000-byte padding makes the new text far larger than the 4096-byte file-size limit in
    // FullDiskKeepsTheOldFile, so that write fails part-way.
    void SetUp() override {
        // The folder must be reachable by an unprivileged child.
        std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
        old_text = "[General]\nQuality=0\n\n";
        path = dir.write("Settings.ini", old_text);
        std::filesystem::permissions(path, std::filesystem::perms::all);
        ini.set_group_string("General", "Quality", "1");
        ini.set_group_string("General", "Padding", std::string(20000, 'p'));
    }
    // The child must exit normally with status 0 and print exactly one line starting with "Could
    // not save <path> (". Old bytes must be intact, and no temporary file may remain.
    void expect_old_file_kept(const ChildResult& child) {
        EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << child.status;
        EXPECT_EQ(read_file_bytes(path), old_text);
        EXPECT_TRUE(temporary_files_of(path).empty());
        EXPECT_EQ(child.output.rfind("Could not save " + path + " (", 0), 0u) << child.output;
        EXPECT_EQ(std::count(child.output.begin(), child.output.end(), '\n'), 1);
    }

    TempDir dir;
    std::string old_text;
    std::string path;
    INI ini{"Settings.ini", 0, 0, kTypeId};
};

// The folder loses write permission, so a file cannot be created in it. The child drops root first
// because root ignores these permission bits.
TEST_F(IniSaveFailure, ReadOnlyFolderKeepsTheOldFile) {
    std::filesystem::permissions(
        dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                        std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    expect_old_file_kept(run_in_child([&] {
        drop_root_in_child();
        ini.save_file(path, true);
    }));
}

// A settings folder that cannot be made: the line names the folder's own
// error, not the missing file the write would then meet.
TEST(IniSaveFolderFailure, TheLineNamesWhyTheFolderCouldNotBeMade) {
    namespace fs = std::filesystem;
    // Read and search rights without write, so nothing can be created inside the folder.
    const auto read_only = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                           fs::perms::others_exec;
    // Each case blocks a different folder on the path to the file and names the error text
    // expected in the failure line.
    struct Case {
        const char* file;                           // saved, in a fresh folder
        std::function<void(const TempDir&)> block;  // stands in a folder's way
        const char* reason;
    } cases[] = {
        {"Settings/Settings.ini", [](const TempDir& d) { d.write("Settings", "x"); },
         "Not a directory"},
        {"Home/Settings/Settings.ini", [](const TempDir& d) { d.write("Home", "x"); },
         "Not a directory"},
        {"Settings/Settings.ini",
         [](const TempDir& d) { fs::create_symlink(d.at("gone"), d.at("Settings")); },
         "Not a directory"},
        {"Home/Settings/Settings.ini",
         [&](const TempDir& d) {
             fs::create_directory(d.at("Home"));
             fs::permissions(d.at("Home"), read_only);
         },
         "Permission denied"},
    };
    // Each case gets a fresh directory, so one case's blocking entry cannot affect the next.
    for (const Case& c : cases) {
        TempDir dir;
        fs::permissions(dir.path(), fs::perms::all);  // reachable by an unprivileged child
        c.block(dir);
        const std::string path = dir.at(c.file);
        INI ini{"Settings.ini", 0, 0, kTypeId};
        ini.set_group_string("General", "Quality", "1");
        const ChildResult child = run_in_child([&] {
            drop_root_in_child();
            ini.save_file(path, true);
        });
        EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << path;
        // The line names the folder's error, such as "Not a directory" from a file or dangling
        // link in the folder's place. A missing-file error from the later write must not appear.
        EXPECT_EQ(child.output, "Could not save " + path + " (" + c.reason + ")\n");
        EXPECT_FALSE(fs::exists(path)) << path;
    }
}

// This checks that a write which stops part-way is reported, and that the old file stays whole.
TEST_F(IniSaveFailure, FullDiskKeepsTheOldFile) {
    // A file-size limit makes writes fail part-way, as a full disk does.
    expect_old_file_kept(run_in_child([&] {
        // Ignoring SIGXFSZ turns a write past the limit into a failing write call instead of
        // killing the child.
        signal(SIGXFSZ, SIG_IGN);
        // The 4096-byte limit lies well under the padded text, so the write cannot finish.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        ini.save_file(path, true);
    }));
}

TEST_F(IniSaveFailure, KillBetweenWriteAndRenameKeepsTheOldFile) {
    ChildResult child = run_in_child([&] {
        // The hook kills the child after the data is written but before the rename, so the old
        // file must still be in place.
        safe_file_testing::set_before_rename_hook([] { raise(SIGKILL); });
        ini.save_file(path, true);
    });
    EXPECT_TRUE(WIFSIGNALED(child.status));
    EXPECT_EQ(read_file_bytes(path), old_text);
    // The next save goes through over the left-over temporary file.
    ini.save_file(path, true);
    EXPECT_EQ(read_file_bytes(path), ini.to_string());
    EXPECT_TRUE(temporary_files_of(path).empty());
}

TEST_F(IniSaveFailure, KillAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
    // A child saves the old and the new data in turn, reporting each finished
    // save; it is killed at a different point of its cycle in every round.
    const std::string new_text = ini.to_string();
    int seen_new = 0;
    // Each round waits for one or two finished saves (round % 2), then sleeps round * 97 % 700
    // microseconds before the kill. Round 5, for instance, waits for two saves and sleeps 485.
    for (int round = 0; round < 24; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Buffered output is flushed before fork so the child cannot print it a second time.
        std::cout.flush();
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            INI old_data("Settings.ini", 0, 0, kTypeId);
            old_data.load_string(old_text, false);
            // Even i saves the new data, because i % 2 == 0 picks ini, and odd i saves the old.
            // After one reported save the latest file is new; after two it is old.
            for (int i = 0;; ++i) {
                (i % 2 ? old_data : ini).save_file(path, true);
                // Each finished save sends one byte, and the child stops if the pipe can no longer
                // be written.
                if (write(fds[1], "s", 1) != 1)
                    _exit(1);
            }
        }
        close(fds[1]);
        char byte;
        for (int saves = 0; saves < 1 + round % 2; ++saves)
            ASSERT_EQ(read(fds[0], &byte, 1), 1);
        usleep(static_cast<useconds_t>(round * 97 % 700));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(fds[0]);
        const std::string now = read_file_bytes(path);
        // Whatever instant the kill lands, the file must hold one whole version, never a mix or a
        // truncation.
        ASSERT_TRUE(now == old_text || now == new_text)
            << "round " << round << ": " << now.size() << " bytes";
        seen_new += now == new_text;
    }
    // At least one round must catch the new text, or the test would only prove the old file
    // survives.
    EXPECT_GT(seen_new, 0);
}

// The first frame's changes reach the store only when that frame ends. The second frame's object
// starts from them, and its destroy writes its own changes back at the end of the tick.
TEST(SharedIniStore, DataPassesToTheNextFrameThroughTheStore) {
    Frame first("First", 800, 512, Color(255, 255, 255), 0, nullptr);
    first.add_layer(1, 1, true);
    INI* game = new INI("Game.ini", 0, 0, 1);
    game->use_shared_data(shared_ini_key::kGame);
    // Binding to the key starts the object with empty data and creates the key's entry in the
    // store.
    EXPECT_TRUE(game->data.empty());
    EXPECT_TRUE(shared_ini_store().contains(shared_ini_key::kGame));
    first.add_object(game, 0);
    game->set_group_string("General", "Default World", "Worlds/Demo");
    EXPECT_TRUE(shared_ini_store()[shared_ini_key::kGame].empty());  // a copy until destroyed
    first.on_end();
    EXPECT_EQ(shared_ini_store()[shared_ini_key::kGame]["General"]["Default World"], "Worlds/Demo");

    // The next frame's object starts with that data; a destroy action during
    // the visit writes its changes back at the end of the tick.
    Frame second("Second", 800, 512, Color(0, 0, 0), 1, nullptr);
    second.add_layer(1, 1, true);
    INI* again = new INI("Game.ini", 0, 0, 1);
    again->use_shared_data(shared_ini_key::kGame);
    second.add_object(again, 0);
    EXPECT_EQ(again->get_group_string("General", "Default World", ""), "Worlds/Demo");
    again->set_group_string("General", "Menu Music", "Music/Menu.ogg");
    again->destroy();
    // One tick at 1/60 s handles the pending destroy, after which General holds both items.
    second.update(1.0f / 60);
    EXPECT_EQ(shared_ini_store()[shared_ini_key::kGame]["General"].size(), 2u);
    second.on_end();
}

// Each bound object edits its own copy, and destroying it writes that whole copy over the key.
// Deleting b then a leaves only a's data: Quality=0 and no Fullscreen.
TEST(SharedIniStore, TwoObjectsOnOneKeyWorkOnOwnCopiesAndTheLastDestroyedWins) {
    auto* a = new INI("Settings.ini", 0, 0, 3);
    auto* b = new INI("Settings.ini", 0, 0, 3);
    a->use_shared_data(shared_ini_key::kSettings);
    b->use_shared_data(shared_ini_key::kSettings);
    a->set_group_string("General", "Quality", "0");
    b->set_group_string("General", "Quality", "1");
    b->set_group_string("General", "Fullscreen", "1");
    delete b;
    // b's write to the store does not reach a's copy, which was taken when a was bound.
    EXPECT_FALSE(a->has_group_item("General", "Fullscreen"));
    delete a;
    EXPECT_EQ(shared_ini_store()[shared_ini_key::kSettings],
              (IniData{{"General", {{"Quality", "0"}}}}));

    // An unbound object leaves the store alone.
    {
        // This object is never bound, so its destruction at the end of the block must add no entry
        // to the store.
        INI loose("World.ini", 0, 0, 2);
        loose.set_group_string("General", "Title", "x");
    }
    EXPECT_FALSE(shared_ini_store().contains(""));
}

}  // namespace

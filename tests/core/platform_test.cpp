// Platform helpers against a temporary folder.
#include "core/platform.h"
#include "support/output_capture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Each test runs inside its own folder under the system temporary path, made the current directory
// so that relative paths land there. TearDown leaves the folder before removing it.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps separate test processes out of each other's folder.
        root = fs::temp_directory_path() / ("salt-platform-" + std::to_string(getpid()));
        fs::create_directories(root);
        old_cwd = fs::current_path();
        fs::current_path(root);
    }
    void TearDown() override {
        fs::current_path(old_cwd);
        fs::remove_all(root);
    }
    fs::path root, old_cwd;
};

// "c/d/" makes c but not c/d, and backslashes count as separators, so "e\\f\\slot.ini" makes e/f
// without making the file.
TEST_F(PlatformTest, EnsureParentDirectoryCreatesOnlyTheParent) {
    struct Case {
        const char* path;
        const char* made;      // folder expected afterwards ("" for none)
        const char* not_made;  // folder that must not exist ("" to skip)
    } cases[] = {
        {"a/file.ini", "a", ""},
        {"bare.ini", "", ""},
        {"./b/file.ini", "b", ""},
        {"c/d/", "c", "c/d"},
        {"e\\f\\slot.ini", "e/f", "e/f/slot.ini"},
        {"g/h/i/x.ini", "g/h/i", ""},
    };
    for (const Case& c : cases) {
        ensure_parent_directory(c.path);
        if (*c.made) {
            EXPECT_TRUE(fs::is_directory(c.made)) << c.path;
        }
        if (*c.not_made) {
            EXPECT_FALSE(fs::exists(c.not_made)) << c.path;
        }
    }
    // Five entries, namely a, b, c, e and g; "bare.ini" has no parent to make.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 5);
}

// True whenever the folder exists afterwards, including when it already did. False for an existing
// file, a path under a file, and an empty path.
TEST_F(PlatformTest, CreateDirectoriesAnswersForFoldersFilesAndEmptyPaths) {
    std::ofstream("file.txt") << "x";
    EXPECT_TRUE(create_directories("outer/inner"));
    EXPECT_TRUE(create_directories("outer"));
    EXPECT_FALSE(create_directories("file.txt"));
    EXPECT_FALSE(create_directories("file.txt/below"));
    EXPECT_FALSE(create_directories(""));
}

TEST_F(PlatformTest, FileTestsAcceptOnlyReadableRegularFiles) {
    std::ofstream("file.txt") << "x";
    fs::create_directory("folder");
    EXPECT_TRUE(file_exists("file.txt"));
    // A backslash path is accepted and finds the same file.
    EXPECT_TRUE(file_exists(".\\file.txt"));
    EXPECT_FALSE(file_exists("folder"));
    EXPECT_FALSE(file_exists("missing"));
    EXPECT_TRUE(directory_exists("folder"));
    EXPECT_FALSE(directory_exists("file.txt"));
}

TEST_F(PlatformTest, DeleteFileReportsFailureWithThePathAsGiven) {
    std::ofstream("gone.txt") << "x";
    begin_stdout_capture();
    delete_file("gone.txt");
    delete_file("sub\\missing.txt");
    // Only the failed removal prints a line, and it keeps the backslash exactly as given; the
    // successful one prints nothing.
    EXPECT_EQ(end_stdout_capture(), "Could not remove sub\\missing.txt\n");
    EXPECT_FALSE(fs::exists("gone.txt"));
}

TEST(Platform, PathsNamesAndClock) {
    EXPECT_EQ(convert_path("World\\Levels/a.ini"), "World/Levels/a.ini");
    EXPECT_EQ(get_app_path(), "./");
    EXPECT_EQ(get_platform_name(), "Zentrova Linux");
    // In "a\\b/c\\d" either kind of separator counts; the last one is the '\\' at index 5.
    EXPECT_EQ(find_last_separator("a\\b/c\\d"), 5u);
    EXPECT_EQ(find_last_separator("abc"), std::string::npos);
    EXPECT_TRUE(is_rooted_path("/x"));
    EXPECT_TRUE(is_rooted_path("\\x"));
    EXPECT_FALSE(is_rooted_path("x/y"));

    const std::string home = get_appdata_path();
    EXPECT_FALSE(home.empty());
    // The application data path has no trailing '/'. An empty set_appdata_path restores that
    // default.
    EXPECT_NE(home.back(), '/');
    set_appdata_path("/tmp/elsewhere");
    EXPECT_EQ(get_appdata_path(), "/tmp/elsewhere");
    set_appdata_path("");
    EXPECT_EQ(get_appdata_path(), home);

    const double t = get_time();
    // The clock value is whole milliseconds: t times 1000 equals itself rounded to an integer.
    EXPECT_DOUBLE_EQ(t * 1000.0, static_cast<double>(static_cast<long long>(t * 1000.0 + 0.5)));
}

// open_url hands the target to xdg-open as one argument, never through a shell.
TEST_F(PlatformTest, OpenUrlPassesTheTargetAsOneArgumentWithoutAShell) {
    fs::create_directory("bin");
    const fs::path log = root / "args.txt";
    {
        std::ofstream script("bin/xdg-open");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" << log.string()
               << "'; done\n";
    }
    fs::permissions("bin/xdg-open", fs::perms::owner_all);
    const std::string old_path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (root / "bin").c_str(), 1);
    open_url("http://example.invalid/a b;touch pwned");
    setenv("PATH", old_path.c_str(), 1);
    // The program may run after open_url returns, so the test polls up to 200 times 10 ms for the
    // log, then waits 50 ms more for the writes to finish.
    for (int i = 0; i < 200 && !fs::exists(log); ++i) {
        usleep(10000);
    }
    usleep(50000);
    std::ifstream in(log);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One bracketed line means the spaces and the ';' stayed inside a single argument. A missing
    // file named by the text after ';' shows that no shell ran that text.
    EXPECT_EQ(all, "[http://example.invalid/a b;touch pwned]\n");
    EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace

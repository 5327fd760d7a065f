// Whole-file reading: exact bytes, converted separators, and the ways a file
// is refused (missing, a folder, a device, a FIFO, over the limit, a read that
// fails), and the descriptor of a regular file reading as an ordinary blocking
// one.
#include "core/file_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/failing_reads.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace {

TEST(LoadWholeFile, GivesExactlyTheBytesThroughEitherSeparator) {
    TempDir dir;
    const std::string bytes("#version 120\n\0\xff tail", 20);
    dir.write("a.frag", bytes);
    for (const std::string& path : {dir.at("a.frag"), dir.path() + "\\a.frag"}) {
        std::vector<char> out = {'x'};
        const std::string printed = capture_stdout(
            [&] { EXPECT_EQ(load_whole_file(path, bytes.size(), out), FileReadStatus::Ok); });
        EXPECT_EQ(printed, "");
        EXPECT_EQ(std::string(out.begin(), out.end()), bytes);
    }
    std::vector<char> out = {'x'};
    EXPECT_EQ(load_whole_file(dir.write("empty", ""), 0, out), FileReadStatus::Ok);
    EXPECT_TRUE(out.empty());
}

TEST(LoadWholeFile, RefusesWhatCannotBeReadWholeAndLeavesNothing) {
    TempDir dir;
    const std::string big = dir.write("big", std::string(101, 'b'));
    // A FIFO with no writer would hold an ordinary open for good.
    ASSERT_EQ(mkfifo(dir.at("fifo.png").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::size_t limit;
        FileReadStatus status;
    };
    const Case cases[] = {
        {dir.at("missing"), 1000, FileReadStatus::CannotOpen},
        {dir.path(), 1000, FileReadStatus::CannotOpen},   // a folder
        {"/dev/null", 1000, FileReadStatus::CannotOpen},  // not a regular file
        {dir.at("fifo.png"), 1000, FileReadStatus::CannotOpen},
        {big, 100, FileReadStatus::TooLarge},
    };
    for (const Case& c : cases) {
        std::vector<char> out = {'x'};
        EXPECT_EQ(load_whole_file(c.path, c.limit, out), c.status) << c.path;
        EXPECT_TRUE(out.empty()) << c.path;
    }
    std::vector<char> out;
    EXPECT_EQ(load_whole_file(big, 101, out), FileReadStatus::Ok);
    // A read that fails midway gives no half file.
    const ReadsFailingAfter failing(50);
    EXPECT_EQ(load_whole_file(big, 101, out), FileReadStatus::ShortRead);
    EXPECT_TRUE(out.empty());
}

// The open must not wait on a FIFO, but what it hands back is read by loops
// that take a short read for the end: the descriptor blocks again.
TEST(OpenRegularFile, HandsBackABlockingDescriptorOnlyForARegularFile) {
    TempDir dir;
    const int fd = open_regular_file(dir.write("Settings.ini", "[General]\n"));
    ASSERT_GE(fd, 0);
    const int flags = fcntl(fd, F_GETFL);
    EXPECT_EQ(flags & O_NONBLOCK, 0) << flags;
    EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    close(fd);

    ASSERT_EQ(mkfifo(dir.at("fifo.ini").c_str(), 0600), 0);
    for (const std::string& path : {dir.at("fifo.ini"), dir.path(), std::string("/dev/zero")}) {
        EXPECT_EQ(open_regular_file(path), -1) << path;
    }
}

}  // namespace

// The background file writer: the writes of one path land in the order handed
// over, a waiting write gives way to a newer text of its path, a flush leaves
// the last text on disk, a failed write is counted and says so in the safe
// write's one line, and nothing handed over is lost when the writer goes.
#include "core/background_file_writer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace {

// A write function that logs "path: text" and holds the first write until
// released, so that the test knows which texts were waiting meanwhile. The
// text "fail" fails.
class FirstWriteHeld {
public:
    BackgroundFileWriter::WriteFunction function() {
        return [this](const std::string& path, std::string_view contents) {
            std::unique_lock lock(mutex_);
            log_.push_back(path + ": " + std::string(contents));
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
            return contents != "fail";
        };
    }
    void wait_for_first_write() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !log_.empty(); });
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    std::vector<std::string> log() {
        std::lock_guard lock(mutex_);
        return log_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> log_;
    bool released_ = false;
};

TEST(BackgroundFileWriter, WritesOfAPathLandInOrderAndAWaitingOneGivesWayToANewerText) {
    FirstWriteHeld disk;
    BackgroundFileWriter writer(disk.function());
    writer.write("a", "1");
    disk.wait_for_first_write();
    // Behind the held write: a's second text, then b, then a's third text,
    // which takes the place of the second.
    writer.write("a", "2");
    writer.write("b", "1");
    writer.write("a", "3");
    writer.write("c", "fail");
    disk.release();
    writer.flush();
    EXPECT_EQ(disk.log(), (std::vector<std::string>{"a: 1", "a: 3", "b: 1", "c: fail"}));
    EXPECT_EQ(writer.failures(), 1u);
}

TEST(BackgroundFileWriter, AFlushLeavesTheLastTextOfEachPathOnDisk) {
    TempDir dir;
    const std::string slot = dir.at("Slot 1.ini");
    const std::string settings = dir.at("Settings.ini");
    BackgroundFileWriter writer;
    // Each round after a flush starts the thread again.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i) {
            writer.write(slot, "[Position]\nX=" + std::to_string(round * 20 + i) + "\n");
            writer.write(settings, "[General]\nQuality=" + std::to_string(i) + "\n");
        }
        writer.flush();
        EXPECT_EQ(read_file_bytes(slot), "[Position]\nX=" + std::to_string(round * 20 + 19) + "\n");
        EXPECT_EQ(read_file_bytes(settings), "[General]\nQuality=19\n");
    }
    EXPECT_TRUE(temporary_files_of(slot).empty());
    EXPECT_EQ(writer.failures(), 0u);
}

TEST(BackgroundFileWriter, AFailedWriteIsCountedAndPrintsTheSafeWritesLine) {
    TempDir dir;
    const std::string lost = dir.at("missing/Slot 1.ini");
    const std::string kept = dir.at("Slot 2.ini");
    BackgroundFileWriter writer;
    const std::string printed = capture_stdout([&] {
        writer.write(lost, "[Player]\n");
        writer.write(kept, "[Player]\n");
        writer.flush();
    });
    EXPECT_EQ(printed, "Could not save " + lost + " (No such file or directory)\n");
    EXPECT_EQ(writer.failures(), 1u);
    EXPECT_EQ(read_file_bytes(kept), "[Player]\n");
}

TEST(BackgroundFileWriter, NothingHandedOverIsLostWhenTheWriterGoes) {
    TempDir dir;
    const std::string path = dir.at("Slot 1.ini");
    {
        BackgroundFileWriter writer;
        writer.write(path, "first");
        writer.write(path, "last");
    }
    EXPECT_EQ(read_file_bytes(path), "last");
}

// A flush reached from the writer's own thread (a fatal exit there) returns
// instead of waiting for itself.
TEST(BackgroundFileWriter, AFlushOnTheWritersOwnThreadReturns) {
    BackgroundFileWriter* self = nullptr;
    int writes = 0;
    BackgroundFileWriter writer([&](const std::string&, std::string_view) {
        self->flush();
        ++writes;
        return true;
    });
    self = &writer;
    writer.write("a", "1");
    writer.flush();
    EXPECT_EQ(writes, 1);
}

}  // namespace

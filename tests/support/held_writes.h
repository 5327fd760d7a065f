// Holds every safe file write made on another thread (the background file
// writer's) just before its rename, until some flush of a background writer
// begins. A file handed over therefore stays as it was until a reader
// flushes, so a test sees whether the reader did. Writes on the test's own
// thread pass at once. Ending the hold releases the writes and lets them land.
#pragma once

#include <atomic>
#include <thread>

#include "core/background_file_writer.h"
#include "core/safe_file.h"

class WritesHeldUntilFlush {
public:
    WritesHeldUntilFlush() {
        background_file_writer().flush();  // nothing of before is held
        flushed().store(false);
        holder() = std::this_thread::get_id();
        background_file_writer_testing::set_flush_hook([] { flushed().store(true); });
        safe_file_testing::set_before_rename_hook([] {
            while (std::this_thread::get_id() != holder() && !flushed().load()) {
                std::this_thread::yield();
            }
        });
    }
    ~WritesHeldUntilFlush() {
        flushed().store(true);
        background_file_writer().flush();
        background_file_writer_testing::set_flush_hook(nullptr);
        safe_file_testing::set_before_rename_hook(nullptr);
    }
    WritesHeldUntilFlush(const WritesHeldUntilFlush&) = delete;
    WritesHeldUntilFlush& operator=(const WritesHeldUntilFlush&) = delete;

private:
    static std::atomic<bool>& flushed() {
        static std::atomic<bool> flag{false};
        return flag;
    }
    static std::thread::id& holder() {
        static std::thread::id id;
        return id;
    }
};

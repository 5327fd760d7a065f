// Writes files on a background thread so that a caller in the middle of a
// tick never waits for the disk: the contents are handed over whole, and one
// thread replaces the files one after another. A newer text for a path whose
// older text is still waiting takes that text's place, so each file only ever
// goes from one whole handed-over state to a later one. Readers of such a
// file flush first. Depends on core/safe_file.h (the writes) and the
// standard thread library.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "core/safe_file.h"

class BackgroundFileWriter {
public:
    // Replaces one file with the contents whole; true when it now holds them.
    // A failure is reported by the function itself (the safe write prints its
    // one line).
    using WriteFunction = std::function<bool(const std::string& path, std::string_view contents)>;

    explicit BackgroundFileWriter(WriteFunction write = write_file_safely);
    // Flushes: nothing handed over is lost when the writer goes.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // Hands the contents over and returns at once. Writes of one path land in
    // the order handed over; one still waiting is replaced by this one.
    void write(const std::string& path, std::string contents);
    // Waits until everything handed over so far is written (or has failed).
    // The thread waits for work between writes and ends at a flush, so after
    // one none is left: a process may fork then without leaving its child a
    // writer whose thread does not exist. Called on the writer's own thread
    // it returns.
    void flush();
    // Writes that failed since the writer was made.
    std::uint64_t failures() const;

private:
    struct Pending {
        std::string path;
        std::string contents;
    };

    // The thread's body: writes what is handed over, one at a time, until a
    // flush asks it to end and nothing is left.
    void run();

    WriteFunction write_;
    mutable std::mutex mutex_;
    std::condition_variable work_;   // something was handed over, or the thread is to end
    std::condition_variable ended_;  // a flush has joined the thread
    std::deque<Pending> queue_;
    std::thread thread_;         // none until the first write after a flush
    std::thread::id writer_id_;  // the thread's, until a flush has joined it
    bool ending_ = false;        // a flush is waiting for the thread to end
    std::uint64_t failures_ = 0;
};

// The process's one writer of game files: it makes a file's folder when
// missing (as a save into a fresh settings folder needs), then replaces the
// file safely. Made at first use; flushed at the process's normal exit.
BackgroundFileWriter& background_file_writer();

namespace background_file_writer_testing {
// Called on the flushing thread at the start of every flush of any writer;
// null (the default) calls nothing. With a write held before its rename until
// this is called, a test sees whether a reader flushed before it read.
void set_flush_hook(void (*hook)());
}  // namespace background_file_writer_testing

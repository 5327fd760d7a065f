// The background file writer; see background_file_writer.h.
#include "core/background_file_writer.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

void (*flush_hook)() = nullptr;

}  // namespace

BackgroundFileWriter::BackgroundFileWriter(WriteFunction write) : write_(std::move(write)) {}

BackgroundFileWriter::~BackgroundFileWriter() {
    flush();
}

void BackgroundFileWriter::write(const std::string& path, std::string contents) {
    std::unique_lock lock(mutex_);
    auto waiting = std::find_if(queue_.begin(), queue_.end(),
                                [&](const Pending& pending) { return pending.path == path; });
    if (waiting != queue_.end()) {
        waiting->contents = std::move(contents);
    } else {
        queue_.push_back({path, std::move(contents)});
    }
    if (running_) {
        return;
    }
    // The last thread found the queue empty and has ended or is ending.
    if (thread_.joinable()) {
        thread_.join();
    }
    running_ = true;
    try {
        thread_ = std::thread(&BackgroundFileWriter::run, this);
    } catch (const std::system_error&) {
        // No thread to be had: the caller writes, late but whole.
        lock.unlock();
        run();
    }
}

void BackgroundFileWriter::run() {
    std::unique_lock lock(mutex_);
    while (!queue_.empty()) {
        const Pending next = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        const bool written = write_(next.path, next.contents);
        lock.lock();
        if (!written) {
            ++failures_;
        }
    }
    running_ = false;
    idle_.notify_all();
}

void BackgroundFileWriter::flush() {
    if (flush_hook != nullptr) {
        flush_hook();
    }
    std::thread finished;
    {
        std::unique_lock lock(mutex_);
        if (thread_.get_id() == std::this_thread::get_id()) {
            return;  // it would wait for itself
        }
        idle_.wait(lock, [this] { return !running_; });
        finished = std::move(thread_);
    }
    if (finished.joinable()) {
        finished.join();
    }
}

std::uint64_t BackgroundFileWriter::failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

BackgroundFileWriter& background_file_writer() {
    static BackgroundFileWriter writer;
    return writer;
}

namespace background_file_writer_testing {
void set_flush_hook(void (*hook)()) {
    flush_hook = hook;
}
}  // namespace background_file_writer_testing

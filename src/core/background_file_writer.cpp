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
    // A flush on another thread is ending the thread; the next one starts
    // after it, so that two threads never write at once.
    ended_.wait(lock, [this] { return !ending_; });
    auto waiting = std::find_if(queue_.begin(), queue_.end(),
                                [&](const Pending& pending) { return pending.path == path; });
    if (waiting != queue_.end()) {
        waiting->contents = std::move(contents);
    } else {
        queue_.push_back({path, std::move(contents)});
    }
    if (thread_.joinable()) {
        work_.notify_one();
        return;
    }
    try {
        thread_ = std::thread(&BackgroundFileWriter::run, this);
        writer_id_ = thread_.get_id();
    } catch (const std::system_error&) {
        // No thread to be had: the caller writes, late but whole.
        std::deque<Pending> now;
        now.swap(queue_);
        lock.unlock();
        for (const Pending& pending : now) {
            if (!write_(pending.path, pending.contents)) {
                std::lock_guard counting(mutex_);
                ++failures_;
            }
        }
    }
}

void BackgroundFileWriter::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        work_.wait(lock, [this] { return !queue_.empty() || ending_; });
        if (queue_.empty()) {
            return;  // a flush asked the thread to end once everything is written
        }
        const Pending next = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        const bool written = write_(next.path, next.contents);
        lock.lock();
        if (!written) {
            ++failures_;
        }
    }
}

void BackgroundFileWriter::flush() {
    if (flush_hook != nullptr) {
        flush_hook();
    }
    std::unique_lock lock(mutex_);
    if (writer_id_ == std::this_thread::get_id()) {
        return;  // it would wait for itself
    }
    // A flush already under way on another thread ends when everything is
    // written, which includes whatever this flush waits for.
    ended_.wait(lock, [this] { return !ending_; });
    if (!thread_.joinable()) {
        return;
    }
    ending_ = true;
    std::thread ending = std::move(thread_);
    work_.notify_one();
    lock.unlock();
    ending.join();  // the thread writes what is left, then ends
    lock.lock();
    writer_id_ = {};
    ending_ = false;
    ended_.notify_all();
}

std::uint64_t BackgroundFileWriter::failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

BackgroundFileWriter& background_file_writer() {
    static BackgroundFileWriter writer(write_file_creating_folders);
    return writer;
}

namespace background_file_writer_testing {
void set_flush_hook(void (*hook)()) {
    flush_hook = hook;
}
}  // namespace background_file_writer_testing

// A disk that fails midway: while one of these lives, every read of a file the
// game reads (core/file_read.h's read_file_chunk) gives its bytes until the
// given number has been read in all, then fails with EIO. A file shorter than
// that reads whole.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "core/file_read.h"

class ReadsFailingAfter {
public:
    explicit ReadsFailingAfter(std::size_t bytes) {
        left() = bytes;
        file_read_testing::set_read_function(&read_then_fail);
    }
    ~ReadsFailingAfter() { file_read_testing::set_read_function(nullptr); }
    ReadsFailingAfter(const ReadsFailingAfter&) = delete;
    ReadsFailingAfter& operator=(const ReadsFailingAfter&) = delete;

private:
    static std::size_t& left() {
        static std::size_t bytes = 0;
        return bytes;
    }
    static ssize_t read_then_fail(int fd, void* buffer, std::size_t size) {
        if (left() == 0) {
            errno = EIO;
            return -1;
        }
        const ssize_t got = ::read(fd, buffer, std::min(size, left()));
        if (got > 0) {
            left() -= static_cast<std::size_t>(got);
        }
        return got;
    }
};

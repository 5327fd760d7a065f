// Whole-file reading; see file_read.h.
#include "core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/platform.h"

namespace {

ssize_t (*read_function)(int fd, void* buffer, std::size_t size) = nullptr;

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) {
            close(fd);
        }
    }
};

// open_regular_file, also giving the file's status (its size) when it opens.
int open_regular(const std::string& path, struct stat& st) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer. Once the
    // file is known to be regular the flag goes: the callers' read loops take
    // a short read for the end of the file, and a file system may well answer
    // a non-blocking read with EAGAIN.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    const int flags = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fcntl(fd, F_GETFL) : -1;
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int open_regular_file(const std::string& path) {
    struct stat st {};
    return open_regular(path, st);
}

ssize_t read_file_chunk(int fd, void* buffer, std::size_t size) {
    return read_function != nullptr ? read_function(fd, buffer, size) : read(fd, buffer, size);
}

FileReadStatus load_whole_file(const std::string& path, std::size_t max_bytes,
                               std::vector<char>& out) {
    out.clear();
    struct stat st {};
    const Descriptor file{open_regular(convert_path(path), st)};
    if (file.fd < 0) {
        return FileReadStatus::CannotOpen;
    }
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > max_bytes) {
        return FileReadStatus::TooLarge;
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = read_file_chunk(file.fd, out.data() + done, out.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // The file shrank or failed under us: half a file is no file.
            out.clear();
            return FileReadStatus::ShortRead;
        }
        done += static_cast<std::size_t>(got);
    }
    return FileReadStatus::Ok;
}

namespace file_read_testing {
void set_read_function(ssize_t (*read)(int fd, void* buffer, std::size_t size)) {
    read_function = read;
}
}  // namespace file_read_testing

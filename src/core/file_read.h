// Reading a whole file into memory: the one place where shader sources, PNG
// files, the picture table and sound files come off the disk whole. The path
// is converted first ("\" becomes "/"), only regular files are read (a FIFO or
// a device is refused without waiting on it), the size
// is checked against the caller's limit before anything is allocated, and a
// read that ends early counts as a failure. It prints nothing: each caller
// reports a failure with its own line. Depends only on POSIX file calls.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

enum class FileReadStatus {
    Ok,
    CannotOpen,  // missing, unreadable, or not a regular file
    TooLarge,    // larger than the caller's limit
    ShortRead,   // the file gave fewer bytes than its size
};

// Opens the path as it is (not converted) for reading and returns the
// descriptor, or -1 when it cannot be opened or is not a regular file. The
// open never waits: a FIFO without a writer is refused at once. The returned
// descriptor blocks as any other does, so its reads give the whole file.
int open_regular_file(const std::string& path);

// One read(2) of a file the game reads, here and in the INI text reader; the
// callers retry EINTR and take any other failure for a failed read, never for
// the end of the file.
ssize_t read_file_chunk(int fd, void* buffer, std::size_t size);

// Fills out with exactly the file's bytes (no terminator). On any failure out
// is left empty.
FileReadStatus load_whole_file(const std::string& path, std::size_t max_bytes,
                               std::vector<char>& out);

namespace file_read_testing {
// Puts the function in the place of read(2) for read_file_chunk; null (the
// default) restores it. Lets a test fail a read midway.
void set_read_function(ssize_t (*read)(int fd, void* buffer, std::size_t size));
}  // namespace file_read_testing

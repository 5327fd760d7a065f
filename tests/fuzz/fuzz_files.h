// Real files for the fuzz targets: the readers under test take paths, so each
// input is written to a file in a scratch folder of the fuzzing process
// (removed at exit), and the lines the game prints are sent to /dev/null so
// they neither slow the run nor bury libFuzzer's report on standard error.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz_files {

inline void remove_scratch_dir();

inline const std::string& scratch_dir() {
    // Never destroyed: the removal at exit runs after static destructors.
    static const std::string* const dir = [] {
        std::string name = (std::filesystem::temp_directory_path() / "salt_fuzz.XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            std::abort();
        }
        std::atexit(remove_scratch_dir);
        return new std::string(name);
    }();
    return *dir;
}

inline void remove_scratch_dir() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_dir(), ignored);
}

// Replaces the file name in the scratch folder with the bytes; returns its path.
inline std::string write(const std::string& name, const uint8_t* data, std::size_t size) {
    const std::string path = scratch_dir() + "/" + name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::abort();
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    return path;
}

inline void silence_stdout() {
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
}

}  // namespace fuzz_files

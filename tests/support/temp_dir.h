// A fresh folder under /tmp for one test, removed with everything in it when
// the object goes out of scope.
#pragma once

#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The path of name inside the folder.
    std::string at(const std::string& name) const { return path_ + "/" + name; }
    // Writes bytes to name inside the folder and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

// The whole file's bytes, or "<missing>" when it cannot be read.
std::string read_file_bytes(const std::string& path);

// The files beside path whose names are path's own name followed by a "." and
// ending in ".tmp": the temporary files of saves of it that are still there.
std::vector<std::string> temporary_files_of(const std::string& path);

/*
 * Implements TempDir with mkdtemp and std::filesystem, plus helpers that tests use to read files
 * back and to find temporaries left over by saves.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir() {
    std::string name = (std::filesystem::temp_directory_path() / "salt_test.XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place, so afterwards name holds the created
    // folder's path; failure throws.
    if (!mkdtemp(name.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = name;
}

TempDir::~TempDir() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // Tests may leave read-only folders behind, this one included; open each up
    // before removing, and before the walk descends into it. The walk reports
    // errors through the code, never by throwing out of this destructor.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::recursive_directory_iterator it(path_, ignored), end; it != end;
         it.increment(ignored)) {
        if (it->is_directory(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    std::string path = at(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string read_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A readable empty file gives "", which is told apart from a missing one.
    if (!in)
        return "<missing>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> temporary_files_of(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    // For "/x/save.dat" the prefix is "save.dat.", which matches "save.dat.1234.tmp"; bare names
    // are returned, not paths.
    const std::string prefix = target.filename().string() + ".";
    std::vector<std::string> found;
    std::error_code ignored;
    // If the folder cannot be opened, the error goes into the code and the loop sees no entries.
    for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".tmp")) {
            found.push_back(name);
        }
    }
    return found;
}

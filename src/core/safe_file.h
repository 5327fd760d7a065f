// Safe replacement of a file the game writes (settings, save slots, any INI
// save): at every moment the target holds either its old contents or the new
// contents whole, even when the process dies or the disk fills up mid-save.
// Depends on POSIX file calls and the folder creation of core/platform.h.
#pragma once

#include <string>
#include <string_view>

// Writes the contents to a temporary file of this save's own in the same
// folder (path + "." + process id + "." + count + ".tmp"), checks every write
// and the close, flushes the file to disk, then renames it over path, holding
// a lock on it from its creation to the rename. When path is a symbolic link,
// the file at the end of its chain is the one replaced (its temporary file
// beside it) and the link stays a link. Only a regular file is replaced, or a
// missing one made: a folder, device, FIFO or socket at the end of the chain
// is refused. A target that exists keeps its permission bits; one that we may
// not write is refused. Another process saving the same file at the same time
// has a temporary file of its own, which this save never touches: each save
// reports its own result, and the file holds whichever was renamed last. A
// regular temporary file of the target whose lock can be taken is what a
// killed save left, and is removed; anything else named so is left alone, and
// never waited on. On failure the old file stays untouched, the temporary file
// is removed, one line "Could not save <path> (<reason>)" goes to standard
// output, and the result is false. The parent folder must already exist.
bool write_file_safely(const std::string& path, std::string_view contents);

// write_file_safely after creating the missing folders of the path's parent
// (core/platform.h). A folder that cannot be made fails the save with that
// folder's own error as the reason (a read-only disk, a file in the way), not
// with the missing-file error the write would meet.
bool write_file_creating_folders(const std::string& path, std::string_view contents);

namespace safe_file_testing {
// Called after the temporary file is written and closed, right before the
// rename; null (the default) calls nothing. Lets a test kill a save midway.
void set_before_rename_hook(void (*hook)());
}  // namespace safe_file_testing

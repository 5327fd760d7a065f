// Safe file replacement (see safe_file.h).
#include "core/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>
#include <string_view>

#include "core/platform.h"

namespace {

void (*before_rename_hook)() = nullptr;

// The reason a save refuses a target that is there but is no file: a device,
// a FIFO or a socket (or a link to one) is never replaced.
constexpr const char* kNotRegular = "Not a regular file";

bool fail(const std::string& path, const std::string& reason, const std::string& temp, int fd) {
    // Removed while its lock is held, so that no other save takes it for a
    // dead save's in between.
    if (!temp.empty())
        ::unlink(temp.c_str());
    if (fd >= 0)
        ::close(fd);
    // One insertion, so that a save on the background writer's thread never
    // splits a line the game prints at the same time.
    std::cout << "Could not save " + path + " (" + reason + ")\n" << std::flush;
    return false;
}

bool fail(const std::string& path, int error, const std::string& temp, int fd) {
    return fail(path, std::strerror(error), temp, fd);
}

std::string parent_folder(const std::string& path) {
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Links followed before a chain counts as a loop (the kernel's own limit).
constexpr int kMaxLinkHops = 40;

// The file a save replaces: the path itself, or for a symbolic link the file
// at the end of its chain (a relative link counts from its own folder). The
// temporary file goes beside that file and is renamed over it, so the links
// stay links. False with the error for a loop or an unreadable link.
bool final_target(const std::string& path, std::string& target, int& error) {
    target = path;
    for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
        struct stat info;
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;  // missing or no link: saved where it is
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(target.c_str(), buffer, sizeof buffer);
        if (length < 0) {
            error = errno;
            return false;
        }
        if (length == 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
            error = length == 0 ? ENOENT : ENAMETOOLONG;
            return false;
        }
        std::string link(buffer, static_cast<std::size_t>(length));
        target = link.front() == '/' ? link : parent_folder(target) + "/" + link;
    }
    error = ELOOP;
    return false;
}

// Each save writes a temporary file of its own beside its target, named
// "<target name>.<process id>.<count>.tmp", and holds a lock on it until it
// is renamed over the target or removed: two games saving one file never
// touch each other's, and a temporary file whose lock anyone can take is what
// a save that died left.
std::atomic<unsigned long> temporary_count{0};

// Creates attempts spent on names that are taken (by a file a dead process of
// the same id left) or lost (see create_temporary) before the save fails.
constexpr int kTemporaryAttempts = 100;

std::string file_name(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

// Whether entry is "<name>.<digits>.<digits>.tmp".
bool is_temporary_name(std::string_view entry, std::string_view name) {
    constexpr std::string_view kSuffix = ".tmp";
    if (!entry.starts_with(name) || !entry.ends_with(kSuffix))
        return false;
    entry = entry.substr(name.size(), entry.size() - name.size() - kSuffix.size());
    for (int number = 0; number < 2; ++number) {
        if (entry.empty() || entry.front() != '.')
            return false;
        entry.remove_prefix(1);
        const std::size_t digits = std::min(entry.find_first_not_of("0123456789"), entry.size());
        if (digits == 0)
            return false;
        entry.remove_prefix(digits);
    }
    return entry.empty();
}

bool same_inode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporary files of the target that saves which died left. Only
// a regular file is opened, never through a link and never waiting (a FIFO
// put there must not hold the save), and it goes only while its lock is ours
// and its name still names the file locked: a live save holds its own lock.
void clear_dead_temporaries(const std::string& target) {
    const int folder = ::open(parent_folder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = folder >= 0 ? ::fdopendir(folder) : nullptr;
    if (entries == nullptr) {
        if (folder >= 0)
            ::close(folder);
        return;  // the create that follows reports what is wrong with the folder
    }
    const std::string name = file_name(target);
    while (const dirent* entry = ::readdir(entries)) {
        struct stat seen;
        if (!is_temporary_name(entry->d_name, name) ||
            ::fstatat(folder, entry->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(seen.st_mode))
            continue;
        constexpr int kOpen = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        // A file whose bits deny reading was still made by a save.
        int fd = ::openat(folder, entry->d_name, O_RDONLY | kOpen);
        if (fd < 0 && errno == EACCES)
            fd = ::openat(folder, entry->d_name, O_WRONLY | kOpen);
        if (fd < 0)
            continue;
        struct stat locked;
        struct stat named;
        if (::fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            same_inode(locked, named))
            ::unlinkat(folder, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(entries);
}

// Makes this save's temporary file beside the target, new and empty, and
// takes its lock. The exclusive create never opens what stands at a name (a
// FIFO would wait for a reader for good), so a taken name is passed over.
// Between the create and the lock another save may take the empty file for a
// dead save's and remove it: once locked, the name must still be this file's,
// or another name is made. The descriptor, or -1 with errno set.
int create_temporary(const std::string& target, std::string& temp) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temp = target + "." + std::to_string(::getpid()) + "." +
               std::to_string(temporary_count.fetch_add(1)) + ".tmp";
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Where the file system has no locks, no save can take one either, and
        // none removes another's file.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat made;
        struct stat named;
        if (::fstat(fd, &made) == 0 && ::lstat(temp.c_str(), &named) == 0 &&
            same_inode(made, named))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool write_file_safely(const std::string& path, std::string_view contents) {
    std::string target;
    int link_error = 0;
    if (!final_target(path, target, link_error))
        return fail(path, link_error, "", -1);

    // The old file's permission bits carry over; a file we may not write stays
    // as it is, just as it would if it were opened for writing in place. Only
    // a regular file is replaced: the rename would put a file in place of a
    // device or a FIFO that someone else set there.
    mode_t mode = 0666;
    struct stat old_info;
    bool had_old = ::stat(target.c_str(), &old_info) == 0;
    if (had_old) {
        if (S_ISDIR(old_info.st_mode))
            return fail(path, EISDIR, "", -1);
        if (!S_ISREG(old_info.st_mode))
            return fail(path, kNotRegular, "", -1);
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return fail(path, errno, "", -1);
        mode = old_info.st_mode & 07777;
    }

    clear_dead_temporaries(target);
    std::string temp;
    int fd = create_temporary(target, temp);
    if (fd < 0)
        return fail(path, errno, "", -1);
    if (had_old && ::fchmod(fd, mode) != 0)
        return fail(path, errno, temp, fd);

    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(path, errno, temp, fd);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0)
        return fail(path, errno, temp, fd);
    // The lock belongs to the open file, which a second descriptor holds
    // until the rename, so that the close is checked first.
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lock < 0)
        return fail(path, errno, temp, fd);
    int closed = ::close(fd);
    if (closed != 0)
        return fail(path, errno, temp, lock);

    if (before_rename_hook)
        before_rename_hook();

    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail(path, errno, temp, lock);
    ::close(lock);

    // Make the rename itself durable; the new file is in place either way.
    int folder = ::open(parent_folder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool write_file_creating_folders(const std::string& path, std::string_view contents) {
    if (const int error = ensure_parent_directory(path); error != 0)
        return fail(path, error, "", -1);
    return write_file_safely(path, contents);
}

namespace safe_file_testing {
void set_before_rename_hook(void (*hook)()) {
    before_rename_hook = hook;
}
}  // namespace safe_file_testing

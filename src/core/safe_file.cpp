// Safe file replacement (see safe_file.h).
#include "core/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>

#include "core/platform.h"

namespace {

void (*before_rename_hook)() = nullptr;

// The reason a save refuses a target that is there but is no file: a device,
// a FIFO or a socket (or a link to one) is never replaced.
constexpr const char* kNotRegular = "Not a regular file";

bool fail(const std::string& path, const std::string& reason, const std::string& temp, int fd) {
    if (fd >= 0)
        ::close(fd);
    if (!temp.empty())
        ::unlink(temp.c_str());
    // One insertion, so that a save on the background writer's thread never
    // splits a line the game prints at the same time.
    std::cout << "Could not save " + path + " (" + reason + ")\n" << std::flush;
    return false;
}

bool fail(const std::string& path, int error, const std::string& temp, int fd) {
    return fail(path, std::strerror(error), temp, fd);
}

// Makes the temporary file, new and empty, without ever waiting on what stands
// at its path. A regular file there is what a save killed midway left, and
// goes; anything else (a FIFO, whose open would wait for a reader for good, a
// device, a link, a folder) is not ours and stays, and the exclusive create
// fails on it. The descriptor, or -1 with errno set.
int create_temporary(const std::string& temp) {
    struct stat stale;
    if (::lstat(temp.c_str(), &stale) == 0 && S_ISREG(stale.st_mode) &&
        ::unlink(temp.c_str()) != 0 && errno != ENOENT)
        return -1;
    return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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

    const std::string temp = target + ".tmp";
    int fd = create_temporary(temp);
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
    int closed = ::close(fd);
    if (closed != 0)
        return fail(path, errno, temp, -1);

    if (before_rename_hook)
        before_rename_hook();

    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail(path, errno, temp, -1);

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

// Linux implementation of the platform helpers.
#include "core/platform.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <iostream>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::function<double()>& time_source() {
    static std::function<double()> source;
    return source;
}

std::string& appdata_override() {
    static std::string path;
    return path;
}

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

bool is_directory(const std::string& converted) {
    struct stat st {};
    return stat(converted.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// 0, or why the folder could not be made: ENOTDIR when something other than
// a folder (a file, a dangling link) already has its name.
int make_one_directory(const std::string& converted) {
    if (mkdir(converted.c_str(), 0777) == 0) {
        return 0;
    }
    if (errno != EEXIST) {
        return errno;
    }
    struct stat st {};
    if (stat(converted.c_str(), &st) == 0) {
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    }
    return errno == ENOENT ? ENOTDIR : errno;  // a link to nothing, or a loop of links
}

int make_directories(std::string converted) {
    struct stat st {};
    if (stat(converted.c_str(), &st) == 0) {
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    }
    if (converted.size() > 1 && converted.back() == '/') {
        converted.pop_back();
    }
    const int error = make_one_directory(converted);
    if (error != ENOENT) {
        return error;
    }
    const auto cut = converted.find_last_of('/');
    if (cut == std::string::npos || cut == 0) {
        return error;
    }
    if (const int parent = make_directories(converted.substr(0, cut)); parent != 0) {
        return parent;
    }
    return make_one_directory(converted);
}

}  // namespace

double get_time() {
    if (time_source()) {
        return time_source()();
    }
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const long long ms = static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    return static_cast<double>(ms) / 1000.0;
}

void set_time_source(std::function<double()> source) {
    time_source() = std::move(source);
}

std::string convert_path(const std::string& path) {
    std::string out = path;
    for (char& c : out) {
        if (c == '\\') {
            c = '/';
        }
    }
    return out;
}

std::string get_app_path() {
    return "./";
}

std::string get_appdata_path() {
    if (!appdata_override().empty()) {
        return appdata_override();
    }
    std::string home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir) {
        home = result->pw_dir;
    }
    while (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    // Without an entry in the password database the settings live beside the game.
    return home.empty() ? "." : home;
}

void set_appdata_path(const std::string& path) {
    appdata_override() = path;
}

std::string get_platform_name() {
    return "Zentrova Linux";
}

void platform_window_hook(bool) {}

bool file_exists(const std::string& path) {
    const std::string converted = convert_path(path);
    struct stat st {};
    if (stat(converted.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    return access(converted.c_str(), R_OK) == 0;
}

bool directory_exists(const std::string& path) {
    return is_directory(convert_path(path));
}

void delete_file(const std::string& path) {
    if (unlink(convert_path(path).c_str()) != 0) {
        std::cout << "Could not remove " << path << std::endl;
    }
}

void open_url(const std::string& target) {
    std::string program = "xdg-open";
    std::string argument = target;
    std::vector<char*> argv = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
        return;
    }
    // The desktop handler may run as long as the browser does: reap it on a
    // thread of its own rather than wait here.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

std::string::size_type find_last_separator(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto backslash = path.find_last_of('\\');
    if (slash == std::string::npos) {
        return backslash;
    }
    if (backslash == std::string::npos) {
        return slash;
    }
    return slash > backslash ? slash : backslash;
}

bool is_rooted_path(const std::string& path) {
    return !path.empty() && is_separator(path[0]);
}

int ensure_parent_directory(const std::string& path) {
    std::string parent = path;
    // A trailing separator is dropped first, unless the path is the root itself.
    if (parent.size() > 1 && is_separator(parent.back())) {
        parent.pop_back();
    }
    const auto cut = find_last_separator(parent);
    if (cut == std::string::npos) {
        return 0;  // a bare name: its folder is the working directory
    }
    parent.resize(cut == 0 ? 1 : cut);
    return make_directories(convert_path(parent));
}

bool create_directories(const std::string& path) {
    return !path.empty() && make_directories(convert_path(path)) == 0;
}

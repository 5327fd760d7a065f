// Platform helpers: the clock, path conversion, the per-user folder, file tests,
// directory creation and opening links. Everything above them (frames, INI
// files, sounds, pictures) reaches the operating system only through these, and
// tests can redirect the clock and the per-user folder.
#pragma once

#include <functional>
#include <string>

// Seconds of a monotonic millisecond clock (whole milliseconds).
double get_time();

// Replaces the clock for tests; an empty function restores the real one.
void set_time_source(std::function<double()> source);

// Turns a path as the game writes it ("\" or "/" separators) into one this
// system's file functions accept: every "\" becomes "/".
std::string convert_path(const std::string& path);

// The prefix of every path relative to the game's folder (the working directory).
std::string get_app_path();

// The per-user data folder, without a trailing separator: the home folder from
// the password database. Tests may point it elsewhere with set_appdata_path.
std::string get_appdata_path();
void set_appdata_path(const std::string& path);  // empty restores the real one

// "Zentrova Linux" on this system.
std::string get_platform_name();

// Does nothing on this system.
void platform_window_hook(bool enable);

// True when the converted path is a regular file that opens for reading.
bool file_exists(const std::string& path);

// True when the converted path is a directory.
bool directory_exists(const std::string& path);

// Removes the file; on failure prints "Could not remove <path>" on standard output.
void delete_file(const std::string& path);

// Opens a web page or document with the desktop's handler (xdg-open), without a
// shell and without waiting for it. Failures are silent.
void open_url(const std::string& target);

// Creates every missing folder of the file path's parent folder. 0 when the
// parent folder exists afterwards; otherwise the error (an errno value) of the
// folder that could not be made, ENOTDIR when something other than a folder
// stands in its way.
int ensure_parent_directory(const std::string& path);

// Creates the folder and every missing parent. True when it exists afterwards as a
// folder; false for an empty path or when a file stands in the way.
bool create_directories(const std::string& path);

// Path pieces, with both "/" and "\" as separators.
std::string::size_type find_last_separator(const std::string& path);
bool is_rooted_path(const std::string& path);

// Captures what the code under test prints on standard output or standard
// error, at the file-descriptor level, so C stdio, iostreams and child
// libraries are all caught. One capture per stream at a time.
#pragma once

#include <functional>
#include <string>

class OutputCapture {
public:
    enum class Stream { Out, Err };

    // Starts capturing the stream (standard output by default).
    explicit OutputCapture(Stream stream = Stream::Out);
    // Restores the stream if text() was never called.
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // Stops capturing and returns everything written since the start; later
    // calls return the same text.
    std::string text();

private:
    void stop();

    int fd_;          // 1 or 2
    int saved_ = -1;  // the original descriptor while capturing
    int file_ = -1;   // the temporary file that receives the output
    std::string text_;
};

// The same as a begin/end pair for tests that capture around several
// statements: begin_*_capture starts, end_*_capture stops and returns the text.
void begin_stdout_capture();
std::string end_stdout_capture();
void begin_stderr_capture();
std::string end_stderr_capture();

// What body prints on standard output.
std::string capture_stdout(const std::function<void()>& body);
// What body prints on standard error.
std::string capture_stderr(const std::function<void()>& body);

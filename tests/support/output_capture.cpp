/*
 * Redirects descriptor 1 or 2 into an unlinked temporary file and reads that file back when
 * capturing stops. The constructor saves a duplicate of the descriptor and points the descriptor
 * at the file. Whichever of text() and the destructor comes first calls stop(), which ends the
 * capture; after that, text() returns the same text. The begin/end functions keep at most one open
 * capture per stream, in static slots.
 */
#include "support/output_capture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

void flush_all() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

}  // namespace

OutputCapture::OutputCapture(Stream stream) : fd_(stream == Stream::Out ? 1 : 2) {
    char name[] = "/tmp/salt-capture-XXXXXX";
    // If the file cannot be made, saved_ stays -1, so stop() does nothing and the text is empty.
    file_ = mkstemp(name);
    if (file_ < 0) {
        return;
    }
    unlink(name);
    // Flushing before the redirect keeps output that was buffered earlier out of the capture.
    flush_all();
    saved_ = dup(fd_);
    dup2(file_, fd_);
}

OutputCapture::~OutputCapture() {
    stop();
    if (file_ >= 0) {
        close(file_);
    }
}

void OutputCapture::stop() {
    if (saved_ < 0) {
        return;
    }
    flush_all();
    dup2(saved_, fd_);
    close(saved_);
    saved_ = -1;
    // file_ shares its offset with the redirected descriptor, which now stands at the end of the
    // output, so reading has to start from the top.
    lseek(file_, 0, SEEK_SET);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(file_, buffer, sizeof buffer)) > 0) {
        text_.append(buffer, static_cast<size_t>(got));
    }
}

std::string OutputCapture::text() {
    stop();
    return text_;
}

namespace {

std::unique_ptr<OutputCapture>& open_capture(OutputCapture::Stream stream) {
    static std::unique_ptr<OutputCapture> out, err;
    return stream == OutputCapture::Stream::Out ? out : err;
}

void begin_capture(OutputCapture::Stream stream) {
    std::unique_ptr<OutputCapture>& capture = open_capture(stream);
    // The old capture must go before the new one is made: it puts the real descriptor back first,
    // and only then does the new capture save it.
    capture.reset();  // a capture left open by a failed test ends here
    capture = std::make_unique<OutputCapture>(stream);
}

std::string end_capture(OutputCapture::Stream stream) {
    std::unique_ptr<OutputCapture>& capture = open_capture(stream);
    if (!capture) {
        return {};
    }
    std::string text = capture->text();
    capture.reset();
    return text;
}

}  // namespace

void begin_stdout_capture() {
    begin_capture(OutputCapture::Stream::Out);
}

std::string end_stdout_capture() {
    return end_capture(OutputCapture::Stream::Out);
}

void begin_stderr_capture() {
    begin_capture(OutputCapture::Stream::Err);
}

std::string end_stderr_capture() {
    return end_capture(OutputCapture::Stream::Err);
}

std::string capture_stdout(const std::function<void()>& body) {
    OutputCapture capture(OutputCapture::Stream::Out);
    body();
    return capture.text();
}

std::string capture_stderr(const std::function<void()>& body) {
    OutputCapture capture(OutputCapture::Stream::Err);
    body();
    return capture.text();
}

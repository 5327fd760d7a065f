// INI text reader and writer (see ini_text.h).
#include "core/ini_text.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "core/file_read.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_ini_space(s.back()))
        s.remove_suffix(1);
    while (!s.empty() && is_ini_space(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view trim_right(std::string_view s) {
    while (!s.empty() && is_ini_space(s.back()))
        s.remove_suffix(1);
    return s;
}

// The state of one parse: current group, line counter, first bad line.
class LineParser {
public:
    LineParser(IniHandler handler, void* user) : handler_(handler), user_(user) {}

    void feed(std::string_view line) {
        // Saturates rather than overflow on a text of more than INT_MAX lines.
        if (line_number_ < std::numeric_limits<int>::max())
            ++line_number_;
        if (line_number_ == 1 && line.starts_with(kByteOrderMark)) {
            line.remove_prefix(kByteOrderMark.size());
        }
        // The line is handled as a zero-terminated string.
        if (auto nul = line.find('\0'); nul != std::string_view::npos)
            line = line.substr(0, nul);
        line = trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            return;

        const char* begin = line.data();
        const char* end = begin + line.size();
        if (line.front() == '[') {
            const char* name = begin + 1;
            const char* p = scan_until(name, end, ']');
            if (p == end || *p != ']') {
                mark_bad();
                return;
            }
            group_.assign(name, std::min<std::size_t>(p - name, kIniGroupNameMax));
            return;
        }

        // An "=" anywhere before the stop wins over an earlier ":".
        const char* p = scan_until(begin, end, '=');
        if (p == end || *p != '=') {
            p = scan_until(begin, end, ':');
            if (p == end || *p != ':') {
                mark_bad();
                return;
            }
        }
        std::string_view item = trim_right(std::string_view(begin, p - begin));
        const char* value_begin = p + 1;
        while (value_begin != end && is_ini_space(*value_begin))
            ++value_begin;
        const char* value_end = scan_until(value_begin, end, '\0');
        std::string_view value = trim_right(std::string_view(value_begin, value_end - value_begin));
        if (handler_(user_, group_, item, value) == 0)
            mark_bad();
    }

    int result() const { return first_bad_; }

private:
    void mark_bad() {
        if (first_bad_ == 0)
            first_bad_ = line_number_;
    }

    IniHandler handler_;
    void* user_;
    std::string group_;
    int line_number_ = 0;
    int first_bad_ = 0;
};

// Reads a file the way a text-mode read does: a CR directly before an LF is
// dropped and a byte 0x1A ends the text. A read that fails ends the stream
// too, but marks it failed: the lines so far are not the whole text.
class TextFileBuffer : public std::streambuf {
public:
    explicit TextFileBuffer(int fd) : fd_(fd) {}

    bool failed() const { return failed_; }

protected:
    int_type underflow() override {
        while (!ended_) {
            ssize_t n = read_file_chunk(fd_, in_, sizeof in_);
            if (n < 0 && errno == EINTR)
                continue;
            std::size_t produced = 0;
            if (n < 0) {
                failed_ = true;
                ended_ = true;
            } else if (n == 0) {
                if (pending_cr_)
                    out_[produced++] = '\r';
                pending_cr_ = false;
                ended_ = true;
            } else {
                for (ssize_t i = 0; i < n; ++i) {
                    char c = in_[i];
                    if (c == '\x1A') {
                        ended_ = true;
                        break;
                    }
                    if (pending_cr_) {
                        pending_cr_ = false;
                        if (c != '\n')
                            out_[produced++] = '\r';
                    }
                    if (c == '\r') {
                        pending_cr_ = true;
                        continue;
                    }
                    out_[produced++] = c;
                }
                if (ended_ && pending_cr_)
                    out_[produced++] = '\r';
            }
            if (produced > 0) {
                setg(out_, out_, out_ + produced);
                return traits_type::to_int_type(out_[0]);
            }
        }
        return traits_type::eof();
    }

private:
    int fd_;
    bool pending_cr_ = false;
    bool ended_ = false;
    bool failed_ = false;
    char in_[16384];
    char out_[sizeof in_ + 1];  // one held-back CR may precede a whole chunk
};

}  // namespace

bool is_ini_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* scan_until(const char* pos, const char* end, char stop) {
    bool after_space = false;
    for (; pos != end; ++pos) {
        char c = *pos;
        if (c == stop || (after_space && c == ';'))
            break;
        after_space = is_ini_space(c);
    }
    return pos;
}

int parse_ini_stream(std::istream& input, IniHandler handler, void* user) {
    LineParser parser(handler, user);
    std::string line;
    while (std::getline(input, line))
        parser.feed(line);
    return parser.result();
}

int parse_ini_file(const std::string& path, IniHandler handler, void* user) {
    // Only a regular file holds text. A folder opens for reading, a FIFO could
    // stall the game and a device such as /dev/zero never ends its line: none
    // of them is a file.
    const int fd = open_regular_file(path);
    if (fd < 0)
        return -1;
    int result;
    {
        TextFileBuffer buffer(fd);
        std::istream input(&buffer);
        result = parse_ini_stream(input, handler, user);
        if (buffer.failed())
            result = -1;
    }
    ::close(fd);
    return result;
}

int parse_ini_text(std::string_view text, IniHandler handler, void* user) {
    LineParser parser(handler, user);
    while (!text.empty()) {
        std::size_t lf = text.find('\n');
        if (lf == std::string_view::npos) {
            parser.feed(text);
            break;
        }
        parser.feed(text.substr(0, lf));
        text.remove_prefix(lf + 1);
    }
    return parser.result();
}

void write_ini_text(std::ostream& output, const IniData& data) {
    for (const auto& [group, items] : data) {
        output << '[' << group << "]\n";
        for (const auto& [item, value] : items)
            output << item << '=' << value << '\n';
        output << '\n';
    }
}

double parse_number(std::string_view text, double default_value) {
    // Most values are whole numbers, which the rules read every tick. Up to
    // 15 digits, a double holds one exactly, so it needs no stream.
    const std::size_t sign = !text.empty() && text.front() == '-' ? 1 : 0;
    if (text.size() > sign && text.size() - sign <= 15 &&
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(sign), text.end(),
                    [](char c) { return c >= '0' && c <= '9'; })) {
        int64_t whole = 0;
        for (char c : text.substr(sign)) {
            whole = whole * 10 + (c - '0');
        }
        const auto value = static_cast<double>(whole);
        return sign == 1 ? -value : value;
    }
    thread_local std::istringstream input = [] {
        std::istringstream stream;
        stream.imbue(std::locale::classic());
        return stream;
    }();
    input.clear();
    input.str(std::string(text));
    double value;
    if (input >> value)
        return value;
    return default_value;
}

bool ini_key_reads_back(std::string_view key) {
    // A file's text ends at this byte, so no key can carry it through a file.
    if (key.find('\x1A') != std::string_view::npos)
        return false;
    std::ostringstream text;
    write_ini_text(text, IniData{{"Group", IniGroup{{std::string(key), "1"}}}});
    struct ReadBack {
        std::string_view expected;
        int items = 0;
        bool same = false;
    } read_back{key};
    const int result = parse_ini_text(
        text.str(),
        [](void* user, std::string_view, std::string_view item, std::string_view) {
            auto* state = static_cast<ReadBack*>(user);
            ++state->items;
            state->same = item == state->expected;
            return 1;
        },
        &read_back);
    return result == 0 && read_back.items == 1 && read_back.same;
}

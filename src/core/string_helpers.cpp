// String and number-to-text helpers; see string_helpers.h.
#include "core/string_helpers.h"

#include <cmath>
#include <cstdio>

const std::string newline_string = "\r\n";

std::string int_to_string(int value) {
    return std::to_string(value);
}

std::string double_to_string(double value) {
    // A whole number of fewer than seven digits prints as its digits, as %g
    // would; counters and positions take this way many times a tick. Minus
    // zero (%g keeps its sign), fractions and larger magnitudes go on below.
    constexpr double kPlainWholeLimit = 1e6;
    // Below 1e6 in magnitude the value fits an int, so the cast is exact: 42.0 prints "42". NaN
    // fails every comparison and goes on to %g.
    if (value > -kPlainWholeLimit && value < kPlainWholeLimit && value == std::trunc(value) &&
        !(value == 0 && std::signbit(value))) {
        return std::to_string(static_cast<int>(value));
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", value);
    std::string text = buf;
    // The game's data carries exponents of at least three digits.
    std::string::size_type e = text.find('e');
    // Trace: 1234567.0 prints "1.23457e+06"; e sits at 7 and the sign at 8, so "06" is padded to
    // "006". Infinity and NaN print no 'e' and pass through unchanged.
    if (e != std::string::npos && e + 2 <= text.size()) {
        std::string digits = text.substr(e + 2);
        while (digits.size() < 3) {
            digits.insert(digits.begin(), '0');
        }
        text = text.substr(0, e + 2) + digits;
    }
    return text;
}

int string_length(const std::string& s) {
    return static_cast<int>(s.size());
}

std::string string_left(const std::string& s, int n) {
    // An n past the length is clamped by substr itself.
    if (n < 0) {
        return s;
    }
    return s.substr(0, static_cast<std::string::size_type>(n));
}

std::string string_mid(const std::string& s, unsigned pos, int n) {
    // A pos equal to the length falls through and substr gives empty; only a pos beyond it would
    // make substr throw.
    if (pos > s.size()) {
        return std::string();
    }
    return s.substr(pos, n < 0 ? std::string::npos : static_cast<std::string::size_type>(n));
}

std::string substring(const std::string& s, int start, int n) {
    // Widened so adding the length cannot overflow: substring("hello", -2, -1) starts at 3 and
    // gives "lo"; a start of -9 reaches -4 and is raised to 0.
    long long from = start;
    if (from < 0) {
        from += static_cast<long long>(s.size());
    }
    if (from < 0) {
        from = 0;
    }
    if (from > static_cast<long long>(s.size())) {
        return std::string();
    }
    return s.substr(static_cast<std::string::size_type>(from),
                    n < 0 ? std::string::npos : static_cast<std::string::size_type>(n));
}

int find_string(const std::string& s, const std::string& needle, unsigned start) {
    // A start past the end finds nothing, giving -1.
    std::string::size_type at = s.find(needle, start);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

std::string to_upper(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
        // Read as unsigned so bytes above 127 are never compared as negative; no locale is
        // consulted.
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 'a' && u <= 'z') {
            c = static_cast<char>(u - 'a' + 'A');
        }
    }
    return out;
}

void tokenize_string(const std::string& s, const std::string& delimiters,
                     std::vector<std::string>& out) {
    // Leading delimiters are skipped: " a,,b " with delimiters " ," gives "a" and "b".
    std::string::size_type pos = s.find_first_not_of(delimiters);
    while (pos != std::string::npos) {
        std::string::size_type end = s.find_first_of(delimiters, pos);
        out.push_back(s.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) {
            break;
        }
        pos = s.find_first_not_of(delimiters, end);
    }
}

void split_string(const std::string& s, char delimiter, std::vector<std::string>& out) {
    std::string::size_type pos = 0;
    // Stopping once pos reaches the end is what drops a final empty piece: "a,,b," gives "a", "",
    // "b".
    while (pos < s.size()) {
        std::string::size_type end = s.find(delimiter, pos);
        if (end == std::string::npos) {
            out.push_back(s.substr(pos));
            break;
        }
        out.push_back(s.substr(pos, end - pos));
        pos = end + 1;
    }
}

// Fuzzes the INI text reader and writer. Besides not crashing, every input
// must satisfy: the result is 0 or a line number of the text; the stream and
// string readers agree; names and values carry no line feed, no NUL and no
// outer whitespace; and writing what was read, then reading it again, gives
// back the same data without a bad line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "core/ini_text.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool clean(std::string_view s) {
    if (s.find('\n') != std::string_view::npos || s.find('\0') != std::string_view::npos) {
        return false;
    }
    return s.empty() || (!is_ini_space(s.front()) && !is_ini_space(s.back()));
}

// Stores the first value read for an item, as INI objects do.
int store_first(void* user, std::string_view group, std::string_view item, std::string_view value) {
    check(group.size() <= kIniGroupNameMax);
    check(group.find('\n') == std::string_view::npos && group.find('\0') == std::string_view::npos);
    check(clean(item) && clean(value));
    static_cast<IniData*>(user)->operator[](std::string(group)).emplace(item, value);
    parse_number(value, 0);
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);

    IniData from_text;
    const int result = parse_ini_text(text, store_first, &from_text);
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || i + 1 == text.size())
            ++lines;
    }
    check(result >= 0 && static_cast<std::size_t>(result) <= lines);

    IniData from_stream;
    std::istringstream input(text);
    check(parse_ini_stream(input, store_first, &from_stream) == result);
    check(from_stream == from_text);

    std::ostringstream output;
    write_ini_text(output, from_text);
    IniData again;
    check(parse_ini_text(output.str(), store_first, &again) == 0);
    check(again == from_text);
    return 0;
}

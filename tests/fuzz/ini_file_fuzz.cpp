// Fuzzes the INI file reader: the text-mode path that reads a real file in
// chunks (parse_ini_file), and INI::load_file on top of it. Each input is
// written to a file; when its first byte has the high bit set, a comment line
// is put in front so that the rest starts up to 63 bytes before the reader's
// 16 KiB chunk edge, where a CR and its LF can fall into different chunks.
// Besides not crashing, the file reader must hand over exactly the items, and
// give the same result, as the string reader does on the same bytes after the
// text-mode rules (a CR directly before an LF dropped, a byte 0x1A ends the
// text); and the INI object must hold what the reader handed over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/ini_text.h"
#include "fuzz_files.h"
#include "runtime/ini.h"

namespace {

constexpr std::size_t kChunk = 16384;  // the file reader's read size

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

using Items = std::vector<std::tuple<std::string, std::string, std::string>>;

int record(void* user, std::string_view group, std::string_view item, std::string_view value) {
    static_cast<Items*>(user)->emplace_back(group, item, value);
    return 1;
}

// What a text-mode read of the bytes gives.
std::string text_mode(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x1A') {
            break;
        }
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        out.push_back(bytes[i]);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_files::silence_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (size > 0 && (data[0] & 0x80) != 0) {
        const std::size_t before_edge = data[0] & 0x3F;
        bytes = ";" + std::string(kChunk - before_edge - 2, 'p') + "\n";
        bytes.append(reinterpret_cast<const char*>(data) + 1, size - 1);
    } else {
        bytes.assign(reinterpret_cast<const char*>(data), size);
    }
    const std::string path = fuzz_files::write(
        "Level.ini", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());

    Items from_file;
    const int result = parse_ini_file(path, record, &from_file);
    Items from_text;
    check(result == parse_ini_text(text_mode(bytes), record, &from_text));
    check(from_file == from_text);

    // The object keeps one value per item (the first read); every item the
    // reader handed over is there, under its group.
    INI ini("Level Ini", 0, 0, 0);
    ini.load_file(path, true, false, IniPathOrigin::WorldData);
    for (const auto& [group, item, value] : from_file) {
        const auto g = ini.data.find(group);
        check(g != ini.data.end() && g->second.count(item) == 1);
    }
    return 0;
}

// Sprite archives whose streams keep their signatures and header chunks but
// whose data behind them is scrambled: the archive passes a check of the
// signatures, and the streams fail as they are decoded.
#pragma once

#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// The signature and the header chunk of a PNG stream: 8 + 25 bytes.
inline constexpr std::size_t kPngHeadBytes = 33;

// Scrambles the data of each stream whose index `chosen` takes, from behind
// its head to the next stream (the last one to the archive's end). offsets
// holds each stream's start, in order.
inline void scramble_picture_data(std::string& archive, const std::vector<long>& offsets,
                                  const std::function<bool(int)>& chosen) {
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        if (!chosen(static_cast<int>(i))) {
            continue;
        }
        const std::size_t end =
            i + 1 < offsets.size() ? static_cast<std::size_t>(offsets[i + 1]) : archive.size();
        for (std::size_t at = static_cast<std::size_t>(offsets[i]) + kPngHeadBytes; at < end;
             ++at) {
            archive[at] = static_cast<char>(archive[at] ^ 0x5A);
        }
    }
}

// The archive with the data of the chosen streams scrambled, their offsets
// taken from the picture table's rows (the first number of each line that is
// neither blank nor a "#" comment).
inline std::string scrambled_archive(std::string archive, const std::string& table,
                                     const std::function<bool(int)>& chosen) {
    std::vector<long> offsets;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && line[first] != '#') {
            offsets.push_back(std::stol(line.substr(first)));
        }
    }
    scramble_picture_data(archive, offsets, chosen);
    return archive;
}

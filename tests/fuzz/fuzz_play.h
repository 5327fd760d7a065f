// What the fuzz targets that play share: an input carved into parts at each
// "\0\0" (the files of a world, then the keys), and random keys played tick by
// tick through the gameplay harness, one input byte per tick. Each bit of a
// byte holds one of the keys that play reads; a key whose bit turns on is
// pressed in that tick. Depends on the gameplay harness.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/window.h"
#include "support/gameplay_harness.h"

namespace fuzz_play {

inline void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The first `count` parts of the input cut at each "\0\0" (missing parts are
// empty) and what follows them.
struct Parts {
    std::vector<std::string_view> parts;
    std::string_view rest;
};
inline Parts carve(const std::uint8_t* data, std::size_t size, std::size_t count) {
    Parts carved;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t cut = input.find(std::string_view("\0\0", 2));
        carved.parts.push_back(input.substr(0, cut));
        input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 2);
    }
    carved.rest = input;
    return carved;
}

// The keys of play: movement, jump and transfer (S), grip and equip (A), the
// inventory (Space and D).
inline constexpr int kPlayKeys[] = {keys::kLeft, keys::kRight, keys::kUp, 'S',
                                    keys::kDown, 'A',          'D',       keys::kSpace};

// Runs the ticks with the keys of one byte each, taken from `keys` in turn
// (and again from its start when it runs out); no key at all when empty.
inline void play(GameplayHarness& game, std::string_view keys, int ticks) {
    unsigned previous = 0;
    std::vector<int> held;
    std::vector<int> pressed;
    for (int tick = 0; tick < ticks; ++tick) {
        const unsigned bits =
            keys.empty() ? 0u : static_cast<unsigned char>(keys[tick % keys.size()]);
        held.clear();
        pressed.clear();
        for (unsigned k = 0; k < std::size(kPlayKeys); ++k) {
            if ((bits >> k & 1u) != 0) {
                held.push_back(kPlayKeys[k]);
                if ((previous >> k & 1u) == 0) {
                    pressed.push_back(kPlayKeys[k]);
                }
            }
        }
        previous = bits;
        game.tick_keys(held, pressed);
    }
}

}  // namespace fuzz_play

// Color: four bytes red, green, blue, alpha, each clamped to 0..255 when set.
// Packed as red | green << 8 | blue << 16 | alpha << 24 in a signed 32-bit int;
// the event language's blend coefficient is 255 - alpha.
#pragma once

#include <cstdint>

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color() = default;
    constexpr Color(int red, int green, int blue, int alpha = 255)
        : r(clamp_byte(red)), g(clamp_byte(green)), b(clamp_byte(blue)), a(clamp_byte(alpha)) {}

    void set_alpha(int alpha) { a = clamp_byte(alpha); }
    // Alpha := 255 - c, clamped; formed in a wider type so that no c overflows.
    void set_blend_coefficient(int c) {
        const long long alpha = 255LL - c;
        a = static_cast<uint8_t>(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha));
    }
    int get_blend_coefficient() const { return 255 - a; }

    int32_t to_int() const {
        return static_cast<int32_t>(static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
                                    static_cast<uint32_t>(b) << 16 |
                                    static_cast<uint32_t>(a) << 24);
    }

    bool operator==(const Color&) const = default;

    static constexpr uint8_t clamp_byte(int v) {
        return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
};

// 0 below 0, 255 above 255, else v: the generated constructors build their
// colours from it.
constexpr uint8_t clamp_byte(int v) {
    return Color::clamp_byte(v);
}

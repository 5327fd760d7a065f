// The font records of the game's text object types. Only style flags 1 and 2
// are read (a Text copies them into its two style bytes); every text is drawn
// in the program's text font whatever face a record names.
#pragma once

#include <cstdint>

struct FontInfo {
    const char* face_name;
    int32_t size;
    uint8_t flag1;
    uint8_t flag2;
    uint8_t flag3;
};

constexpr int kFontTableSize = 6;

// Records 1 to 6 at indices 0 to 5.
extern const FontInfo font_table[kFontTableSize];

// Record by its number, 1 to 6.
inline const FontInfo& font_record(int number) {
    return font_table[number - 1];
}

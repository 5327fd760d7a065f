// Limits and fall-backs of the bitmap text (gameplay/effects/bitmap_text.cpp),
// named here so the layout and its tests read the same numbers. No
// dependencies.
#pragma once

namespace bitmap_text {

// The most characters one text object hands to a layout request, and so the
// most glyphs it can make: a screenful, 30 lines of 17 pixels in 512, each of
// 160 glyphs of the common 4-pixel advance plus the letter spacing in 800. A
// longer text is cut there, with one line, rather than making a sprite per
// byte of an unbounded text in one tick.
inline constexpr int kMaxTextGlyphs = 4800;

// What a parameter string's spacing or height falls back to when it reads as 0,
// a negative number or no number: the values of the default parameter string.
inline constexpr double kDefaultLetterSpacing = 1;
inline constexpr double kDefaultWordSpacing = 3;
inline constexpr double kDefaultLineHeight = 17;
inline constexpr double kDefaultSeparatorHeight = 30;

}  // namespace bitmap_text

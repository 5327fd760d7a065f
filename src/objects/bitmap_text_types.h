// The bitmap-text types of the "Gameplay" frame: the request holder (Text
// Generator), the glyph sprite (Text Blitter), the layout state (Last Text
// Info) and the text pass's memory (Auto Blitter). This header names the
// alterable values and strings through which the bitmap-text loops talk to
// them; their records are in bitmap_text_types.cpp. No dependencies.
#pragma once

namespace text_generator {
// Values.
inline constexpr int kStyle = 0;            // glyph set 0 or 1: animation 12 + style
inline constexpr int kLineWidth = 1;        // pixels; 176 until the text pass sets it
inline constexpr int kLetterSpacing = 2;    // added after each glyph's advance
inline constexpr int kLineHeight = 3;       // moved down at a wrap or line break
inline constexpr int kWordSpacing = 4;      // added for every blank
inline constexpr int kLineStart = 5;        // pen x at which every line begins
inline constexpr int kWordStart = 6;        // x where the current word starts
inline constexpr int kWordLength = 7;       // characters of the current word
inline constexpr int kFinished = 8;         // 0 while the request is laid out
inline constexpr int kSeparatorHeight = 9;  // moved down at a section break
// Strings.
inline constexpr int kText = 0;             // text still to lay out
inline constexpr int kParameters = 1;       // style s reads string kParameters + s
inline constexpr int kHorizontalAlign = 5;  // "Left" or "Center"
inline constexpr int kVerticalAlign = 6;    // "Top" or "Middle"
inline constexpr int kOwner = 7;            // owner key, copied into each glyph
inline constexpr int kScratch = 8;          // parameter being read
inline constexpr int kCharacterSet = 9;     // copied from the parameter string
}  // namespace text_generator

namespace text_blitter {
inline constexpr int kGlyphAnimation = 12;  // + style
// Values.
inline constexpr int kWordPlaced = 0;    // 1 once the glyph's word is placed
inline constexpr int kTextFinished = 1;  // 1 once its whole text is aligned
// Strings.
inline constexpr int kOwner = 0;
}  // namespace text_blitter

namespace last_text_info {
inline constexpr int kWidestLine = 0;
inline constexpr int kLineAdvance = 1;
}  // namespace last_text_info

// Tunables of the font module in one place: atlas limits, glyph padding, the
// size of the precomputed caches and the rate limit of the upload checks.
#pragma once

#include <cstddef>

namespace font_config {

// Largest font file read: a face with every script of Unicode is about 20 MB.
constexpr std::size_t kMaxFontFileBytes = std::size_t{64} << 20;

// Atlas side used until OpenGL is asked for its own limit.
constexpr int kDefaultMaxTextureSize = 1024;

// Upper bound on an atlas side whatever OpenGL allows: an alpha atlas is at most
// 4096 x 4096 bytes (16 MiB), so a face with an odd bounding box cannot ask for
// a texture of hundreds of megabytes. A normal face at 16 pixels per em fits in
// one atlas of 4096 x 512.
constexpr int kAtlasSideLimit = 4096;

// Largest glyph cell side in ems. A cell is a face's global box at the current
// size, read from the file; no real face's box spans more than a few ems, but
// one claiming thousands would make a cell as large as a whole atlas, and every
// glyph would then open an atlas of its own.
constexpr unsigned kMaxCellEms = 16;

// Free pixels around every glyph cell (and at an atlas's left and top edges).
constexpr int kGlyphPadding = 3;
constexpr int kOutlineGlyphPadding = 7;

// Outline mode: stroker radius in 26.6 units (2.8125 pixels).
constexpr long kOutlineRadius = 180;

// Character codes 0..127 and glyph indices 0..127 are answered from caches.
constexpr unsigned kCachedCodes = 128;

// A failing upload check reports its first this many failures.
constexpr int kCheckReportLimit = 8;

}  // namespace font_config

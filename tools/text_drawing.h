// Words drawn into generated pictures at build time: FreeType renders lines
// of text from the DejaVu fonts of fonts-dejavu-core into a rectangle of a
// picture, as large as they fit (shrunk to fit, never grown past a cap) and
// centred or aligned on their ink. Also the colour arithmetic that keeps
// words readable: straight-alpha and additive compositing and the WCAG 2
// contrast ratio.
//
// Header-only so that the generator programs and their tests share it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "png_encode.h"

namespace text_drawing {

using png_encode::Rgba;
using png_encode::rgba;

// ---- colour ----

// Relative luminance of a colour's RGB, 0 (black) to 1 (white), by WCAG 2.
inline double relative_luminance(uint32_t c) {
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(png_encode::red(c)) + 0.7152 * linear(png_encode::green(c)) +
           0.0722 * linear(png_encode::blue(c));
}

// The WCAG 2 contrast ratio of two colours' RGB, 1 to 21.
inline double contrast(uint32_t a, uint32_t b) {
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` (straight alpha) over `under`.
inline uint32_t over(uint32_t top, uint32_t under) {
    const int ta = png_encode::alpha(top);
    const int ua = png_encode::alpha(under);
    const int out_a = ta + ua * (255 - ta) / 255;
    if (out_a == 0) {
        return 0;
    }
    const auto mix = [&](int t, int u) {
        return std::clamp((t * ta + u * ua * (255 - ta) / 255 + out_a / 2) / out_a, 0, 255);
    };
    return rgba(mix(png_encode::red(top), png_encode::red(under)),
                mix(png_encode::green(top), png_encode::green(under)),
                mix(png_encode::blue(top), png_encode::blue(under)), out_a);
}

// `top` added to an opaque `under`, as an additive blend draws it.
inline uint32_t added(uint32_t top, uint32_t under) {
    const int a = png_encode::alpha(top);
    const auto sum = [a](int t, int u) { return std::min(255, u + (t * a + 127) / 255); };
    return rgba(sum(png_encode::red(top), png_encode::red(under)),
                sum(png_encode::green(top), png_encode::green(under)),
                sum(png_encode::blue(top), png_encode::blue(under)));
}

// The colour `c` moved a fraction `f` of the way to `to`.
inline uint32_t toward(uint32_t c, uint32_t to, double f) {
    const auto ch = [f](int a, int b) { return int(std::lround(a + (b - a) * f)); };
    return rgba(ch(png_encode::red(c), png_encode::red(to)),
                ch(png_encode::green(c), png_encode::green(to)),
                ch(png_encode::blue(c), png_encode::blue(to)), png_encode::alpha(c));
}

// The contrast a player sees between words and what lies around them.
constexpr double kReadableContrast = 4.5;

// `ink` as little changed as it takes to stand out from `background` by the
// readable contrast: moved toward black or white, whichever ends further
// from the background. `shown` maps an ink to the colour the screen shows.
template <typename Shown>
uint32_t readable_ink(uint32_t ink, uint32_t background, Shown shown) {
    const uint32_t black = rgba(0, 0, 0);
    const uint32_t white = rgba(255, 255, 255);
    const uint32_t end =
        contrast(shown(black), background) >= contrast(shown(white), background) ? black : white;
    for (int step = 0; step <= 20; ++step) {
        const uint32_t candidate = toward(ink, end, step / 20.0);
        if (contrast(shown(candidate), background) >= kReadableContrast + 0.1) {
            return candidate;
        }
    }
    return end;
}

// ---- words ----

enum class Font { Sans, SansBold, Serif, SerifBold };
enum class Align { Left, Centre, Right };

// One line of a block; its size is the block's size times `scale`.
struct Line {
    std::string text;
    Font font = Font::SansBold;
    double scale = 1.0;
};

// A rectangle of a picture and the lines written in it: each line centred
// (or aligned) on its ink, the lines together centred vertically, at the
// largest size that fits, at most `largest` pixels to the em. (A picture's
// words may give a width or height below 1 for "that far short of the far
// edge"; the writer takes the rectangle as it is.)
struct Block {
    int x, y, width, height;
    std::vector<Line> lines;
    int largest = 0;  // 0: the block's height
    Align align = Align::Centre;
};

// FreeType and faces of the font files in a folder, closed together. A face
// whose file does not open is null.
class FontFiles {
public:
    FontFiles(const std::string& folder, const std::vector<std::string>& names)
        : faces_(names.size(), nullptr) {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        for (size_t i = 0; i < names.size(); ++i) {
            if (FT_New_Face(library_, (folder + "/" + names[i]).c_str(), 0, &faces_[i]) != 0) {
                faces_[i] = nullptr;
            }
        }
    }
    ~FontFiles() {
        for (FT_Face f : faces_) {
            if (f != nullptr) {
                FT_Done_Face(f);
            }
        }
        if (library_ != nullptr) {
            FT_Done_FreeType(library_);
        }
    }
    FontFiles(const FontFiles&) = delete;
    FontFiles& operator=(const FontFiles&) = delete;

    FT_Library library() const { return library_; }
    FT_Face face(size_t i) const { return faces_[i]; }

private:
    FT_Library library_ = nullptr;
    std::vector<FT_Face> faces_;
};

class Writer {
public:
    explicit Writer(const std::string& font_dir = "/usr/share/fonts/truetype/dejavu")
        : fonts_(font_dir, {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf",
                            "DejaVuSerif-Bold.ttf"}) {}

    // Writes the block into the picture in `ink`, over what is there. Lines
    // that do not fit even at the smallest size are written at it, clipped.
    void write(Rgba& picture, const Block& block, uint32_t ink) {
        const int top_size = block.largest > 0 ? block.largest : block.height;
        Layout layout;
        for (int size = top_size; size >= kSmallest; --size) {
            layout = lay_out(block, size);
            if (layout.right - layout.left <= block.width &&
                layout.bottom - layout.top <= block.height) {
                break;
            }
        }
        const int shift_y =
            block.y + (block.height - (layout.bottom - layout.top)) / 2 - layout.top;
        for (size_t i = 0; i < block.lines.size(); ++i) {
            const Placed& line = layout.lines[i];
            const int ink_width = line.right - line.left;
            int left = block.x + (block.width - ink_width) / 2;
            if (block.align == Align::Left) {
                left = block.x;
            } else if (block.align == Align::Right) {
                left = block.x + block.width - ink_width;
            }
            draw_line(picture, block.lines[i], line.size, left - line.left, line.baseline + shift_y,
                      ink);
        }
    }

private:
    static constexpr int kSmallest = 6;

    // A line at a size: its ink's left and right edges from the pen start,
    // its ink's top and bottom from the baseline (down is positive).
    struct Ink {
        int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    };
    struct Placed {
        int size = 0, baseline = 0, left = 0, right = 0;
    };
    struct Layout {
        std::vector<Placed> lines;
        int left = 0, right = 0, top = 0, bottom = 0;  // the block's ink, baseline 0 first
    };

    FT_Face face(Font font, int size) {
        FT_Face f = fonts_.face(size_t(font));
        if (f != nullptr) {
            FT_Set_Pixel_Sizes(f, 0, FT_UInt(size));
        }
        return f;
    }

    // Calls `glyph(bitmap, pen_x)` for each character of the line.
    template <typename Glyph>
    void each_glyph(const Line& line, int size, Glyph glyph) {
        FT_Face f = face(line.font, size);
        if (f == nullptr) {
            return;
        }
        long pen = 0;  // 26.6
        for (unsigned char c : line.text) {
            if (FT_Load_Char(f, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
                continue;
            }
            glyph(f->glyph, int(pen >> 6));
            pen += f->glyph->advance.x;
        }
    }

    Ink measure(const Line& line, int size) {
        Ink ink;
        each_glyph(line, size, [&](FT_GlyphSlot g, int pen) {
            if (g->bitmap.width == 0 || g->bitmap.rows == 0) {
                return;
            }
            ink.left = std::min(ink.left, pen + g->bitmap_left);
            ink.right = std::max(ink.right, pen + g->bitmap_left + int(g->bitmap.width));
            ink.top = std::min(ink.top, -g->bitmap_top);
            ink.bottom = std::max(ink.bottom, -g->bitmap_top + int(g->bitmap.rows));
        });
        if (ink.left > ink.right) {
            ink = {0, 0, 0, 0};
        }
        return ink;
    }

    // The block's lines at a size: each baseline below the last by the
    // upper line's descent, the lower line's cap height and a small gap.
    Layout lay_out(const Block& block, int size) {
        Layout layout;
        layout.left = layout.top = INT_MAX;
        layout.right = layout.bottom = INT_MIN;
        int baseline = 0;
        int widest = 0;
        for (size_t i = 0; i < block.lines.size(); ++i) {
            const Line& line = block.lines[i];
            const int line_size = std::max(kSmallest, int(std::lround(size * line.scale)));
            if (i > 0) {
                const int above = layout.lines.back().size;
                baseline += int(std::lround(0.3 * above + 0.95 * line_size));
            }
            const Ink ink = measure(line, line_size);
            layout.lines.push_back({line_size, baseline, ink.left, ink.right});
            widest = std::max(widest, ink.right - ink.left);
            layout.top = std::min(layout.top, baseline + ink.top);
            layout.bottom = std::max(layout.bottom, baseline + ink.bottom);
        }
        layout.left = 0;
        layout.right = widest;
        if (layout.top > layout.bottom) {
            layout.top = layout.bottom = 0;
        }
        return layout;
    }

    void draw_line(Rgba& picture, const Line& line, int size, int pen_x, int baseline,
                   uint32_t ink) {
        each_glyph(line, size, [&](FT_GlyphSlot g, int pen) {
            const FT_Bitmap& bm = g->bitmap;
            const int x0 = pen_x + pen + g->bitmap_left;
            const int y0 = baseline - g->bitmap_top;
            for (int by = 0; by < int(bm.rows); ++by) {
                for (int bx = 0; bx < int(bm.width); ++bx) {
                    const int x = x0 + bx;
                    const int y = y0 + by;
                    const int coverage = bm.buffer[by * bm.pitch + bx];
                    if (coverage == 0 || x < 0 || y < 0 || x >= picture.width ||
                        y >= picture.height) {
                        continue;
                    }
                    const int a = png_encode::alpha(ink) * coverage / 255;
                    picture.at(x, y) =
                        over((ink & 0x00FFFFFFu) | uint32_t(a) << 24, picture.at(x, y));
                }
            }
        });
    }

    FontFiles fonts_;
};

}  // namespace text_drawing

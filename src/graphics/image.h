// Image: the runtime's one picture type, and the PNG decoder behind it.
//
// A picture holds its RGBA pixels in memory for as long as it is loaded
// (pixel collision and layer pasting read them) and makes its OpenGL texture
// once, at its first draw; loading never touches GL. Pictures of the sprite
// archive load from one shared, lazily opened file handle; file pictures load
// in their constructor; a shared copy borrows another picture's pixels and
// texture. Depends on runtime/color.h and runtime/platform.h (path conversion),
// libpng and, for drawing only, OpenGL through GLEW.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/color.h"

// A pixel buffer made by the decoder: width x height 32-bit pixels, rows top to
// bottom, each pixel the bytes R, G, B, A in memory order.
struct PixelBufferFree {
    void operator()(uint32_t* p) const { std::free(p); }
};
using PixelBuffer = std::unique_ptr<uint32_t[], PixelBufferFree>;

// Largest width or height the decoder accepts; larger headers are refused
// before anything is allocated.
constexpr int kMaxPngDimension = 16384;
// Largest PNG file read from disk: far above any picture the game shows.
constexpr std::size_t kMaxPngFileBytes = std::size_t{64} << 20;

// The largest texture side the GL accepts: the game manager records it when
// the window's context opens; kMaxPngDimension until then (and without GL).
void set_texture_size_limit(int side);
int get_texture_size_limit();
// Whether a picture of this size can become one texture.
bool fits_texture_size_limit(int width, int height);

// A run of pixels of one row by their alpha: clear (0), opaque (255) or
// partly clear (any other alpha, each pixel its own). It starts where the
// row's run before it ends (the first at column 0) and ends before `end`.
struct AlphaRun {
    enum Kind : uint8_t { Clear, Partial, Opaque };
    int32_t end;
    Kind kind;
};

// The alpha runs of every row of a picture, as its pixels were when made.
class AlphaRuns {
public:
    // The runs of row y (0 <= y < height), from column 0 to the width.
    std::span<const AlphaRun> row(int y) const {
        const auto r = static_cast<std::size_t>(y);
        return {runs_.data() + row_starts_[r], row_starts_[r + 1] - row_starts_[r]};
    }

private:
    friend class Image;
    std::vector<AlphaRun> runs_;           // every row's runs end to end
    std::vector<std::size_t> row_starts_;  // where each row starts: height + 1 entries
    // The pixels and size the table was made for.
    const uint32_t* pixels_ = nullptr;
    int32_t width_ = 0, height_ = 0;
};

class Image {
public:
    // Picture of the sprite archive at the given byte offset. Loads nothing.
    Image(int offset, int hot_x, int hot_y, int action_x, int action_y);
    ~Image();

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Picture loaded at once from a PNG file. When the file does not load,
    // prints "Could not load image \"<path>\"" and the picture stays empty.
    // Pictures without an alpha channel get alpha 0 on every pixel equal to the
    // colour key (all four bytes compared); a null key keys nothing.
    static std::unique_ptr<Image> from_file(const std::string& path, int hot_x, int hot_y,
                                            int action_x, int action_y, const Color* color_key);

    // Copy that shares the source's pixels and texture as they are now, with
    // the source's hot spot and action point. The source must outlive it.
    static std::unique_ptr<Image> share_from(Image* source);

    // Loads the pixels of a sprite-archive picture; nothing when they are
    // already there, or for a picture that has no archive offset. False only
    // when its stream was read and did not decode (libpng says why); an
    // archive that does not open is reported by open_sprite_archive.
    bool load();

    // Makes the texture once; nothing without pixels.
    void upload_texture();

    // Draws the picture with its hot spot at (x, y), turned by angle degrees
    // (counter-clockwise on a y-down screen) and scaled about the hot spot;
    // flip mirrors the content left to right inside the same rectangle. A
    // non-zero background texture is bound on unit 1 with the same texture
    // coordinates, for shaders that read the screen behind the picture. The
    // current colour and blend state apply. Draws nothing without pixels.
    // Linear filtering, except where nearest sampling shows the same pixels:
    // for a picture of one colour, and for one drawn unturned at scale 1 or
    // -1 with its corner on a whole pixel (graphics/draw_origin.h).
    void draw(double x, double y, double angle, double scale_x, double scale_y, bool flip,
              uint32_t background_texture);

    // The box that a draw with these arguments may touch, in the drawing's
    // coordinates, end exclusive: the picture's turned and scaled corners
    // rounded out, a pixel more on each side for the renderer's own
    // rounding. Unknown before the pixels are loaded, and for arguments that
    // are not finite: then a box that holds every pixel.
    void get_draw_box(double x, double y, double angle, double scale_x, double scale_y,
                      double& left, double& top, double& right, double& bottom) const;

    // Whether every pixel is opaque: drawn in an opaque colour with the
    // normal blend, the picture covers what lies under it exactly, and
    // blending would only cost. Known once the pixels are loaded.
    bool is_opaque();
    // Draws as draw does with no background texture; an opaque picture in an
    // opaque colour, under the normal blend, is drawn without blending (the
    // blend would give exactly its pixels) unless drawing is plain.
    void draw_covering(double x, double y, double angle, double scale_x, double scale_y, bool flip,
                       bool opaque_colour);

    // The alpha runs of the picture's rows; null without pixels. Worked out
    // at the first call and kept while the pixels pointer and size stay the
    // same (a shared copy asks its source): pastes copy or skip a run at once
    // instead of testing every pixel. Whoever changes the pixels in place
    // calls forget_alpha_runs.
    const AlphaRuns* alpha_runs();
    void forget_alpha_runs() { alpha_runs_.pixels_ = nullptr; }

    // Address of the pixel at column x, row y. No bounds check: callers keep
    // 0 <= x < width and 0 <= y < height.
    uint32_t* pixel_at(int x, int y) const {
        return pixels + static_cast<std::ptrdiff_t>(y) * width + x;
    }

    // Unique in the process: a picture made later at the same address has
    // another, so a frame's record of what it drew cannot mistake the two.
    const uint64_t serial;
    int32_t offset;  // archive offset; -1 for a file picture or a shared copy
    int32_t hot_x, hot_y;
    int32_t action_x, action_y;
    uint32_t texture = 0;
    uint32_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    Image* source = nullptr;  // set on a shared copy

private:
    // The picture that made the texture: the source of a shared copy.
    Image* texture_owner() { return source != nullptr ? source : this; }
    // Sets the bound texture's filters to nearest or linear when they differ.
    void use_nearest_sampling(bool nearest);

    PixelBuffer owned_pixels_;  // empty on a shared copy
    // Known at the upload, kept by the texture's owner.
    bool one_colour_ = false;        // every pixel the same
    bool nearest_sampling_ = false;  // the texture's filters now
    int opaque_ = -1;                // is_opaque's answer: -1 until asked
    AlphaRuns alpha_runs_;           // alpha_runs' table once made
};

// libpng's messages already printed for a run of decodes: each text is
// printed once, so thousands of damaged streams with one cause give one line.
using PngMessages = std::set<std::string>;

// Reads one PNG stream from the file's current position and returns it as
// 8-bit RGBA, or null when the stream is damaged (libpng's message says why on
// standard error; with `printed`, only a message not printed before). has_alpha
// is true only for the colour types gray with alpha and RGBA. The file
// position ends right after the stream.
PixelBuffer decode_png(FILE* file, int& width, int& height, bool& has_alpha,
                       PngMessages* printed = nullptr);

// Reads the file whole (at most kMaxPngFileBytes) and decodes one stream from
// it; null when the file cannot be read whole or decoded.
PixelBuffer load_png_file(const std::string& path, int& width, int& height, bool& has_alpha);

// Sets the sprite archive's path (converted for this system) and prints
// "Setting image file to: <path>". Once the archive is open, the open file
// stays in use.
void set_sprite_archive(const std::string& path);

// The archive path as set, "./Sprites.dat" until set_sprite_archive.
const std::string& get_sprite_archive_path();

// Opens the archive unless it is open: true when it is. A path that cannot be
// opened as a regular file (missing, a folder, a FIFO) is reported once with
// "Could not open sprite archive" and tried again at the next call.
bool open_sprite_archive();
// The open archive's descriptor, for reads that leave its stream's position
// alone; -1 while it is not open.
int get_sprite_archive_descriptor();

// Number of streams read from the sprite archive so far in this process.
int get_sprite_archive_read_count();

// Tests and benchmarks only: closes the archive, restores the default path
// and clears the read count and the one-time messages.
void reset_sprite_archive();

// Image: construction, loading from the sprite archive and from files,
// texture upload and drawing. See image.h.
#include "graphics/image.h"

#include <GL/glew.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/file_read.h"
#include "core/platform.h"
#include "graphics/draw_origin.h"
#include "graphics/render_target.h"
#include "graphics/shaded_pixels.h"

// Every pixel test here reads alpha as the top byte of a 32-bit word (p >> 24). That only matches
// R, G, B, A bytes in memory order on a little-endian machine.
static_assert(std::endian::native == std::endian::little,
              "pixels are read as little-endian words: R in the low byte");

namespace {

// Process-wide archive state. reset_sprite_archive restores every field by assigning a fresh
// object.
struct SpriteArchive {
    std::string path = "./Sprites.dat";
    FILE* file = nullptr;  // opened at the first load, kept open for the process
    bool open_failure_reported = false;
    int read_count = 0;
    PngMessages png_messages;  // a cause shared by many streams is said once
};

// A function-local static, built at its first use.
SpriteArchive& archive() {
    static SpriteArchive state;
    return state;
}

}  // namespace

namespace {
// Starts at 1, and each constructed picture takes the next value.
uint64_t next_image_serial = 1;
}  // namespace

Image::Image(int offset, int hot_x, int hot_y, int action_x, int action_y)
    : serial(next_image_serial++),
      offset(offset),
      hot_x(hot_x),
      hot_y(hot_y),
      action_x(action_x),
      action_y(action_y) {}

// A shared copy owns neither the texture nor the pixels, so it leaves them to its source.
Image::~Image() {
    if (source != nullptr) {
        return;
    }
    if (texture != 0) {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
    owned_pixels_.reset();
    pixels = nullptr;
}

// An offset of -1 makes load() return at once. On a failed read the caller still gets a picture,
// only with null pixels.
std::unique_ptr<Image> Image::from_file(const std::string& path, int hot_x, int hot_y, int action_x,
                                        int action_y, const Color* color_key) {
    auto image = std::make_unique<Image>(-1, hot_x, hot_y, action_x, action_y);
    int width = 0;
    int height = 0;
    bool has_alpha = false;
    image->owned_pixels_ = load_png_file(path, width, height, has_alpha);
    if (!image->owned_pixels_) {
        std::printf("Could not load image \"%s\"\n", path.c_str());
        return image;
    }
    image->pixels = image->owned_pixels_.get();
    image->width = width;
    image->height = height;
    if (!has_alpha && color_key != nullptr) {
        const uint32_t key = static_cast<uint32_t>(color_key->to_int());
        const std::size_t count = static_cast<std::size_t>(width) * height;
        for (std::size_t i = 0; i < count; ++i) {
            if (image->pixels[i] == key) {
                // Clearing the top byte sets alpha to 0 and keeps the colour. The match compares
                // all 32 bits, alpha included.
                image->pixels[i] &= 0x00FFFFFFu;
            }
        }
    }
    return image;
}

std::unique_ptr<Image> Image::share_from(Image* source) {
    auto image = std::make_unique<Image>(-1, source->hot_x, source->hot_y, source->action_x,
                                         source->action_y);
    // The texture is taken as it is now. If the source has none yet, upload_texture on the copy
    // asks the source to make it.
    image->texture = source->texture;
    image->pixels = source->pixels;
    image->width = source->width;
    image->height = source->height;
    image->source = source;
    return image;
}

bool Image::load() {
    // A file picture or a shared copy has no stream to read, nor has a table
    // row that could not be read.
    if (pixels != nullptr || offset < 0) {
        return true;
    }
    if (!open_sprite_archive()) {
        return true;
    }
    SpriteArchive& a = archive();
    // Counted before the seek, so a read attempt counts even when seeking fails.
    ++a.read_count;
    if (std::fseek(a.file, offset, SEEK_SET) != 0) {
        return false;
    }
    int w = 0;
    int h = 0;
    bool has_alpha = false;
    owned_pixels_ = decode_png(a.file, w, h, has_alpha, &a.png_messages);
    if (!owned_pixels_) {
        return false;
    }
    pixels = owned_pixels_.get();
    width = w;
    height = h;
    return true;
}

void Image::upload_texture() {
    if (texture != 0 || pixels == nullptr) {
        return;
    }
    // A shared copy makes the source upload once and reuses its texture name.
    if (source != nullptr) {
        source->upload_texture();
        texture = source->texture;
        return;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    set_linear_clamped_texture_parameters();
    texture = name;
    const uint32_t* begin = pixels;
    const uint32_t* end = begin + static_cast<std::ptrdiff_t>(width) * height;
    // Each pixel is compared with the first. The end > begin test keeps an empty picture from
    // reading a first pixel.
    one_colour_ = end > begin && std::all_of(begin + 1, end,
                                             [colour = *begin](uint32_t p) { return p == colour; });
    // Records the filters as linear, the state the texture starts in, so use_nearest_sampling
    // knows when to change them.
    nearest_sampling_ = false;
}

bool Image::is_opaque() {
    if (source != nullptr) {
        return source->is_opaque();
    }
    // The answer is cached as 0 or 1. Without pixels it stays -1, so the call returns false and
    // tests again once pixels exist.
    if (opaque_ < 0 && pixels != nullptr) {
        const uint32_t* begin = pixels;
        const uint32_t* end = begin + static_cast<std::ptrdiff_t>(width) * height;
        opaque_ = std::all_of(begin, end, [](uint32_t p) { return p >> 24 == 0xFF; }) ? 1 : 0;
    }
    return opaque_ == 1;
}

const AlphaRuns* Image::alpha_runs() {
    // A shared copy uses its source's table only while it still shows the same pixels and size.
    if (source != nullptr && source->pixels == pixels && source->width == width &&
        source->height == height) {
        return source->alpha_runs();
    }
    if (pixels == nullptr) {
        return nullptr;
    }
    AlphaRuns& table = alpha_runs_;
    // The table is rebuilt whenever the pixels pointer or size differs from what it was built for;
    // forget_alpha_runs forces that by clearing the pointer.
    if (table.pixels_ == pixels && table.width_ == width && table.height_ == height) {
        return &table;
    }
    table.runs_.clear();
    table.row_starts_.assign(static_cast<std::size_t>(height) + 1, 0);
    for (int row = 0; row < height; ++row) {
        table.row_starts_[static_cast<std::size_t>(row)] = table.runs_.size();
        const uint32_t* p = pixel_at(0, row);
        for (int x = 0; x < width;) {
            const uint32_t alpha = p[x] >> 24;
            // Clear and opaque runs join pixels of the same alpha. A partial run joins any alphas
            // strictly between 0 and 255. Example: alphas 0,0,255,128,64,255 give runs ending at 2
            // Clear, 3 Opaque, 5 Partial and 6 Opaque.
            const AlphaRun::Kind kind = alpha == 0      ? AlphaRun::Clear
                                        : alpha == 0xFF ? AlphaRun::Opaque
                                                        : AlphaRun::Partial;
            int end = x + 1;
            if (kind == AlphaRun::Partial) {
                while (end < width && (p[end] >> 24) != 0 && (p[end] >> 24) != 0xFF) {
                    ++end;
                }
            } else {
                while (end < width && (p[end] >> 24) == alpha) {
                    ++end;
                }
            }
            table.runs_.push_back({end, kind});
            x = end;
        }
    }
    // The extra last entry closes the last row's span. With height 0 it is the only entry, and it
    // is 0.
    table.row_starts_.back() = table.runs_.size();
    table.pixels_ = pixels;
    table.width_ = width;
    table.height_ = height;
    return &table;
}

void Image::draw_covering(double x, double y, double angle, double scale_x, double scale_y,
                          bool flip, bool opaque_colour) {
    // Blending is switched off only when it was on, so turning it back on afterwards restores the
    // state exactly.
    const bool covers =
        opaque_colour && !is_plain_drawing() && is_opaque() && glIsEnabled(GL_BLEND);
    if (covers) {
        glDisable(GL_BLEND);
    }
    draw(x, y, angle, scale_x, scale_y, flip, 0);
    if (covers) {
        glEnable(GL_BLEND);
    }
}

void Image::get_draw_box(double x, double y, double angle, double scale_x, double scale_y,
                         double& left, double& top, double& right, double& bottom) const {
    constexpr double kEverywhere = 1e18;
    // The all-covering box is set first, so every early return below leaves it.
    left = top = -kEverywhere;
    right = bottom = kEverywhere;
    if (width <= 0 || height <= 0) {
        return;
    }
    // As draw places them: translated to (x, y), turned by -angle degrees
    // about the hot spot and scaled about it.
    const double radians = -angle * std::numbers::pi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const double xs[2] = {-static_cast<double>(hot_x), static_cast<double>(width) - hot_x};
    const double ys[2] = {-static_cast<double>(hot_y), static_cast<double>(height) - hot_y};
    double min_x = kEverywhere, min_y = kEverywhere, max_x = -kEverywhere, max_y = -kEverywhere;
    for (const double cx : xs) {
        for (const double cy : ys) {
            const double px = cx * scale_x, py = cy * scale_y;
            // Rotation by -angle and scaling about the hot spot, as draw's glRotated and glScaled
            // do. Example: a 10 x 8 picture with hot spot (5, 4), drawn at (100, 50) unturned at
            // scale 1, spans 95..105 by 46..54 and gives the box 94, 45, 106, 55.
            const double tx = x + c * px - s * py, ty = y + s * px + c * py;
            if (!std::isfinite(tx) || !std::isfinite(ty)) {
                return;
            }
            min_x = std::min(min_x, tx);
            max_x = std::max(max_x, tx);
            min_y = std::min(min_y, ty);
            max_y = std::max(max_y, ty);
        }
    }
    // Spans too wide for doubles to round reliably fall back to the all-covering box.
    if (max_x - min_x > kEverywhere || max_y - min_y > kEverywhere) {
        return;
    }
    left = std::floor(min_x) - 1;
    top = std::floor(min_y) - 1;
    right = std::ceil(max_x) + 1;
    bottom = std::ceil(max_y) + 1;
}

void Image::use_nearest_sampling(bool nearest) {
    // Acts on the currently bound texture, so it must follow the bind. The filter state lives on
    // the owner because shared copies use the same texture.
    Image* owner = texture_owner();
    if (owner->nearest_sampling_ == nearest) {
        return;
    }
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    owner->nearest_sampling_ = nearest;
}

void Image::draw(double x, double y, double angle, double scale_x, double scale_y, bool flip,
                 uint32_t background_texture) {
    // The texture is made lazily at the first draw. If there are still no pixels, nothing is
    // drawn.
    if (texture == 0) {
        upload_texture();
        if (texture == 0) {
            return;
        }
    }
    glPushMatrix();
    glTranslated(x, y, 0.0);
    glRotated(-angle, 0.0, 0.0, 1.0);
    glScaled(scale_x, scale_y, 1.0);

    const bool background = background_texture != 0;
    if (background) {
        // Unit 0 is selected before the bind so the picture lands on unit 0 and the background on
        // unit 1.
        glActiveTexture(GL_TEXTURE0);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Linear filtering of one colour gives that colour, and texels that land
    // one to one on pixels are read at their centres: nearest sampling shows
    // the same and costs a software renderer much less.
    const bool one_to_one = angle == 0.0 && std::fabs(scale_x) == 1.0 &&
                            std::fabs(scale_y) == 1.0 && on_whole_pixel(x, y);
    use_nearest_sampling(one_to_one || texture_owner()->one_colour_);
    if (background) {
        glActiveTexture(GL_TEXTURE1);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, background_texture);
    }

    // Flip swaps only the s coordinates, so the quad keeps its place while its content mirrors. t
    // = 0 maps to the top row.
    const float s_left = flip ? 1.0f : 0.0f;
    const float s_right = flip ? 0.0f : 1.0f;
    // Negated as doubles: a table row may hold INT_MIN.
    const double x0 = -static_cast<double>(hot_x);
    const double y0 = -static_cast<double>(hot_y);
    const double x1 = static_cast<double>(width) - hot_x;
    const double y1 = static_cast<double>(height) - hot_y;
    auto corner = [background](float s, float t, double vx, double vy) {
        glTexCoord2f(s, t);
        if (background) {
            glMultiTexCoord2f(GL_TEXTURE1, s, t);
        }
        glVertex2d(vx, vy);
    };
    glBegin(GL_QUADS);
    corner(s_left, 0.0f, x0, y0);
    corner(s_right, 0.0f, x1, y0);
    corner(s_right, 1.0f, x1, y1);
    corner(s_left, 1.0f, x0, y1);
    glEnd();
    // Records the drawn quad's corners under ShadedKind::Picture.
    count_shaded_quad({x0, x1, x1, x0}, {y0, y0, y1, y1}, ShadedKind::Picture);

    // Unit 1's texturing is disabled and unit 0 selected again, leaving GL as the next draw
    // without a background expects.
    if (background) {
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
    }
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

void set_sprite_archive(const std::string& path) {
    // Only the path changes. An archive already open keeps being read.
    archive().path = convert_path(path);
    std::printf("Setting image file to: %s\n", archive().path.c_str());
}

const std::string& get_sprite_archive_path() {
    return archive().path;
}

bool open_sprite_archive() {
    SpriteArchive& a = archive();
    if (a.file != nullptr) {
        return true;
    }
    // Opened as any picture file is: a FIFO or a device is refused at once.
    const int fd = open_regular_file(a.path);
    a.file = fd < 0 ? nullptr : fdopen(fd, "rb");
    // When fdopen fails the descriptor is closed here, since no FILE owns it.
    if (fd >= 0 && a.file == nullptr) {
        close(fd);
    }
    // The file stays null on failure, so the next call tries to open it again; only the message is
    // limited to once.
    if (a.file == nullptr) {
        // Every picture of a preload would fail alike: say it once.
        if (!a.open_failure_reported) {
            a.open_failure_reported = true;
            std::printf("Could not open sprite archive \"%s\"\n", a.path.c_str());
        }
        return false;
    }
    return true;
}

int get_sprite_archive_descriptor() {
    const SpriteArchive& a = archive();
    // The descriptor of the shared FILE. Reads through it with an explicit offset leave the
    // stream's position alone.
    return a.file == nullptr ? -1 : fileno(a.file);
}

int get_sprite_archive_read_count() {
    return archive().read_count;
}

void reset_sprite_archive() {
    SpriteArchive& a = archive();
    if (a.file != nullptr) {
        std::fclose(a.file);
    }
    // Assigning a fresh object restores the default path, a zero count, no open file and empty
    // message sets.
    a = SpriteArchive{};
}

namespace {
// kMaxPngDimension stays the limit until set_texture_size_limit records the GL limit.
int texture_size_limit = kMaxPngDimension;
}

void set_texture_size_limit(int side) {
    texture_size_limit = side;
}

int get_texture_size_limit() {
    return texture_size_limit;
}

bool fits_texture_size_limit(int width, int height) {
    // Both sides are compared against the one limit.
    return width <= texture_size_limit && height <= texture_size_limit;
}

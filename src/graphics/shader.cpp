// Shaders; see shader.h.
#include "graphics/shader.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include "core/file_read.h"
#include "core/tuning.h"
#include "graphics/image.h"
#include "graphics/render_target.h"
#include "graphics/shaded_pixels.h"

namespace {

// Shader sources are a few kilobytes; anything past this is not one.
constexpr std::size_t kMaxShaderSourceBytes = 1 << 20;

std::string& shader_folder() {
    static std::string folder = ".";
    return folder;
}

// A texture and the size of its storage.
struct SizedTexture {
    GLuint texture = 0;
    int width = 0, height = 0;

    // Gives the texture (made at the first call) new, unfilled storage of
    // w x h pixels, sampled linearly and clamped at its edges.
    void give_storage(int w, int h) {
        if (texture == 0) {
            glGenTextures(1, &texture);
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        set_linear_clamped_texture_parameters();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        width = w;
        height = h;
    }
};

// A shared copy texture and when it was last used.
struct CopyTexture : SizedTexture {
    unsigned last_use = 0;
    int read_count_at_use = -1;  // the frame reads made when it was last written
};

// Copies of a frame drawn plainly keep a texture for each of the last few box
// sizes (a frame drawn by keys gives each reading draw its own): objects of
// different sizes drawn in turn (a wide and a narrow shimmer, a distortion
// across the screen) would otherwise give the one texture new storage at
// every copy, and a screen-wide copy's storage is megabytes of fresh pages.
// A size copied again while a draw still reads its last copy takes a second
// texture (use_copy_texture).
constexpr std::size_t kCopySizes = 6;

// The off-screen frame's size, in the boxes' coordinate type.
constexpr long long kFrameWidth = tuning::kLogicalWidth;
constexpr long long kFrameHeight = tuning::kLogicalHeight;

// A box in frame pixels, end exclusive.
struct FrameBox {
    long long left, top, right, bottom;
    bool meets(const FrameBox& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool holds(const FrameBox& other) const {
        return left <= other.left && other.right <= right && top <= other.top &&
               other.bottom <= bottom;
    }
    FrameBox joined(const FrameBox& other) const {
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
};

// How many of the last parts copied through memory a read of the frame takes
// in besides its own (see FrameRead).
constexpr std::size_t kRememberedParts = 64;

// The frame as last read, and what has been drawn over it since. While the
// frame's draw count says that only the background-reading objects whose
// boxes are listed here were drawn, a copy whose part lies in what was read
// and none of them meets takes its pixels from the read: the renderer need
// not finish its work again. Reading costs in proportion to the pixels read,
// so a read takes only the frame's pixels that the part needs and that the
// last parts copied needed (the same objects tend to copy the same parts
// frame after frame, and one read then serves them all), the whole frame
// before any part was copied.
struct FrameRead {
    std::vector<uint32_t> pixels;  // bottom row first, as the off-screen image
    bool valid = false;
    FrameBox held{};        // the pixels read, in frame pixels
    uint64_t draws_at = 0;  // the frame's draw count at the read
    std::vector<FrameBox> drawn_since;
    int count = 0;                                   // reads made
    std::array<FrameBox, kRememberedParts> parts{};  // the frame's pixels the last parts needed
    std::size_t parts_seen = 0;
};

uint64_t frame_draws = 0;

// A background-reading draw's own copy texture in a frame drawn by keys.
struct SlotCopy : SizedTexture {
    bool through_memory = false;  // how the last copy was made
};

struct BackgroundTarget {
    GLuint framebuffer = 0;
    bool made = false;
    std::array<CopyTexture, kCopySizes> copies;
    std::vector<SlotCopy> slots;
    BackgroundCopyPlan plan;
    GLuint current = 0;  // the texture of the last copy
    unsigned uses = 0;
    FrameRead read;
    std::vector<uint32_t> part;  // the part being copied, kept from copy to copy
};

// Parts up to this many pixels are copied through memory (two frames' worth:
// an upright picture's part is at most the frame and its reach around it).
constexpr long long kMemoryCopyLimit = 2LL * tuning::kLogicalWidth * tuning::kLogicalHeight;

// Pixels a copy reaches beyond what the program reads: the linear filter's
// neighbour, and the box and the drawn picture differing by the rounding of
// a scaled box.
constexpr int kReachMargin = 4;

BackgroundTarget& background_target() {
    static BackgroundTarget target;
    return target;
}

GLuint offscreen_texture_id = 0;
GLuint offscreen_framebuffer_id = 0;

GLuint offscreen_texture() {
    return offscreen_texture_id;
}

GLuint offscreen_framebuffer() {
    return offscreen_framebuffer_id;
}

// The info log of a shader or program; empty when it has none.
std::string info_log(GLuint object, bool is_program) {
    GLint length = 0;
    if (is_program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) {
        return {};
    }
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    GLsizei written = 0;
    if (is_program) {
        glGetProgramInfoLog(object, length + 1, &written, log.data());
    } else {
        glGetShaderInfoLog(object, length + 1, &written, log.data());
    }
    if (written < 0 || written > length) {
        written = 0;
    }
    return std::string(log.data(), static_cast<std::size_t>(written));
}

// The parameter's integer value, truncated toward zero into 64 bits so that
// a packed colour above 2^31 keeps its four bytes.
uint32_t parameter_bytes(double value) {
    if (value != value) {
        return 0;
    }
    if (value >= 9223372036854775807.0) {
        return 0xFFFFFFFFu;
    }
    if (value <= -9223372036854775808.0) {
        return 0;
    }
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value)));
}

void set_bytes_uniform(GLint location, double value) {
    const uint32_t v = parameter_bytes(value);
    glUniform4f(location, static_cast<float>(v & 0xFF) / 255.0f,
                static_cast<float>((v >> 8) & 0xFF) / 255.0f,
                static_cast<float>((v >> 16) & 0xFF) / 255.0f,
                static_cast<float>((v >> 24) & 0xFF) / 255.0f);
}

// The part of an object's box that its copy needs, in pixels of the box
// [x0, x1) x [y0, y1), with the box's corner and size in the frame.
struct CopyPart {
    int left, top, width, height;
    long long x0, y0, x1, y1;

    // The part in frame pixels, end exclusive.
    FrameBox in_frame() const { return {left + x0, top + y0, left + x1, top + y1}; }
};

// Draws the part from the off-screen image into the copy texture, the
// renderer sampling it one to one (its clamping repeats the frame's edge).
void draw_copy(BackgroundTarget& target, const CopyPart& part) {
    const int left = part.left, top = part.top, w = part.width, h = part.height;
    const long long x0 = part.x0, y0 = part.y0, x1 = part.x1, y1 = part.y1;
    // A frame drawing again only a box of itself clips its draws to the box:
    // the copy, drawn into a target of its own, is not clipped.
    glPushAttrib(GL_TRANSFORM_BIT | GL_VIEWPORT_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, w, h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                              target.current, 0);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, offscreen_texture());
    glDisable(GL_BLEND);
    // Texels land one to one on the copy's pixels: nearest sampling reads
    // the same as linear filtering, for less.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The off-screen image is stored bottom row first: frame row y is at
    // v = 1 - y / 512, and box row y is the copy's row y from its bottom. The
    // y-down projection puts copy row y at projected height h - y.
    const auto s_at = [left](long long x) {
        return static_cast<float>(left + x) / tuning::kLogicalWidth;
    };
    const auto t_at = [top](long long y) {
        return 1.0f - static_cast<float>(top + y) / tuning::kLogicalHeight;
    };
    const int px0 = static_cast<int>(x0), px1 = static_cast<int>(x1);
    const int py_top = static_cast<int>(h - y1), py_bottom = static_cast<int>(h - y0);
    glBegin(GL_QUADS);
    glTexCoord2f(s_at(x0), t_at(y1));
    glVertex2i(px0, py_top);
    glTexCoord2f(s_at(x1), t_at(y1));
    glVertex2i(px1, py_top);
    glTexCoord2f(s_at(x1), t_at(y0));
    glVertex2i(px1, py_bottom);
    glTexCoord2f(s_at(x0), t_at(y0));
    glVertex2i(px0, py_bottom);
    glEnd();
    count_shaded_box(px1 - px0, py_bottom - py_top, ShadedKind::Copy);

    set_linear_clamped_texture_parameters();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, offscreen_framebuffer());
}

// Whether a drawn copy would show the off-screen image's pixels unchanged:
// the quad is drawn in the current colour and under the current modelview
// matrix, which tint and move it unless they are white and the identity.
bool copy_is_plain() {
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    GLfloat modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    const auto is_one = [](GLfloat v) { return v == 1.0f; };
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (modelview[column * 4 + row] != (row == column ? 1.0f : 0.0f)) {
                return false;
            }
        }
    }
    return std::all_of(colour, colour + 4, is_one);
}

// The frame's pixels that a copy of the part reads: the part inside the
// frame, or the frame's edge pixels nearest to it (which a part reaching
// past the frame repeats).
FrameBox frame_pixels_for(const FrameBox& part) {
    const long long left = std::clamp(part.left, 0LL, kFrameWidth - 1);
    const long long top = std::clamp(part.top, 0LL, kFrameHeight - 1);
    return {left, top, std::clamp(part.right, left + 1, kFrameWidth),
            std::clamp(part.bottom, top + 1, kFrameHeight)};
}

// Reads the off-screen image under the part (and the last parts' pixels)
// unless the last read still shows what lies under it.
void read_frame_under(FrameRead& read, const FrameBox& part) {
    const FrameBox needed = frame_pixels_for(part);
    const bool still_shows = read.valid && read.held.holds(needed) &&
                             frame_draws - read.draws_at == read.drawn_since.size() &&
                             std::none_of(read.drawn_since.begin(), read.drawn_since.end(),
                                          [&](const FrameBox& drawn) { return drawn.meets(part); });
    if (!still_shows) {
        FrameBox wanted = read.parts_seen == 0 ? FrameBox{0, 0, kFrameWidth, kFrameHeight} : needed;
        for (std::size_t i = 0; i < std::min(read.parts_seen, kRememberedParts); ++i) {
            wanted = wanted.joined(read.parts[i]);
        }
        // GL counts rows from the bottom; the read keeps each pixel where a
        // read of the whole frame would put it.
        read.pixels.resize(std::size_t{kFrameWidth} * kFrameHeight);
        glPixelStorei(GL_PACK_ROW_LENGTH, tuning::kLogicalWidth);
        glReadPixels(
            static_cast<GLint>(wanted.left), static_cast<GLint>(kFrameHeight - wanted.bottom),
            static_cast<GLsizei>(wanted.right - wanted.left),
            static_cast<GLsizei>(wanted.bottom - wanted.top), GL_RGBA, GL_UNSIGNED_BYTE,
            read.pixels.data() + static_cast<std::size_t>(
                                     (kFrameHeight - wanted.bottom) * kFrameWidth + wanted.left));
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        read.valid = true;
        read.held = wanted;
        read.draws_at = frame_draws;
        read.drawn_since.clear();
        ++read.count;
    }
    read.parts[read.parts_seen++ % kRememberedParts] = needed;
}

// The object drawn next is listed over the read: it is drawn inside its box,
// a margin allowed for rounding, when upright.
void list_drawn_over_read(FrameRead& read, const CopyPart& part, bool upright) {
    if (upright) {
        const long long left = part.left, top = part.top;
        read.drawn_since.push_back({left - kReachMargin, top - kReachMargin,
                                    left + part.width + kReachMargin,
                                    top + part.height + kReachMargin});
    } else {
        read.valid = false;
    }
}

// Writes a region of the part, in frame pixels, into the copy texture from
// the frame as read (a read that read_frame_under made or kept for it).
// Pixels of the region outside the frame repeat its edge, as the renderer's
// clamped sampling does.
void copy_region_through_memory(BackgroundTarget& target, const CopyPart& part,
                                const FrameBox& region) {
    const long long fx0 = region.left, fx1 = region.right;
    const long long fy0 = region.top, fy1 = region.bottom;
    const FrameRead& read = target.read;

    // Copy row y holds box row y, top row first; the read holds frame row y
    // at row 511 - y.
    const auto part_width = static_cast<std::size_t>(fx1 - fx0);
    const auto part_height = static_cast<std::size_t>(fy1 - fy0);
    target.part.resize(part_width * part_height);
    const auto before = static_cast<std::size_t>(std::clamp(-fx0, 0LL, fx1 - fx0));
    const auto after = static_cast<std::size_t>(std::clamp(fx1 - kFrameWidth, 0LL, fx1 - fx0));
    const std::size_t inside = part_width - before - after;
    const auto first_column = static_cast<std::size_t>(std::max(fx0, 0LL));
    for (std::size_t j = 0; j < part_height; ++j) {
        const long long frame_row =
            std::clamp(fy0 + static_cast<long long>(j), 0LL, kFrameHeight - 1);
        const uint32_t* from = read.pixels.data() +
                               static_cast<std::size_t>(kFrameHeight - 1 - frame_row) * kFrameWidth;
        uint32_t* to = target.part.data() + j * part_width;
        std::fill_n(to, before, from[0]);
        std::copy_n(from + first_column, inside, to + before);
        std::fill_n(to + before + inside, after, from[kFrameWidth - 1]);
    }
    glBindTexture(GL_TEXTURE_2D, target.current);
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(fx0 - part.left),
                    static_cast<GLint>(fy0 - part.top), static_cast<GLsizei>(part_width),
                    static_cast<GLsizei>(part_height), GL_RGBA, GL_UNSIGNED_BYTE,
                    target.part.data());
}

// The regions of the part inside the boxes of the frame, each box taken out
// to the part's edge where it reaches the frame's (what lies beyond the frame
// repeats the frame's edge pixels).
std::vector<FrameBox> part_inside_boxes(const CopyPart& part, const std::vector<PixelBox>& boxes) {
    const FrameBox in_frame = part.in_frame();
    std::vector<FrameBox> regions;
    for (const PixelBox& box : boxes) {
        const FrameBox region{
            box.left <= 0 ? in_frame.left : std::max<long long>(box.left, in_frame.left),
            box.top <= 0 ? in_frame.top : std::max<long long>(box.top, in_frame.top),
            box.right >= tuning::kLogicalWidth ? in_frame.right
                                               : std::min<long long>(box.right, in_frame.right),
            box.bottom >= tuning::kLogicalHeight
                ? in_frame.bottom
                : std::min<long long>(box.bottom, in_frame.bottom)};
        if (region.left < region.right && region.top < region.bottom) {
            regions.push_back(region);
        }
    }
    return regions;
}

// The smallest box holding the regions.
FrameBox bounds_of(const std::vector<FrameBox>& regions) {
    FrameBox bounds = regions.front();
    for (const FrameBox& region : regions) {
        bounds = bounds.joined(region);
    }
    return bounds;
}

// Makes current a copy texture of the box's size, w x h: the copy is as large
// as the box, so the picture's texture coordinates address it whole. A
// texture keeps its storage for later boxes of its size (what it holds
// outside the part copied is never read). Written into while a queued draw
// still reads it, a texture makes the renderer finish that draw first: one
// that no draw has read since the frame was last read is taken first.
void use_copy_texture(BackgroundTarget& target, int w, int h) {
    const auto sized = [&](const CopyTexture& c) {
        return c.texture != 0 && c.width == w && c.height == h;
    };
    const auto read_by_queued_draw = [&](const CopyTexture& c) {
        return c.read_count_at_use == target.read.count;
    };
    CopyTexture* copy =
        std::find_if(target.copies.begin(), target.copies.end(),
                     [&](const CopyTexture& c) { return sized(c) && !read_by_queued_draw(c); });
    if (copy == target.copies.end()) {
        copy = std::min_element(
            target.copies.begin(), target.copies.end(),
            [](const CopyTexture& a, const CopyTexture& b) { return a.last_use < b.last_use; });
        copy->give_storage(w, h);
    }
    copy->last_use = ++target.uses;
    copy->read_count_at_use = target.read.count;
    target.current = copy->texture;
}

// Makes current the slot's texture, of the box's size w x h.
SlotCopy& use_slot_texture(BackgroundTarget& target, int slot, int w, int h) {
    if (target.slots.size() <= static_cast<std::size_t>(slot)) {
        target.slots.resize(static_cast<std::size_t>(slot) + 1);
    }
    SlotCopy& copy = target.slots[static_cast<std::size_t>(slot)];
    if (copy.texture == 0 || copy.width != w || copy.height != h) {
        copy.give_storage(w, h);
        copy.through_memory = false;
    }
    target.current = copy.texture;
    return copy;
}

// The copy of a frame drawn by keys, into the draw's own slot (see
// BackgroundCopyPlan). A copy of some boxes only is made through memory: the
// frame plans one only for a slot whose last copy, of the same draw, went
// through memory too.
void copy_into_slot(BackgroundTarget& target, const BackgroundCopyPlan& plan, const CopyPart& part,
                    bool through_memory, bool upright) {
    SlotCopy& slot = use_slot_texture(target, plan.slot, part.width, part.height);
    if (!plan.copy) {
        // Drawn again for a later box, over the read as its first draw was.
        list_drawn_over_read(target.read, part, upright);
        return;
    }
    slot.through_memory = through_memory;
    if (!through_memory) {
        if (part.x0 < part.x1 && part.y0 < part.y1) {
            draw_copy(target, part);
        }
        return;
    }
    const std::vector<FrameBox> regions = plan.boxes == nullptr
                                              ? std::vector<FrameBox>{part.in_frame()}
                                              : part_inside_boxes(part, *plan.boxes);
    if (!regions.empty()) {
        read_frame_under(target.read, bounds_of(regions));
        for (const FrameBox& region : regions) {
            copy_region_through_memory(target, part, region);
        }
    }
    list_drawn_over_read(target.read, part, upright);
}

// Copies the part of the off-screen image under the object's box into the
// background texture, top-left of the box at texture coordinate (0, 0). Of an
// upright picture whose program says how far it reads, only the part of the
// box on the target and that far around it is copied: the rest of the copy is
// never read.
void copy_background(const ShaderSubject& object, const GLSLShader& shader, const Image& image) {
    BackgroundTarget& target = background_target();
    const int left = object.left, top = object.top, right = object.right, bottom = object.bottom;
    const int w = right - left;
    const int h = bottom - top;

    // The part to copy, in pixels of the box. An empty box has none, and no
    // empty projection to set up.
    long long x0 = 0, y0 = 0, x1 = w, y1 = h;
    int reach_x = 0, reach_y = 0;
    if (w > 0 && h > 0 && object.upright &&
        shader.background_reach(object, image, reach_x, reach_y)) {
        auto clamp = [](long long v, int size) { return std::clamp<long long>(v, 0, size); };
        x0 = clamp(-static_cast<long long>(left) - reach_x - kReachMargin, w);
        y0 = clamp(-static_cast<long long>(top) - reach_y - kReachMargin, h);
        x1 =
            clamp(static_cast<long long>(tuning::kLogicalWidth) - left + reach_x + kReachMargin, w);
        y1 =
            clamp(static_cast<long long>(tuning::kLogicalHeight) - top + reach_y + kReachMargin, h);
    }
    // None of the picture shows when the part is empty.
    const bool copies = x0 < x1 && y0 < y1;
    const CopyPart part{left, top, w, h, x0, y0, x1, y1};
    const bool through_memory =
        copies && (x1 - x0) * (y1 - y0) <= kMemoryCopyLimit && copy_is_plain();
    const BackgroundCopyPlan plan = std::exchange(target.plan, BackgroundCopyPlan{});
    if (plan.slot >= 0) {
        copy_into_slot(target, plan, part, through_memory, object.upright);
        return;
    }
    if (through_memory) {
        // Read first: the texture is then chosen among those that no draw
        // still to be finished reads.
        read_frame_under(target.read, part.in_frame());
    }
    use_copy_texture(target, w, h);
    if (through_memory) {
        copy_region_through_memory(target, part, part.in_frame());
        list_drawn_over_read(target.read, part, object.upright);
    } else if (copies) {
        draw_copy(target, part);
    }
}

SubtractShader subtract_instance;
AdditiveShader additive_instance;
OffsetShader offset_instance;
MonochromeShader monochrome_instance;
MixerShader mixer_instance;
HueShader hue_instance;
DodgeBlurShader dodgeblur_instance;

}  // namespace

double ShaderSubject::parameter(const std::string& name) const {
    if (parameters == nullptr) {
        return 0.0;
    }
    const auto found = parameters->find(name);
    return found == parameters->end() ? 0.0 : found->second;
}

void count_frame_draw() {
    ++frame_draws;
}

void plan_background_copy(const BackgroundCopyPlan& plan) {
    BackgroundTarget& target = background_target();
    target.plan = plan;
    // A copy made again tells afresh how it was made: a draw that makes none
    // (nothing of it on the frame, or its program not built) leaves none.
    if (plan.copy && plan.slot >= 0 && static_cast<std::size_t>(plan.slot) < target.slots.size()) {
        target.slots[static_cast<std::size_t>(plan.slot)].through_memory = false;
    }
}

bool background_slot_copied_through_memory(int slot) {
    const std::vector<SlotCopy>& slots = background_target().slots;
    return slot >= 0 && static_cast<std::size_t>(slot) < slots.size() &&
           slots[static_cast<std::size_t>(slot)].through_memory;
}

void release_background_slots(int first) {
    std::vector<SlotCopy>& slots = background_target().slots;
    const auto from = static_cast<std::size_t>(std::max(first, 0));
    for (std::size_t i = from; i < slots.size(); ++i) {
        if (slots[i].texture != 0) {
            glDeleteTextures(1, &slots[i].texture);
        }
    }
    if (from < slots.size()) {
        slots.resize(from);
    }
}

int get_background_slot_texture_count() {
    const std::vector<SlotCopy>& slots = background_target().slots;
    return static_cast<int>(std::count_if(slots.begin(), slots.end(),
                                          [](const SlotCopy& slot) { return slot.texture != 0; }));
}

int get_frame_read_count() {
    return background_target().read.count;
}

void set_offscreen_target(uint32_t texture, uint32_t framebuffer) {
    offscreen_texture_id = texture;
    offscreen_framebuffer_id = framebuffer;
}

SubtractShader* const subtract_shader = &subtract_instance;
AdditiveShader* const additive_shader = &additive_instance;
OffsetShader* const offset_shader = &offset_instance;
MonochromeShader* const monochrome_shader = &monochrome_instance;
MixerShader* const mixer_shader = &mixer_instance;
HueShader* const hue_shader = &hue_instance;
DodgeBlurShader* const dodgeblur_shader = &dodgeblur_instance;

void Shader::begin(const ShaderSubject&, Image*) {}

void Shader::end(const ShaderSubject&) {}

uint32_t Shader::get_background_texture() {
    return 0;
}

bool Shader::get_key(const ShaderSubject&, const Image&, ShaderKey&) const {
    return false;
}

// The blend-only shaders depend on nothing of the object but what every
// picture draw's key holds.
bool SubtractShader::get_key(const ShaderSubject&, const Image&, ShaderKey&) const {
    return true;
}

bool AdditiveShader::get_key(const ShaderSubject&, const Image&, ShaderKey&) const {
    return true;
}

namespace {

void restore_normal_blend() {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
}

}  // namespace

void SubtractShader::begin(const ShaderSubject&, Image*) {
    glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
    glBlendFunc(GL_DST_COLOR, GL_ONE);
}

void SubtractShader::end(const ShaderSubject&) {
    restore_normal_blend();
}

void AdditiveShader::begin(const ShaderSubject&, Image*) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

void AdditiveShader::end(const ShaderSubject&) {
    restore_normal_blend();
}

GLSLShader::GLSLShader(const std::string& shader_name, bool reads_background)
    : name(shader_name), needs_background(reads_background) {}

void GLSLShader::build() {
    program = glCreateProgram();
    const GLuint vertex = compile_stage("vert", GL_VERTEX_SHADER);
    const GLuint fragment = compile_stage("frag", GL_FRAGMENT_SHADER);

    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        const std::string log = info_log(program, true);
        std::printf("Linker failure: %s\n", log.c_str());
    }
    // Only stages that were attached can be detached.
    if (vertex != 0) {
        glDetachShader(program, vertex);
    }
    if (fragment != 0) {
        glDetachShader(program, fragment);
    }

    if (needs_background && !background_target().made) {
        create_background_target();
    }

    if (linked != 0) {
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "texture"), 0);
        if (needs_background) {
            glUniform1i(glGetUniformLocation(program, "background_texture"), 1);
            texture_size_location = glGetUniformLocation(program, "texture_size");
        }
        glUseProgram(0);
        get_uniforms();
    }
    linked_ = linked != 0;
    built = true;
}

uint32_t GLSLShader::compile_stage(const std::string& extension, uint32_t stage_type) {
    const GLuint stage = glCreateShader(stage_type);
    const std::string path = shader_folder() + "/" + name + "." + extension;
    std::vector<char> source;
    if (!read_whole_file(path, source)) {
        return 0;
    }
    const GLchar* text = source.data();
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(stage, 1, &text, &length);
    glCompileShader(stage);

    GLint compiled = 0;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0) {
        const std::string log = info_log(stage, false);
        std::printf("Compile error in %u:\n%s\n", static_cast<unsigned>(stage_type), log.c_str());
        return 0;
    }
    glAttachShader(program, stage);
    return stage;
}

void GLSLShader::begin(const ShaderSubject& object, Image* image) {
    if (!built) {
        build();
    }
    if (!linked_) {
        // A program that did not link is never bound: the picture draws plainly.
        return;
    }
    if (needs_background) {
        copy_background(object, *this, *image);
    }
    glUseProgram(program);
    if (needs_background) {
        const float inverse_width =
            image->width > 0 ? 1.0f / static_cast<float>(image->width) : 0.0f;
        const float inverse_height =
            image->height > 0 ? 1.0f / static_cast<float>(image->height) : 0.0f;
        glUniform2f(texture_size_location, inverse_width, inverse_height);
    }
    set_uniforms(object);
}

void GLSLShader::end(const ShaderSubject&) {
    glUseProgram(0);
}

bool GLSLShader::background_reach(const ShaderSubject&, const Image&, int&, int&) const {
    return false;
}

uint32_t GLSLShader::get_background_texture() {
    return needs_background && linked_ ? background_target().current : 0;
}

// Whether the program builds and links is the same at every draw, so the
// key need not wait for the first.
bool GLSLShader::get_key(const ShaderSubject& object, const Image& image, ShaderKey& key) const {
    key_values(object, key.values);
    key.reads_under = needs_background;
    int reach_x = 0, reach_y = 0;
    if (needs_background && object.upright && background_reach(object, image, reach_x, reach_y)) {
        key.reach_x = reach_x + kReachMargin;
        key.reach_y = reach_y + kReachMargin;
    }
    return true;
}

MonochromeShader::MonochromeShader() : GLSLShader("monochrome", false) {}

MixerShader::MixerShader() : GLSLShader("colormixer", false) {}

void MixerShader::get_uniforms() {
    r_location = glGetUniformLocation(program, "r");
    g_location = glGetUniformLocation(program, "g");
    b_location = glGetUniformLocation(program, "b");
}

void MixerShader::set_uniforms(const ShaderSubject& object) {
    set_bytes_uniform(r_location, object.parameter("r"));
    set_bytes_uniform(g_location, object.parameter("g"));
    set_bytes_uniform(b_location, object.parameter("b"));
}

void MixerShader::key_values(const ShaderSubject& object, std::array<double, 3>& values) const {
    values = {object.parameter("r"), object.parameter("g"), object.parameter("b")};
}

HueShader::HueShader() : GLSLShader("hue", false) {}

void HueShader::get_uniforms() {
    hue_location = glGetUniformLocation(program, "fHue");
}

void HueShader::set_uniforms(const ShaderSubject& object) {
    glUniform1f(hue_location, static_cast<float>(object.parameter("fHue")));
}

void HueShader::key_values(const ShaderSubject& object, std::array<double, 3>& values) const {
    values = {object.parameter("fHue"), 0.0, 0.0};
}

OffsetShader::OffsetShader() : GLSLShader("offset", true) {}

void OffsetShader::get_uniforms() {
    width_location = glGetUniformLocation(program, "width");
    height_location = glGetUniformLocation(program, "height");
}

void OffsetShader::set_uniforms(const ShaderSubject& object) {
    glUniform1f(width_location, static_cast<float>(object.parameter("width")));
    glUniform1f(height_location, static_cast<float>(object.parameter("height")));
}

void OffsetShader::key_values(const ShaderSubject& object, std::array<double, 3>& values) const {
    values = {object.parameter("width"), object.parameter("height"), 0.0};
}

bool OffsetShader::background_reach(const ShaderSubject& object, const Image& image, int& reach_x,
                                    int& reach_y) const {
    if (image.width <= 0 || image.height <= 0) {
        return false;
    }
    // A channel of 1 shifts by the parameter in pixels of the picture, which
    // the box scales to pixels of the copy.
    const double across = std::fabs(static_cast<float>(object.parameter("width"))) *
                          (object.right - object.left) / image.width;
    const double down = std::fabs(static_cast<float>(object.parameter("height"))) *
                        (object.bottom - object.top) / image.height;
    constexpr double kFarthest = 1 << 20;  // past this, copy the whole box
    if (!(across < kFarthest && down < kFarthest)) {
        return false;
    }
    reach_x = static_cast<int>(std::ceil(across));
    reach_y = static_cast<int>(std::ceil(down));
    return true;
}

DodgeBlurShader::DodgeBlurShader() : GLSLShader("dodgeblur", true) {}

void DodgeBlurShader::get_uniforms() {
    vertical_location = glGetUniformLocation(program, "vertical");
    radius_location = glGetUniformLocation(program, "radius");
}

void DodgeBlurShader::set_uniforms(const ShaderSubject& object) {
    glUniform1f(vertical_location, static_cast<float>(object.parameter("vertical")));
    glUniform1f(radius_location, static_cast<float>(object.parameter("radius")));
}

void DodgeBlurShader::key_values(const ShaderSubject& object, std::array<double, 3>& values) const {
    values = {object.parameter("vertical"), object.parameter("radius"), 0.0};
}

void set_shader_path(const std::string& path) {
    shader_folder() = path;
}

const std::string& get_shader_path() {
    return shader_folder();
}

bool read_whole_file(const std::string& path, std::vector<char>& out) {
    if (load_whole_file(path, kMaxShaderSourceBytes, out) != FileReadStatus::Ok) {
        std::printf("Could not load file %s\n", path.c_str());
        return false;
    }
    return true;
}

void create_background_target() {
    BackgroundTarget& target = background_target();
    target.made = true;
    // Sized 0 x 0: a copy gives a texture storage of its box's size.
    const RenderTarget made = create_render_target(0, 0);
    target.copies = {};
    target.copies[0].texture = made.texture;
    target.current = made.texture;
    target.framebuffer = made.framebuffer;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, offscreen_framebuffer());
}

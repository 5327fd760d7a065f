// Background copies; see background_copies.h.
#include "graphics/background_copies.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "core/tuning.h"
#include "graphics/shaded_pixels.h"

namespace {

// The bytes of a copy texture's storage of w x h pixels.
std::size_t storage_bytes(int w, int h) {
    return std::size_t{4} * static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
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
    // The storage's bytes; none without a texture.
    std::size_t bytes() const { return texture == 0 ? 0 : storage_bytes(width, height); }
    void free() {
        if (texture != 0) {
            glDeleteTextures(1, &texture);
        }
        *this = {};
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
// Six: the game draws at most a few kinds of lens at once (the water's
// distortion, a shimmer or two, a blur), each of its own size.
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
// Sixty-four: more than the lenses a busy map draws in one frame, so one read
// serves them all, and few enough that joining them costs nothing.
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

// A background-reading draw's own copy texture in a frame drawn by keys.
struct SlotCopy : SizedTexture {
    bool through_memory = false;  // how the last copy was made
};

}  // namespace

// Everything the copies keep between draws.
struct BackgroundCopyState {
    GLuint source_texture = 0, source_framebuffer = 0;  // the target copied from
    GLuint framebuffer = 0;
    bool made = false;
    std::array<CopyTexture, kCopySizes> copies;
    std::vector<SlotCopy> slots;
    BackgroundCopyPlan plan;
    GLuint current = 0;  // the texture of the last copy
    unsigned uses = 0;
    uint64_t draws = 0;  // the draws into the source counted so far
    FrameRead read;
    std::vector<uint32_t> part;  // the part being copied, kept from copy to copy
};

namespace {

// Parts up to this many pixels are copied through memory (two frames' worth:
// an upright picture's part is at most the frame and its reach around it).
constexpr long long kMemoryCopyLimit = 2LL * tuning::kLogicalWidth * tuning::kLogicalHeight;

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
void draw_copy(BackgroundCopyState& target, const CopyPart& part) {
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
    glBindTexture(GL_TEXTURE_2D, target.source_texture);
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
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.source_framebuffer);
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

// Whether the read still shows the frame outside the boxes it lists: every
// draw since it is listed.
bool read_serves(const FrameRead& read, uint64_t draws) {
    return read.valid && draws - read.draws_at == read.drawn_since.size();
}

// Reads the off-screen image under the part (and the last parts' pixels)
// unless the last read still shows what lies under it.
void read_frame_under(FrameRead& read, const FrameBox& part, uint64_t draws) {
    const FrameBox needed = frame_pixels_for(part);
    const bool still_shows = read_serves(read, draws) && read.held.holds(needed) &&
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
        read.draws_at = draws;
        read.drawn_since.clear();
        ++read.count;
    }
    read.parts[read.parts_seen++ % kRememberedParts] = needed;
}

// The object drawn next (not yet counted in `draws`) is listed over the read:
// it is drawn inside its box, a margin allowed for rounding, when upright. A
// read that no longer serves lists nothing more: a lens whose copy is drawn
// makes no read, and one drawn again box by box at every tick would
// otherwise add to the list for the whole visit.
void list_drawn_over_read(FrameRead& read, const CopyPart& part, bool upright, uint64_t draws) {
    if (!read_serves(read, draws)) {
        read.valid = false;
        read.drawn_since.clear();
        return;
    }
    if (upright) {
        const long long left = part.left, top = part.top;
        read.drawn_since.push_back({left - kCopyReachMargin, top - kCopyReachMargin,
                                    left + part.width + kCopyReachMargin,
                                    top + part.height + kCopyReachMargin});
    } else {
        read.valid = false;
    }
}

// Writes a region of the part, in frame pixels, into the copy texture from
// the frame as read (a read that read_frame_under made or kept for it).
// Pixels of the region outside the frame repeat its edge, as the renderer's
// clamped sampling does.
void copy_region_through_memory(BackgroundCopyState& target, const CopyPart& part,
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
void use_copy_texture(BackgroundCopyState& target, int w, int h) {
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

// Makes current the slot's texture, of the box's size w x h. Null, the slot
// holding no texture, when that storage would take the lenses' own copies
// past their bound: the draw then copies into a shared copy texture.
SlotCopy* use_slot_texture(BackgroundCopyState& target, int slot, int w, int h) {
    if (target.slots.size() <= static_cast<std::size_t>(slot)) {
        target.slots.resize(static_cast<std::size_t>(slot) + 1);
    }
    SlotCopy& copy = target.slots[static_cast<std::size_t>(slot)];
    if (copy.texture == 0 || copy.width != w || copy.height != h) {
        std::size_t held = 0;
        for (const SlotCopy& other : target.slots) {
            held += other.bytes();
        }
        held -= copy.bytes();
        copy.through_memory = false;
        if (held + storage_bytes(w, h) > tuning::kLensCopyBytes) {
            copy.free();
            return nullptr;
        }
        copy.give_storage(w, h);
    }
    target.current = copy.texture;
    return &copy;
}

// The copy of a frame drawn by keys, into the draw's own slot (see
// BackgroundCopyPlan). A copy of some boxes only is made through memory: the
// frame plans one only for a slot whose last copy, of the same draw, went
// through memory too.
void copy_into_slot(BackgroundCopyState& target, SlotCopy& slot, const BackgroundCopyPlan& plan,
                    const CopyPart& part, bool through_memory, bool upright) {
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
        read_frame_under(target.read, bounds_of(regions), target.draws);
        for (const FrameBox& region : regions) {
            copy_region_through_memory(target, part, region);
        }
    }
    list_drawn_over_read(target.read, part, upright, target.draws);
}

}  // namespace

// Of an upright picture whose program says how far it reads, only the part of
// the box on the target and that far around it is copied: the rest of the
// copy is never read.
void BackgroundCopies::copy_under(const ReadingBox& object) {
    BackgroundCopyState& target = *state_;
    if (!target.made) {
        make();
    }
    const int left = object.left, top = object.top, right = object.right, bottom = object.bottom;
    const int w = right - left;
    const int h = bottom - top;

    // The part to copy, in pixels of the box. An empty box has none, and no
    // empty projection to set up.
    long long x0 = 0, y0 = 0, x1 = w, y1 = h;
    const int reach_x = object.reach_x, reach_y = object.reach_y;
    if (w > 0 && h > 0 && object.upright && reach_x >= 0 && reach_y >= 0) {
        auto clamp = [](long long v, int size) { return std::clamp<long long>(v, 0, size); };
        x0 = clamp(-static_cast<long long>(left) - reach_x - kCopyReachMargin, w);
        y0 = clamp(-static_cast<long long>(top) - reach_y - kCopyReachMargin, h);
        x1 = clamp(
            static_cast<long long>(tuning::kLogicalWidth) - left + reach_x + kCopyReachMargin, w);
        y1 = clamp(
            static_cast<long long>(tuning::kLogicalHeight) - top + reach_y + kCopyReachMargin, h);
    }
    // None of the picture shows when the part is empty.
    const bool copies = x0 < x1 && y0 < y1;
    const CopyPart part{left, top, w, h, x0, y0, x1, y1};
    const bool through_memory =
        copies && (x1 - x0) * (y1 - y0) <= kMemoryCopyLimit && copy_is_plain();
    const BackgroundCopyPlan plan = std::exchange(target.plan, BackgroundCopyPlan{});
    if (!plan.copy) {
        // Drawn again for a later box, over the read as its first draw was,
        // from the copy that draw made (its slot's or a shared one), still
        // the current one: only this draw was drawn since.
        list_drawn_over_read(target.read, part, object.upright, target.draws);
        return;
    }
    SlotCopy* slot =
        plan.slot >= 0 ? use_slot_texture(target, plan.slot, part.width, part.height) : nullptr;
    if (slot != nullptr) {
        copy_into_slot(target, *slot, plan, part, through_memory, object.upright);
        return;
    }
    if (through_memory) {
        // Read first: the texture is then chosen among those that no draw
        // still to be finished reads.
        read_frame_under(target.read, part.in_frame(), target.draws);
    }
    use_copy_texture(target, w, h);
    if (through_memory) {
        copy_region_through_memory(target, part, part.in_frame());
        list_drawn_over_read(target.read, part, object.upright, target.draws);
    } else if (copies) {
        draw_copy(target, part);
    }
}

BackgroundCopies::BackgroundCopies() : state_(std::make_unique<BackgroundCopyState>()) {}

BackgroundCopies::~BackgroundCopies() = default;

void BackgroundCopies::set_source(uint32_t texture, uint32_t framebuffer) {
    state_->source_texture = texture;
    state_->source_framebuffer = framebuffer;
}

uint32_t BackgroundCopies::current_texture() const {
    return state_->current;
}

void BackgroundCopies::count_draw() {
    ++state_->draws;
}

int BackgroundCopies::read_count() const {
    return state_->read.count;
}

std::size_t BackgroundCopies::listed_over_read() const {
    return state_->read.drawn_since.size();
}

void BackgroundCopies::plan(const BackgroundCopyPlan& plan) {
    BackgroundCopyState& target = *state_;
    target.plan = plan;
    // A copy made again tells afresh how it was made: a draw that makes none
    // (nothing of it on the frame, or its program not built) leaves none.
    if (plan.copy && plan.slot >= 0 && static_cast<std::size_t>(plan.slot) < target.slots.size()) {
        target.slots[static_cast<std::size_t>(plan.slot)].through_memory = false;
    }
}

bool BackgroundCopies::slot_copied_through_memory(int slot) const {
    const std::vector<SlotCopy>& slots = state_->slots;
    return slot >= 0 && static_cast<std::size_t>(slot) < slots.size() &&
           slots[static_cast<std::size_t>(slot)].through_memory;
}

void BackgroundCopies::release_slots(std::size_t first) {
    std::vector<SlotCopy>& slots = state_->slots;
    for (std::size_t i = first; i < slots.size(); ++i) {
        slots[i].free();
    }
    if (first < slots.size()) {
        slots.resize(first);
    }
}

std::size_t BackgroundCopies::slot_texture_count() const {
    const std::vector<SlotCopy>& slots = state_->slots;
    return static_cast<std::size_t>(std::count_if(
        slots.begin(), slots.end(), [](const SlotCopy& slot) { return slot.texture != 0; }));
}

std::size_t BackgroundCopies::texture_bytes() const {
    std::size_t bytes = 0;
    const auto add = [&bytes](const SizedTexture& copy) { bytes += copy.bytes(); };
    std::for_each(state_->copies.begin(), state_->copies.end(), add);
    std::for_each(state_->slots.begin(), state_->slots.end(), add);
    return bytes;
}

void BackgroundCopies::release() {
    BackgroundCopyState& target = *state_;
    release_slots(0);
    for (CopyTexture& copy : target.copies) {
        copy.free();
    }
    if (target.framebuffer != 0) {
        glDeleteFramebuffersEXT(1, &target.framebuffer);
    }
    const GLuint texture = target.source_texture, framebuffer = target.source_framebuffer;
    target = BackgroundCopyState{};
    target.source_texture = texture;
    target.source_framebuffer = framebuffer;
}

void BackgroundCopies::make() {
    BackgroundCopyState& target = *state_;
    target.made = true;
    // Sized 0 x 0: a copy gives a texture storage of its box's size.
    const RenderTarget made = create_render_target(0, 0);
    target.copies = {};
    target.copies[0].texture = made.texture;
    target.current = made.texture;
    target.framebuffer = made.framebuffer;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.source_framebuffer);
}

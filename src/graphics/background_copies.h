// Background copies: what a draw that reads the frame under it (a lens: the
// offset and blur shaders, the water's distortion) samples instead of the
// frame itself. Before such a draw, the part of the off-screen target under
// the object's box is copied into a texture, which the draw reads on its
// second texture unit. A frame drawn plainly shares a few copy textures, one
// for each of the last few box sizes; a frame drawn by keys gives each of its
// reading draws a slot, a copy texture of its own that keeps what lay under
// the draw, so that only the boxes drawn again need copying again, as long
// as those textures stay within a bound (core/tuning.h). Small parts are
// copied through memory from one read of the target, which serves every part
// copied until something else is drawn over it.
//
// One object holds all of it for the frame that draws into the target; the
// frame counts its draws into it, plans each reading draw's copy, and frees
// the textures when their draws are gone. Depends on OpenGL,
// graphics/render_target.h and core/tuning.h only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/render_target.h"

// An upright picture's box lies less than this many pixels from the edges
// the picture is drawn to, on each side: a scaled box rounds them to whole
// pixels.
inline constexpr double kBoxRounding = 1.0;

// Pixels a copy reaches beyond what a program reads: the linear filter's
// neighbour, and the box and the drawn picture differing by the rounding of
// a scaled box.
inline constexpr int kCopyReachMargin = 4;

// The box of an object whose draw reads what lies under it, on the frame.
struct ReadingBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    // The picture is drawn unturned, unmirrored and at positive scales, and
    // fills its box (to kBoxRounding), so each of its pixels lies at its own
    // place in the box.
    bool upright = false;
    // How far from its own place, in pixels of the copy, a pixel of the
    // upright picture may read; -1 when it may read anywhere in the box.
    int reach_x = -1, reach_y = -1;
};

// How the next copy is made. The copy goes into the draw's own slot (its
// place among the frame's reading draws, in draw order), which keeps what
// lay under the draw when it was last copied: only inside the boxes given
// (the frame's redrawn boxes), the rest of the slot kept, or of the whole
// part when none are given; or not at all, when the draw was copied for an
// earlier box of the same frame draw. Slot -1 takes one of the shared copy
// textures, as a frame drawn plainly does, and so does a slot whose texture
// would take the slots' textures past tuning::kLensCopyBytes: it holds none.
struct BackgroundCopyPlan {
    int slot = -1;
    const std::vector<PixelBox>* boxes = nullptr;
    bool copy = true;
};

struct BackgroundCopyState;

class BackgroundCopies {
public:
    BackgroundCopies();
    // Makes no GL call: release() frees the textures while the context is current.
    ~BackgroundCopies();
    BackgroundCopies(const BackgroundCopies&) = delete;
    BackgroundCopies& operator=(const BackgroundCopies&) = delete;

    // The off-screen colour texture and framebuffer the frame is drawn into:
    // copies read from it and leave its framebuffer bound.
    void set_source(uint32_t texture, uint32_t framebuffer);

    // Copies what lies under the box into a copy texture, top-left of the
    // box at texture coordinate (0, 0), as the plan says, and makes it the
    // current one. Of an upright picture that tells its reach, only the part
    // of the box on the frame and that far around it is copied.
    void copy_under(const ReadingBox& box);
    // The texture of the last copy.
    uint32_t current_texture() const;

    // Counts a draw into the source: the frame counts its clear and each
    // backdrop, paste picture and object drawn. A copy reuses the last read
    // of the source only while the count says that nothing but reading
    // draws, whose boxes it knows, was drawn since.
    void count_draw();
    // How many times copies have read the source (for tests and benchmarks).
    int read_count() const;
    // How many draws the last read lists as drawn over it (for tests).
    std::size_t listed_over_read() const;

    // How the next copy is made; taken by that copy.
    void plan(const BackgroundCopyPlan& plan);
    // Whether the slot's last copy went through memory, where a copy of only
    // some boxes is made; false for a slot never copied.
    bool slot_copied_through_memory(int slot) const;
    // Frees the copy textures of the slots from `first` on: the draws that
    // held them are gone.
    void release_slots(std::size_t first);
    // How many slots hold a copy texture.
    std::size_t slot_texture_count() const;
    // The storage of every copy texture, in bytes.
    std::size_t texture_bytes() const;
    // Frees every texture, the framebuffer and the read: the visit is over.
    void release();

private:
    // Makes the framebuffer and the first copy texture, at the first copy.
    void make();

    std::unique_ptr<BackgroundCopyState> state_;
};

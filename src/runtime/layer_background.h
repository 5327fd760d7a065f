// LayerBackground: a layer's paste surface. Object pictures are pasted into an
// 800x512 RGBA picture (premultiplied colour) drawn between the layer's
// backdrops and its instances, or stamped into an 864x576 obstacle mask that
// covers the frame from -32 to 831 and -32 to 543 and that background
// collision tests read. Pastes are only queued when requested; the picture and
// mask are brought up to the queue when a draw or a background test next needs
// them, so the result depends only on the queue. No GL is touched before
// the first draw: a background is made from event code during the update.
// Depends on runtime/collision.h and graphics/image.h.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/tuning.h"
#include "runtime/collision.h"

class Image;
struct DrawKey;

// A background's buffer: a fixed number of bytes, all zero at first, from
// calloc. A block that large comes as fresh pages the system zeroes when
// first touched, so a new background costs only the pages its pastes reach,
// not a write of megabytes.
class ZeroedBytes {
public:
    explicit ZeroedBytes(std::size_t size)
        : bytes_(static_cast<uint8_t*>(std::calloc(size, 1))), size_(size) {
        if (bytes_ == nullptr) {
            throw std::bad_alloc();
        }
    }
    uint8_t* data() { return bytes_.get(); }
    const uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    uint8_t& operator[](std::size_t i) { return bytes_[i]; }
    const uint8_t& operator[](std::size_t i) const { return bytes_[i]; }
    bool operator==(const ZeroedBytes& other) const {
        return size_ == other.size_ && std::memcmp(data(), other.data(), size_) == 0;
    }

private:
    struct Free {
        void operator()(uint8_t* block) const { std::free(block); }
    };
    std::unique_ptr<uint8_t[], Free> bytes_;
    std::size_t size_;
};

// One queued paste: the source rectangle (src_x, src_y, width, height) of the
// image goes to the frame position (x, y). Type 1 stamps into the obstacle
// mask, any other type blends into the picture.
struct PasteRecord {
    int x, y;
    int src_x, src_y;
    int width, height;
    Image* image;  // not owned
    int type;
};

class LayerBackground {
public:
    // The picture covers the logical screen; the mask reaches a margin beyond it.
    static constexpr int kMaskMargin = 32;
    static constexpr int kMaskWidth = tuning::kLogicalWidth + 2 * kMaskMargin;    // 864
    static constexpr int kMaskHeight = tuning::kLogicalHeight + 2 * kMaskMargin;  // 576
    static constexpr int kObstacleType = 1;
    // The picture is tracked in cells: one not touched by a paste since the
    // last reset is clear, and drawing it would change no pixel.
    static constexpr int kCellSize = 32;
    static constexpr int kCellColumns = tuning::kLogicalWidth / kCellSize;  // 25
    static constexpr int kCellRows = tuning::kLogicalHeight / kCellSize;    // 16
    static_assert(kCellColumns * kCellSize == tuning::kLogicalWidth &&
                  kCellRows * kCellSize == tuning::kLogicalHeight);

    LayerBackground();
    ~LayerBackground();  // deletes the texture when one was made

    LayerBackground(const LayerBackground&) = delete;
    LayerBackground& operator=(const LayerBackground&) = delete;

    // Empties the picture and the mask (and the queue when asked).
    void reset(bool clear_queue);
    // Deferred: queues the paste. Immediate: blends or stamps the part of the
    // rectangle that lies in the image and in the target area now.
    void paste(Image* image, int x, int y, int src_x, int src_y, int w, int h, int type,
               bool deferred);
    // Brings picture and mask up to the whole queue when pastes are pending:
    // the same bytes as replaying the queue onto clear buffers. Only the
    // records queued since the last flush are applied, unless a reset without
    // clearing the queue or an immediate paste came in between.
    void flush();
    // Draws the picture over the whole logical screen (GL); makes the texture at
    // the first call and uploads the picture when it changed. On the pixel
    // grid only the touched cells are uploaded and drawn, with nearest
    // sampling; the rest is clear and would leave every pixel as it is.
    void draw();
    // What the draw depends on (after replaying pending pastes): the
    // picture's version, which every reset and paste changes. Always told.
    bool get_draw_key(DrawKey& key);
    // Makes the texture, holding the picture as it stands, when there is
    // none yet (GL). A software renderer writes fresh texture storage page by
    // page, which costs a first draw milliseconds; made ahead, it does not.
    void make_texture();
    // Whether the shape meets an obstacle of the mask, after replaying pending
    // pastes. Same answer as collide_shapes(shape, &mask_shape).
    bool overlaps(const CollisionBase* shape);

    // Byte of the obstacle mask at frame position (x, y); 0 outside the mask.
    uint8_t obstacle_at(int x, int y) const;
    // RGBA bytes of the picture at (x, y), 0 <= x < 800, 0 <= y < 512.
    const uint8_t* picture_at(int x, int y) const {
        return &picture[(static_cast<std::size_t>(y) * tuning::kLogicalWidth + x) * 4];
    }

    static uint64_t next_version() {
        static uint64_t last = 0;
        return ++last;
    }

    // Written by pastes only: a reset clears just what they reached.
    ZeroedBytes mask;      // kMaskWidth x kMaskHeight, row-major
    ZeroedBytes picture;   // the logical screen in RGBA, top row first
    bool dirty = true;     // changed since the last upload
    bool pending = false;  // pastes queued since the last rebuild
    uint32_t texture = 0;  // 0 until the first draw
    // Changed by every reset and paste to a number no background of the
    // process had: a later background's picture cannot pass for this one's.
    uint64_t version = next_version();
    MaskCollision mask_shape;        // over the mask, box (-32, -32, 832, 544)
    std::vector<PasteRecord> queue;  // only ever appended to, by paste
    // Cells of the picture a paste touched since the last reset, row-major.
    std::array<bool, kCellColumns * kCellRows> touched{};

private:
    // Blends or stamps one paste now.
    void apply(const PasteRecord& record);
    // Empties the picture and the mask.
    void clear_buffers();
    // Draws the whole picture with linear filtering, uploading it whole.
    void draw_whole();
    // Draws the touched cells, uploading the rows that hold them.
    void draw_touched(int first_row, int end_row);
    // Sets the bound texture's filters when they differ from what they are.
    void use_nearest_sampling(bool nearest);

    bool texture_whole_ = false;     // the texture holds the whole picture as it is
    bool nearest_sampling_ = false;  // the texture's filters now
    // The buffers hold the queue's first applied_ records and nothing else,
    // unless replay_whole_ says a flush must start again from clear buffers.
    std::size_t applied_ = 0;
    bool replay_whole_ = false;
    // Rows of the mask a stamp reached since the last clear; the rest is clear.
    int mask_first_row_ = kMaskHeight;
    int mask_end_row_ = 0;
};

// The paste surface of a layer; see layer_background.h.
#include "runtime/layer_background.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>

#include "core/numeric.h"
#include "graphics/draw_origin.h"
#include "graphics/image.h"
#include "graphics/shaded_pixels.h"
#include "runtime/frame_object.h"

LayerBackground::LayerBackground()
    : mask(static_cast<std::size_t>(kMaskWidth) * kMaskHeight),
      picture(static_cast<std::size_t>(tuning::kLogicalWidth) * tuning::kLogicalHeight * 4),
      mask_shape(mask.data(), -kMaskMargin, -kMaskMargin, tuning::kLogicalWidth + kMaskMargin,
                 tuning::kLogicalHeight + kMaskMargin) {
    reset(true);
}

LayerBackground::~LayerBackground() {
    if (texture != 0) {
        glDeleteTextures(1, &texture);
    }
}

void LayerBackground::reset(bool clear_queue) {
    clear_buffers();
    pending = false;
    if (clear_queue) {
        queue.clear();
    }
}

void LayerBackground::clear_buffers() {
    // The buffers keep their size for the background's whole life, so the
    // mask shape can keep pointing at the mask. Only what pastes reached
    // since the last clear is cleared, the rest being clear already: a map
    // change resets every background, and the picture alone is 1.6 MB. One
    // memset per row: a byte loop is many times slower wherever the
    // compiler keeps it one (sanitizer builds check each store).
    for (int row = 0; row < kCellRows; ++row) {
        const bool* cells = &touched[static_cast<std::size_t>(row) * kCellColumns];
        int first = 0;
        while (first < kCellColumns && !cells[first]) {
            ++first;
        }
        if (first == kCellColumns) {
            continue;
        }
        int end = kCellColumns;
        while (!cells[end - 1]) {
            --end;
        }
        const std::size_t bytes = static_cast<std::size_t>(end - first) * kCellSize * 4;
        for (int y = row * kCellSize; y < (row + 1) * kCellSize; ++y) {
            std::memset(&picture[(static_cast<std::size_t>(y) * tuning::kLogicalWidth +
                                  static_cast<std::size_t>(first) * kCellSize) *
                                 4],
                        0, bytes);
        }
    }
    if (mask_first_row_ < mask_end_row_) {
        std::memset(&mask[static_cast<std::size_t>(mask_first_row_) * kMaskWidth], 0,
                    static_cast<std::size_t>(mask_end_row_ - mask_first_row_) * kMaskWidth);
    }
    mask_first_row_ = kMaskHeight;
    mask_end_row_ = 0;
    mask_shape.box_only = false;
    touched.fill(false);
    dirty = true;
    version = next_version();
    applied_ = 0;
    replay_whole_ = false;
}

namespace {

// The index of the first of the row's runs that ends after the column: the
// run that holds it.
std::size_t run_holding(std::span<const AlphaRun> runs, long long column) {
    std::size_t low = 0;
    std::size_t high = runs.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (runs[middle].end <= column) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

// Blends a pixel into the premultiplied picture's pixel. For an opaque pixel
// it gives exactly the source, for a clear one it leaves the target as it is
// (checked for every byte value), so those need not come here.
void blend_premultiplied(uint8_t* target, uint32_t source) {
    const uint8_t a = static_cast<uint8_t>(source >> 24);
    const float alpha = static_cast<float>(a) / 255.0f;
    const float beta = 1.0f - alpha;
    for (int c = 0; c < 3; ++c) {
        const double s = static_cast<double>((source >> (8 * c)) & 0xFF);
        target[c] = static_cast<uint8_t>(truncate_to_int(s * static_cast<double>(alpha) +
                                                         target[c] * static_cast<double>(beta)));
    }
    target[3] = static_cast<uint8_t>(truncate_to_int(
        (target[3] / 255.0 * static_cast<double>(beta) + static_cast<double>(alpha)) * 255.0));
}

}  // namespace

void LayerBackground::paste(Image* image, int x, int y, int src_x, int src_y, int w, int h,
                            int type, bool deferred) {
    if (deferred) {
        queue.push_back(PasteRecord{x, y, src_x, src_y, w, h, image, type});
        pending = true;
        return;
    }
    dirty = true;
    version = next_version();
    apply(PasteRecord{x, y, src_x, src_y, w, h, image, type});
    // The paste is not in the queue: a rebuild must start from clear buffers,
    // as the queue alone makes them.
    replay_whole_ = true;
}

void LayerBackground::apply(const PasteRecord& record) {
    const auto [x, y, src_x, src_y, w, h, image, type] = record;
    if (image == nullptr || image->pixels == nullptr) {
        // Pixels loaded later would show at the next rebuild.
        replay_whole_ = true;
        return;
    }
    // Clip the rectangle to the image and to the target area (the mask reaches
    // 32 pixels beyond the picture on every side). 64-bit bounds keep far-away
    // positions from overflowing.
    const bool obstacle = type == kObstacleType;
    const long long area_x0 = obstacle ? -kMaskMargin : 0;
    const long long area_y0 = obstacle ? -kMaskMargin : 0;
    const long long area_x1 =
        obstacle ? tuning::kLogicalWidth + kMaskMargin : tuning::kLogicalWidth;  // exclusive
    const long long area_y1 =
        obstacle ? tuning::kLogicalHeight + kMaskMargin : tuning::kLogicalHeight;
    const long long i0 = std::max({0LL, -static_cast<long long>(src_x), area_x0 - x});
    const long long i1 = std::min(
        {static_cast<long long>(w), static_cast<long long>(image->width) - src_x, area_x1 - x});
    const long long j0 = std::max({0LL, -static_cast<long long>(src_y), area_y0 - y});
    const long long j1 = std::min(
        {static_cast<long long>(h), static_cast<long long>(image->height) - src_y, area_y1 - y});
    if (!obstacle && i0 < i1 && j0 < j1) {
        const int first_column = static_cast<int>((x + i0) / kCellSize);
        const int end_column = static_cast<int>((x + i1 - 1) / kCellSize) + 1;
        for (int row = static_cast<int>((y + j0) / kCellSize);
             row <= static_cast<int>((y + j1 - 1) / kCellSize); ++row) {
            std::fill_n(&touched[static_cast<std::size_t>(row) * kCellColumns + first_column],
                        end_column - first_column, true);
        }
    }
    // Row by row through pointers, run by run of the picture's alpha: a
    // stamp ORs the alpha into the mask, a picture paste blends into the
    // picture. A clear pixel leaves both as they are, and an opaque one sets
    // its mask byte whole and gives exactly its colour in the picture: a run
    // of either is skipped or written at once, only partly clear pixels one
    // by one.
    const AlphaRuns& alpha_runs = *image->alpha_runs();
    const long long first = src_x + i0;  // the source columns pasted
    const long long last = src_x + i1;
    for (long long j = j0; j < j1 && i0 < i1; ++j) {
        const int source_y = static_cast<int>(src_y + j);
        const uint32_t* source_row = image->pixel_at(static_cast<int>(first), source_y);
        const std::span<const AlphaRun> runs = alpha_runs.row(source_y);
        const int ty = static_cast<int>(y + j);
        const int tx = static_cast<int>(x + i0);
        uint8_t* target;
        if (obstacle) {
            mask_first_row_ = std::min(mask_first_row_, ty + kMaskMargin);
            mask_end_row_ = std::max(mask_end_row_, ty + kMaskMargin + 1);
            target = &mask[static_cast<std::size_t>(ty + kMaskMargin) * kMaskWidth +
                           static_cast<std::size_t>(tx + kMaskMargin)];
        } else {
            target = &picture[(static_cast<std::size_t>(ty) * tuning::kLogicalWidth + tx) * 4];
        }
        // Each run, or the part of it pasted: pixels begin to end of source_row.
        long long column = first;
        for (std::size_t r = run_holding(runs, first); column < last && r < runs.size(); ++r) {
            const long long run_end = runs[r].end < last ? runs[r].end : last;
            const auto begin = static_cast<std::size_t>(column - first);
            const auto end = static_cast<std::size_t>(run_end - first);
            column = run_end;
            if (runs[r].kind == AlphaRun::Clear) {
                continue;
            }
            if (runs[r].kind == AlphaRun::Opaque) {
                if (obstacle) {
                    std::memset(target + begin, 0xFF, end - begin);
                } else {
                    std::memcpy(target + begin * 4, source_row + begin, (end - begin) * 4);
                }
                continue;
            }
            for (std::size_t i = begin; i < end; ++i) {
                if (obstacle) {
                    target[i] |= static_cast<uint8_t>(source_row[i] >> 24);
                } else {
                    blend_premultiplied(target + i * 4, source_row[i]);
                }
            }
        }
    }
}

void LayerBackground::flush() {
    if (!pending) {
        return;
    }
    // Pastes apply in order, each onto what the ones before it left: when the
    // buffers hold the queue's first records and nothing else, applying the
    // rest leaves the same bytes as replaying the whole queue onto clear ones.
    if (replay_whole_ || applied_ > queue.size()) {
        clear_buffers();
    }
    dirty = true;
    version = next_version();
    pending = false;
    for (; applied_ < queue.size(); ++applied_) {
        apply(queue[applied_]);
    }
}

void LayerBackground::draw() {
    flush();
    int first_row = kCellRows;
    int end_row = 0;
    for (int row = 0; row < kCellRows; ++row) {
        const auto cells = touched.begin() + static_cast<std::ptrdiff_t>(row) * kCellColumns;
        if (std::find(cells, cells + kCellColumns, true) != cells + kCellColumns) {
            first_row = std::min(first_row, row);
            end_row = row + 1;
        }
    }
    if (first_row == kCellRows) {
        // Nothing was pasted into the picture (a layer of obstacles only):
        // it is clear everywhere.
        dirty = false;
        return;
    }
    make_texture();
    // The picture holds premultiplied colour.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (on_whole_pixel(0.0, 0.0)) {
        draw_touched(first_row, end_row);
    } else {
        draw_whole();
    }
    dirty = false;
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

bool LayerBackground::get_draw_key(DrawKey& key) {
    flush();
    key.kind = DrawKind::LayerBackground;
    key.picture = version;
    key.left = key.top = 0;
    key.right = tuning::kLogicalWidth;
    key.bottom = tuning::kLogicalHeight;
    return true;
}

void LayerBackground::make_texture() {
    if (texture != 0) {
        return;
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The storage is given the picture as it stands: every page of it is
    // written here, once, and the picture need not be uploaded again until
    // it changes.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tuning::kLogicalWidth, tuning::kLogicalHeight, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    nearest_sampling_ = false;
    texture_whole_ = true;
    dirty = false;
}

void LayerBackground::use_nearest_sampling(bool nearest) {
    if (nearest_sampling_ == nearest) {
        return;
    }
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    nearest_sampling_ = nearest;
}

void LayerBackground::draw_whole() {
    if (dirty || !texture_whole_) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tuning::kLogicalWidth, tuning::kLogicalHeight,
                        GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
        texture_whole_ = true;
    }
    use_nearest_sampling(false);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2d(0.0, 0.0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2d(tuning::kLogicalWidth, 0.0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2d(tuning::kLogicalWidth, tuning::kLogicalHeight);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2d(0.0, tuning::kLogicalHeight);
    glEnd();
    const double w = tuning::kLogicalWidth, h = tuning::kLogicalHeight;
    count_shaded_quad({0, w, w, 0}, {0, 0, h, h}, ShadedKind::Layer);
}

void LayerBackground::draw_touched(int first_row, int end_row) {
    // Each texel lands on one pixel and is read alone, so only the touched
    // cells' texels need to be current.
    if (dirty) {
        const int top = first_row * kCellSize;
        const int rows = (end_row - first_row) * kCellSize;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, tuning::kLogicalWidth, rows, GL_RGBA,
                        GL_UNSIGNED_BYTE, picture_at(0, top));
        texture_whole_ = first_row == 0 && end_row == kCellRows;
    }
    use_nearest_sampling(true);

    // Runs of touched cells, a rectangle per run, grown downwards while the
    // rows below have the same runs: one draw call for the whole picture.
    struct Run {
        int first, end;
        bool operator==(const Run&) const = default;
    };
    auto runs_of = [this](int row) {
        std::vector<Run> runs;
        const bool* cells = &touched[static_cast<std::size_t>(row) * kCellColumns];
        for (int column = 0; column < kCellColumns;) {
            if (!cells[column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < kCellColumns && cells[column]) {
                ++column;
            }
            runs.push_back({first, column});
        }
        return runs;
    };
    auto quad = [](int left, int top, int right, int bottom) {
        const float s0 = static_cast<float>(left) / tuning::kLogicalWidth;
        const float s1 = static_cast<float>(right) / tuning::kLogicalWidth;
        const float t0 = static_cast<float>(top) / tuning::kLogicalHeight;
        const float t1 = static_cast<float>(bottom) / tuning::kLogicalHeight;
        glTexCoord2f(s0, t0);
        glVertex2i(left, top);
        glTexCoord2f(s1, t0);
        glVertex2i(right, top);
        glTexCoord2f(s1, t1);
        glVertex2i(right, bottom);
        glTexCoord2f(s0, t1);
        glVertex2i(left, bottom);
        const double l = left, t = top, r = right, b = bottom;
        count_shaded_quad({l, r, r, l}, {t, t, b, b}, ShadedKind::Layer);
    };
    glBegin(GL_QUADS);
    int band_top = first_row;
    std::vector<Run> band = runs_of(first_row);
    for (int row = first_row + 1; row <= end_row; ++row) {
        std::vector<Run> next = row < end_row ? runs_of(row) : std::vector<Run>{};
        if (row < end_row && next == band) {
            continue;
        }
        for (const Run& run : band) {
            quad(run.first * kCellSize, band_top * kCellSize, run.end * kCellSize, row * kCellSize);
        }
        band = std::move(next);
        band_top = row;
    }
    glEnd();
}

namespace {

// Whether any of the n bytes at row is set. Eight bytes are tested at a time:
// a sprite in the air tests every row of its box, and this is most of its cost.
bool any_obstacle(const uint8_t* row, int n) {
    uint64_t any = 0;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, row + i, sizeof word);
        any |= word;
    }
    for (; i < n; ++i) {
        any |= row[i];
    }
    return any != 0;
}

}  // namespace

bool LayerBackground::overlaps(const CollisionBase* shape) {
    if (shape == nullptr) {
        return false;
    }
    flush();
    int ax1, ay1, ax2, ay2;
    shape->get_box(ax1, ay1, ax2, ay2);
    const int bx1 = mask_shape.x1, by1 = mask_shape.y1;
    const int bx2 = mask_shape.x2, by2 = mask_shape.y2;
    if (!(ax2 > bx1 && ay2 > by1 && ax1 < bx2 && ay1 < by2)) {
        return false;
    }
    // The mask shape is never box-only, so the answer is whether some pixel of
    // the intersection is solid in both. Rows without any obstacle byte are
    // skipped in one pass, and the shape is asked only where the mask is set.
    const int left = std::max(ax1, bx1), top = std::max(ay1, by1);
    const int right = std::min(ax2, bx2), bottom = std::min(ay2, by2);
    for (int ty = top; ty < bottom; ++ty) {
        const uint8_t* row = &mask[static_cast<std::size_t>(ty - by1) * kMaskWidth + (left - bx1)];
        const int n = right - left;
        if (!any_obstacle(row, n)) {
            continue;
        }
        for (int i = 0; i < n; ++i) {
            if (row[i] != 0 && shape->test_pixel(left - ax1 + i, ty - ay1)) {
                return true;
            }
        }
    }
    return false;
}

uint8_t LayerBackground::obstacle_at(int x, int y) const {
    if (x < -kMaskMargin || x >= tuning::kLogicalWidth + kMaskMargin || y < -kMaskMargin ||
        y >= tuning::kLogicalHeight + kMaskMargin) {
        return 0;
    }
    return mask[static_cast<std::size_t>(y + kMaskMargin) * kMaskWidth + x + kMaskMargin];
}

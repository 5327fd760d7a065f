// The sprite transform and its pixel test; see sprite_collision.h.
#include "runtime/sprite_collision.h"

#include <algorithm>
#include <cmath>

#include "core/numeric.h"
#include "graphics/image.h"
#include "runtime/frame_object.h"

namespace {
constexpr double kRadiansPerDegree = 0.017453292519943295;
// Boxes larger than this (a picture scaled far up) are solved point by point
// at every test instead of keeping their answers.
constexpr std::size_t kMaxAnswers = std::size_t{1} << 20;
// Boxes larger than this get no bit mask; their tests scan pixels.
constexpr std::size_t kMaxMaskPoints = std::size_t{1} << 20;
}  // namespace

RotatedBounds rotated_bounds(int w, int h, double c, double s, double sx, double sy) {
    const double wd = w;
    const double hd = h;
    // Corners: top-left (0, 0), top-right, bottom-left, bottom-right. The
    // bottom-right sums use the untruncated products and truncate once.
    const int xs[4] = {0, truncate_to_int(wd * sx * c), truncate_to_int(hd * sy * s),
                       truncate_to_int(wd * sx * c + hd * sy * s)};
    const int ys[4] = {0, truncate_to_int(static_cast<double>(-w) * sx * s),
                       truncate_to_int(hd * sy * c), truncate_to_int(hd * sy * c - wd * sx * s)};
    return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
            *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4)};
}

void SpriteCollision::update_transform() {
    if (picture == nullptr) {
        return;
    }
    transformed = x_scale != 1.0 || y_scale != 1.0 || angle != 0.0;
    answers_width_ = answers_height_ = 0;
    masks_[0].ready = masks_[1].ready = false;
    points_asked_ = 0;
    if (!transformed) {
        width = picture->width;
        height = picture->height;
        hot_x = picture->hot_x;
        hot_y = picture->hot_y;
        return;
    }
    cos_angle = std::cos(angle * kRadiansPerDegree);
    sin_angle = std::sin(angle * kRadiansPerDegree);
    const RotatedBounds b =
        rotated_bounds(picture->width, picture->height, cos_angle, sin_angle, x_scale, y_scale);
    min_x = b.min_x;
    min_y = b.min_y;
    max_x = b.max_x;
    max_y = b.max_y;
    width = max_x - min_x;
    height = max_y - min_y;
    transform_point(picture->hot_x, picture->hot_y, hot_x, hot_y);
}

void SpriteCollision::transform_point(int px, int py, int& out_x, int& out_y) const {
    if (!transformed) {
        out_x = px;
        out_y = py;
        return;
    }
    const double x = px;
    const double y = py;
    out_x = truncate_to_int(x * x_scale * cos_angle + y * y_scale * sin_angle) - min_x;
    out_y = truncate_to_int(y * y_scale * cos_angle - x * x_scale * sin_angle) - min_y;
}

void SpriteCollision::get_box(int& x1, int& y1, int& x2, int& y2) const {
    if (picture == nullptr) {
        x1 = x2 = owner->x;
        y1 = y2 = owner->y;
        return;
    }
    const int hx = transformed ? hot_x : picture->hot_x;
    const int hy = transformed ? hot_y : picture->hot_y;
    x1 = owner->x - hx;
    y1 = owner->y - hy;
    x2 = x1 + width;
    y2 = y1 + height;
}

bool SpriteCollision::test_pixel(int x, int y) const {
    if (picture == nullptr) {
        return false;
    }
    ++points_asked_;
    // A scan asks many points through the inverse transform, and the same ones
    // again every tick while the transform stays: each point of the box is
    // solved once, at its first test, and its answer kept until the transform
    // changes.
    if (static_cast<unsigned>(x) < static_cast<unsigned>(answers_width_) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(answers_height_)) {
        uint8_t& answer = answers_[static_cast<std::size_t>(y) * answers_width_ + x];
        if (answer == 0) {
            answer = solve(x, y);
        }
        return (answer >> (box_only ? 1 : 2)) & 1;
    }
    if (!transformed) {
        return box_only || (*picture->pixel_at(x, y) >> 24) != 0;
    }
    const std::size_t area = static_cast<std::size_t>(std::max(width, 0)) *
                             static_cast<std::size_t>(std::max(height, 0));
    if (answers_width_ == 0 && area > 0 && area <= kMaxAnswers) {
        answers_.assign(area, 0);
        answers_width_ = width;
        answers_height_ = height;
        --points_asked_;  // asked again at once
        return test_pixel(x, y);
    }
    return (solve(x, y) >> (box_only ? 1 : 2)) & 1;
}

uint8_t SpriteCollision::solve(int x, int y) const {
    constexpr uint8_t kKnown = 1, kInside = 2, kOpaque = 4;
    // The inverse transform divides by the scales: a flattened (0) sprite or a
    // scale that is not a number has no pixels to hit. A mirrored (negative)
    // one keeps its pixels, mirrored by the same formula.
    if (!has_solid_points()) {
        return kKnown;
    }
    const double bx = static_cast<double>(x) + min_x;
    const double by = static_cast<double>(y) + min_y;
    const int u = truncate_to_int(u_numerator(bx, by) / x_scale);
    if (u < 0 || u >= picture->width) {
        return kKnown;
    }
    const int v = truncate_to_int(v_numerator(bx, by) / y_scale);
    if (v < 0 || v >= picture->height) {
        return kKnown;
    }
    return kKnown | kInside | ((*picture->pixel_at(u, v) >> 24) != 0 ? kOpaque : 0);
}

std::size_t SpriteCollision::mask_points() const {
    if (picture == nullptr || width <= 0 || height <= 0) {
        return 0;
    }
    // Untransformed, the pixels are read where the box says: only while the
    // box is still the picture's own rectangle.
    if (!transformed &&
        (picture->pixels == nullptr || width != picture->width || height != picture->height)) {
        return 0;
    }
    const std::size_t points = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    return points <= kMaxMaskPoints ? points : 0;
}

bool SpriteCollision::offers_bit_mask() const {
    if (picture == nullptr) {
        return false;
    }
    const KeptMask& kept = masks_[box_only ? 1 : 0];
    if (kept.ready && kept.picture == picture && kept.pixels == picture->pixels) {
        return true;
    }
    // Making a mask costs about as much as answering half as many pixel tests
    // as it has points: once that many were asked under this transform, the
    // mask is worth its price, and the cost of all tests stays within about
    // twice the cheaper of scanning always and making the mask at once.
    const std::size_t points = mask_points();
    return points != 0 && points_asked_ >= points / 2;
}

const BitMask* SpriteCollision::bit_mask(bool make) const {
    if (picture == nullptr) {
        return nullptr;
    }
    KeptMask& kept = masks_[box_only ? 1 : 0];
    if (kept.ready && kept.picture == picture && kept.pixels == picture->pixels) {
        return &kept.bits;
    }
    if (!make || mask_points() == 0) {
        return nullptr;
    }
    build_mask(kept.bits, box_only);
    kept.ready = true;
    kept.picture = picture;
    kept.pixels = picture->pixels;
    return &kept.bits;
}

void SpriteCollision::build_mask(BitMask& mask, bool boxes) const {
    mask.reset(width, height);
    if (transformed) {
        build_turned_mask(mask, boxes);
        return;
    }
    for (int y = 0; y < height; ++y) {
        if (boxes) {
            mask.set_span(y, 0, width);
            continue;
        }
        uint64_t* row = mask.row(y);
        const uint32_t* pixels = picture->pixel_at(0, y);
        for (int x = 0; x < width; ++x) {
            row[x >> 6] |= static_cast<uint64_t>((pixels[x] >> 24) != 0) << (x & 63);
        }
    }
}

namespace {

// The first x in [lo, hi) for which holds(x) is true, hi when none, for a
// holds that is false up to some x and true from there on. Searched outward
// from the hint (the answer of the row above, usually a step or two away).
template <typename Holds>
int first_holding(int lo, int hi, int hint, const Holds& holds) {
    if (lo >= hi) {
        return hi;
    }
    hint = std::clamp(hint, lo, hi - 1);
    // holds is false at below (or below is lo - 1) and true at above (or above
    // is hi); the answer lies in (below, above].
    int below = lo - 1;
    int above = hi;
    int step = 1;
    if (holds(hint)) {
        above = hint;
        for (;;) {
            const int probe = above - step;
            if (probe < lo) {
                break;
            }
            if (!holds(probe)) {
                below = probe;
                break;
            }
            above = probe;
            step *= 2;
        }
    } else {
        below = hint;
        for (;;) {
            const int probe = below + step;
            if (probe >= hi) {
                break;
            }
            if (holds(probe)) {
                above = probe;
                break;
            }
            below = probe;
            step *= 2;
        }
    }
    while (above - below > 1) {
        const int mid = below + (above - below) / 2;
        if (holds(mid)) {
            above = mid;
        } else {
            below = mid;
        }
    }
    return above;
}

}  // namespace

void SpriteCollision::build_turned_mask(BitMask& mask, bool boxes) const {
    if (!has_solid_points()) {
        return;
    }
    const int pw = picture->width;
    const int ph = picture->height;
    // Along a row, u and v each move one way only (every step of their
    // arithmetic is a correctly rounded, hence monotone, operation), so the
    // points inside the turned picture are one run of the row: where u and v
    // both lie in the picture. Each of its four ends is where a monotone test
    // turns true. A negative scale turns the direction round.
    const bool u_rises = (cos_angle >= 0.0) == (x_scale > 0.0);
    const bool v_rises = (sin_angle >= 0.0) == (y_scale > 0.0);
    int hints[4] = {0, 0, 0, 0};
    for (int y = 0; y < height; ++y) {
        const double by = static_cast<double>(y) + min_y;
        const auto u_at = [&](int x) {
            return truncate_to_int(u_numerator(static_cast<double>(x) + min_x, by) / x_scale);
        };
        const auto v_at = [&](int x) {
            return truncate_to_int(v_numerator(static_cast<double>(x) + min_x, by) / y_scale);
        };
        // The run where 0 <= u < pw: from the first x past the low side to the
        // first x past the high side, in the direction u moves.
        const auto u_low = [&](int x) { return u_rises ? u_at(x) >= 0 : u_at(x) < pw; };
        const auto u_high = [&](int x) { return u_rises ? u_at(x) >= pw : u_at(x) < 0; };
        const auto v_low = [&](int x) { return v_rises ? v_at(x) >= 0 : v_at(x) < ph; };
        const auto v_high = [&](int x) { return v_rises ? v_at(x) >= ph : v_at(x) < 0; };
        hints[0] = first_holding(0, width, hints[0], u_low);
        hints[1] = first_holding(0, width, hints[1], u_high);
        hints[2] = first_holding(0, width, hints[2], v_low);
        hints[3] = first_holding(0, width, hints[3], v_high);
        const int x1 = std::max(hints[0], hints[2]);
        const int x2 = std::min(hints[1], hints[3]);
        if (boxes) {
            mask.set_span(y, x1, x2);
            continue;
        }
        uint64_t* row = mask.row(y);
        for (int x = x1; x < x2; ++x) {
            const double bx = static_cast<double>(x) + min_x;
            const int u = truncate_to_int(u_numerator(bx, by) / x_scale);
            const int v = truncate_to_int(v_numerator(bx, by) / y_scale);
            // Inside by the run's ends; checked again so that no read can leave
            // the picture.
            if (static_cast<unsigned>(u) < static_cast<unsigned>(pw) &&
                static_cast<unsigned>(v) < static_cast<unsigned>(ph) &&
                (*picture->pixel_at(u, v) >> 24) != 0) {
                row[x >> 6] |= uint64_t{1} << (x & 63);
            }
        }
    }
}

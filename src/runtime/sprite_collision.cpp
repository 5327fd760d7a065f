// The sprite transform and its pixel test; see sprite_collision.h.
#include "runtime/sprite_collision.h"

#include <algorithm>
#include <cmath>

#include "graphics/image.h"
#include "runtime/frame_object.h"
#include "runtime/numeric.h"

namespace {
constexpr double kRadiansPerDegree = 0.017453292519943295;
// Boxes larger than this (a picture scaled far up) are solved point by point
// at every test instead of keeping their answers.
constexpr std::size_t kMaxAnswers = std::size_t{1} << 20;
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
        return test_pixel(x, y);
    }
    return (solve(x, y) >> (box_only ? 1 : 2)) & 1;
}

uint8_t SpriteCollision::solve(int x, int y) const {
    constexpr uint8_t kKnown = 1, kInside = 2, kOpaque = 4;
    // The inverse transform divides by the scales: a flattened (0) or mirrored
    // (negative) sprite has no pixels to hit.
    if (!(x_scale > 0.0) || !(y_scale > 0.0)) {
        return kKnown;
    }
    const double bx = static_cast<double>(x) + min_x;
    const double by = static_cast<double>(y) + min_y;
    const int u = truncate_to_int((bx * cos_angle - by * sin_angle) / x_scale);
    if (u < 0 || u >= picture->width) {
        return kKnown;
    }
    const int v = truncate_to_int((by * cos_angle + bx * sin_angle) / y_scale);
    if (v < 0 || v >= picture->height) {
        return kKnown;
    }
    return kKnown | kInside | ((*picture->pixel_at(u, v) >> 24) != 0 ? kOpaque : 0);
}

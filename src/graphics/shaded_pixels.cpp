// The shaded-pixel count and the plain-drawing switch; see shaded_pixels.h.
#include "graphics/shaded_pixels.h"

#include <GL/glew.h>
#include <algorithm>

#include <numeric>
#include <vector>

namespace {

// Whether the count_* calls add anything; reset_shaded_pixels leaves this switch as it is.
bool counting = false;
bool plain = false;
// Pixel totals indexed by ShadedKind; they only grow until reset_shaded_pixels zeroes every slot.
ShadedPixels counts{};

struct Point {
    double x, y;
};

// The part of the polygon on the inner side of the line, where inside(p)
// holds; cross(a, b) is where the edge a-b crosses the line.
template <typename Inside, typename Cross>
std::vector<Point> clip(const std::vector<Point>& polygon, Inside inside, Cross cross) {
    // One Sutherland–Hodgman pass: each edge a-b keeps a when it is inside, and adds the crossing
    // point when a and b lie on opposite sides, so the cut edge is put in place; a polygon wholly
    // outside comes back empty.
    std::vector<Point> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        if (inside(a)) {
            kept.push_back(a);
        }
        if (inside(a) != inside(b)) {
            kept.push_back(cross(a, b));
        }
    }
    return kept;
}

// Shoelace formula; the absolute value makes the result independent of winding, which a mirroring
// matrix can flip. The square (0,0),(2,0),(2,2),(0,2) sums 0+4+4+0 = 8, giving area 4; fewer than
// three points give 0.
double area(const std::vector<Point>& polygon) {
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice < 0 ? -twice / 2 : twice / 2;
}

}  // namespace

void set_shaded_pixel_counting(bool on) {
    counting = on;
}

bool is_counting_shaded_pixels() {
    return counting;
}

namespace {

// The scissor box, when the scissor test is on.
bool get_scissor_box(GLint (&box)[4]) {
    if (!glIsEnabled(GL_SCISSOR_TEST)) {
        return false;
    }
    glGetIntegerv(GL_SCISSOR_BOX, box);
    return true;
}

}  // namespace

void count_shaded_quad(const double (&x)[4], const double (&y)[4], ShadedKind kind) {
    // Returns before any GL query, so uncounted drawing reads no GL state here.
    if (!counting) {
        return;
    }
    double modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Column-major matrices; the game's projections are orthographic (w = 1).
    auto apply = [](const double* m, double& px, double& py) {
        // Only the x and y rows are applied, with z = 0 and w = 1, and there is no divide by w.
        const double nx = m[0] * px + m[4] * py + m[12];
        const double ny = m[1] * px + m[5] * py + m[13];
        px = nx;
        py = ny;
    };
    std::vector<Point> polygon;
    for (int i = 0; i < 4; ++i) {
        double px = x[i], py = y[i];
        apply(modelview, px, py);
        apply(projection, px, py);
        // Clip space -1..1 maps to 0..viewport width and height, so in a 640-wide viewport x = 0
        // lands at 320; the viewport's origin is left out, so points are relative to its corner.
        polygon.push_back({(px + 1) / 2 * viewport[2], (py + 1) / 2 * viewport[3]});
    }
    // The bounds start as the whole viewport, in the same viewport-relative pixels as the polygon.
    double left = 0, bottom = 0, right = viewport[2], top = viewport[3];
    // A scissor box clips too (in the viewport's pixels: the game's viewport
    // starts at the target's corner).
    if (GLint box[4]; get_scissor_box(box)) {
        // The scissor box is in window pixels; subtracting the viewport origin brings it into the
        // polygon's space, and max/min keep only the overlap. Box (10,20,100,50) with the viewport
        // at the origin gives left 10, bottom 20, right 110, top 70.
        left = std::max(left, static_cast<double>(box[0] - viewport[0]));
        bottom = std::max(bottom, static_cast<double>(box[1] - viewport[1]));
        right = std::min(right, static_cast<double>(box[0] + box[2] - viewport[0]));
        top = std::min(top, static_cast<double>(box[1] + box[3] - viewport[1]));
    }
    // The divisor is never zero, because clip calls cross only for an edge whose ends lie on
    // opposite sides of the line.
    auto at_x = [](double edge) {
        return [edge](const Point& a, const Point& b) {
            return Point{edge, a.y + (b.y - a.y) * (edge - a.x) / (b.x - a.x)};
        };
    };
    auto at_y = [](double edge) {
        return [edge](const Point& a, const Point& b) {
            return Point{a.x + (b.x - a.x) * (edge - a.y) / (b.y - a.y), edge};
        };
    };
    // Four passes, one per side. A polygon emptied by any pass stays empty and adds an area of 0.
    polygon = clip(
        polygon, [left](const Point& p) { return p.x >= left; }, at_x(left));
    polygon = clip(
        polygon, [right](const Point& p) { return p.x <= right; }, at_x(right));
    polygon = clip(
        polygon, [bottom](const Point& p) { return p.y >= bottom; }, at_y(bottom));
    polygon = clip(
        polygon, [top](const Point& p) { return p.y <= top; }, at_y(top));
    // Adding 0.5 before truncating rounds to the nearest pixel: 12.6 counts as 13 and 12.4 as 12.
    counts[static_cast<std::size_t>(kind)] += static_cast<uint64_t>(area(polygon) + 0.5);
}

void count_shaded_clear(ShadedKind kind) {
    if (!counting) {
        return;
    }
    // The scissor box and the viewport both hold x, y, width, height, so box[2] and box[3] are the
    // size either way.
    GLint box[4];
    if (!get_scissor_box(box)) {
        glGetIntegerv(GL_VIEWPORT, box);
    }
    count_shaded_box(box[2], box[3], kind);
}

void count_shaded_box(long long width, long long height, ShadedKind kind) {
    // Zero or negative sizes add nothing. The product is taken in long long before it is
    // converted.
    if (counting && width > 0 && height > 0) {
        counts[static_cast<std::size_t>(kind)] += static_cast<uint64_t>(width * height);
    }
}

const ShadedPixels& get_shaded_pixels() {
    return counts;
}

uint64_t get_shaded_pixel_total() {
    return std::accumulate(counts.begin(), counts.end(), uint64_t{0});
}

void reset_shaded_pixels() {
    counts = {};
}

void set_plain_drawing(bool on) {
    plain = on;
}

bool is_plain_drawing() {
    return plain;
}

// Point3 (a pen position, an advance or a kerning vector, in pixels) and
// BoundingBox (a glyph's or a text's box), shared by the whole font module.
#pragma once

struct Point3 {
    double x = 0.0, y = 0.0, z = 0.0;

    constexpr Point3() = default;
    constexpr Point3(double px, double py, double pz = 0.0) : x(px), y(py), z(pz) {}

    constexpr Point3& operator+=(const Point3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    friend constexpr Point3 operator+(Point3 a, const Point3& b) { return a += b; }
    bool operator==(const Point3&) const = default;
};

struct BoundingBox {
    Point3 lower, upper;

    constexpr BoundingBox() = default;
    constexpr BoundingBox(const Point3& lo, const Point3& up) : lower(lo), upper(up) {}

    // Moves both corners by the point.
    void translate(const Point3& p) {
        lower += p;
        upper += p;
    }

    // Grows the box to take in the other one (per-axis minimum and maximum).
    void expand(const BoundingBox& o) {
        lower = Point3(o.lower.x < lower.x ? o.lower.x : lower.x,
                       o.lower.y < lower.y ? o.lower.y : lower.y,
                       o.lower.z < lower.z ? o.lower.z : lower.z);
        upper = Point3(o.upper.x > upper.x ? o.upper.x : upper.x,
                       o.upper.y > upper.y ? o.upper.y : upper.y,
                       o.upper.z > upper.z ? o.upper.z : upper.z);
    }

    bool operator==(const BoundingBox&) const = default;
};

// A frame object whose shape is its rectangle (x, y, x + width, y + height),
// solid everywhere: the least an overlap or mouse test needs.
#pragma once

#include <string>

#include "runtime/collision.h"
#include "runtime/frame_object.h"

class BoxObject : public FrameObject {
public:
    BoxObject(const std::string& name, int x, int y, int w, int h, int type_id = 1)
        : FrameObject(name, x, y, type_id), shape_(*this) {
        width = w;
        height = h;
    }

    CollisionBase* get_collision() override { return &shape_; }

private:
    struct Shape : CollisionBase {
        explicit Shape(const FrameObject& o) : owner(o) {}
        void get_box(int& x1, int& y1, int& x2, int& y2) const override {
            x1 = owner.x;
            y1 = owner.y;
            x2 = owner.x + owner.width;
            y2 = owner.y + owner.height;
        }
        bool test_pixel(int, int) const override { return true; }
        const FrameObject& owner;
    };
    Shape shape_;
};

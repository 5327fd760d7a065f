/*
 * Walks a layer's drawables for drawing and for draw keys. The layer owns its backdrops and an
 * optional LayerBackground and holds instances by raw pointer. for_each_draw fixes one order,
 * visible backdrops, then the background, then visible instances, so a draw index and a key
 * position name the same thing while the layer is unchanged.
 */
#include "runtime/layer.h"

#include <algorithm>

#include "graphics/background_copies.h"
#include "runtime/frame_object.h"
#include "runtime/layer_background.h"

Layer::Layer(double x_coeff, double y_coeff, bool is_visible, int layer_index)
    : visible(is_visible), x_coefficient(x_coeff), y_coefficient(y_coeff), index(layer_index) {}

// The background goes first, then each backdrop, before the members' own destruction.
Layer::~Layer() {
    background.reset();
    for (std::unique_ptr<FrameObject>& backdrop : backdrops) {
        backdrop.reset();
    }
}

// Calls visit on each thing the layer draws, in drawing order, until it
// returns false; false when it did.
template <typename Visit>
bool Layer::for_each_draw(Visit visit) {
    for (const std::unique_ptr<FrameObject>& backdrop : backdrops) {
        if (backdrop->visible && !visit(*backdrop)) {
            return false;
        }
    }
    if (background != nullptr && !visit(*background)) {
        return false;
    }
    for (FrameObject* object : instances) {
        if (object->visible && !visit(*object)) {
            return false;
        }
    }
    return true;
}

// n counts every thing walked, drawn or not, so indices stay stable across calls. With five
// things, first 2 and end 4 draw things 2 and 3 and return 5; an empty wanted draws the whole
// range.
std::size_t Layer::draw(BackgroundCopies& copies, std::size_t first, std::size_t end,
                        const std::function<bool(std::size_t)>& wanted) {
    if (!visible) {
        return 0;
    }
    // Each thing drawn is counted for the background copies.
    std::size_t n = 0;
    for_each_draw([&n, &copies, first, end, &wanted](auto& thing) {
        const std::size_t i = n++;
        if (i >= first && i < end && (!wanted || wanted(i))) {
            thing.draw();
            copies.count_draw();
        }
        return true;
    });
    return n;
}

// Stops at the first thing that gives no key, keeping the keys already appended, and returns
// false; an invisible layer counts as success.
bool Layer::append_draw_keys(double origin_x, double origin_y, std::vector<DrawKey>& keys) {
    if (!visible) {
        return true;
    }
    return for_each_draw([&](auto& thing) {
        DrawKey key;
        key.origin_x = origin_x;
        key.origin_y = origin_y;
        if (!thing.get_draw_key(key)) {
            return false;
        }
        keys.push_back(key);
        return true;
    });
}

void Layer::ensure_background() {
    if (background == nullptr) {
        background = std::make_unique<LayerBackground>();
    }
}

void Layer::clear_background() {
    if (background != nullptr) {
        background->reset(true);
    }
}

// Hands ownership to the caller, or returns null when the object is not one of this layer's
// backdrops.
std::unique_ptr<FrameObject> Layer::release_backdrop(const FrameObject* object) {
    const auto found =
        std::find_if(backdrops.begin(), backdrops.end(),
                     [object](const std::unique_ptr<FrameObject>& b) { return b.get() == object; });
    if (found == backdrops.end()) {
        return nullptr;
    }
    std::unique_ptr<FrameObject> released = std::move(*found);
    backdrops.erase(found);
    return released;
}

void Layer::offset_fixed_objects(int dx, int dy) {
    // Only objects whose scroll flag is false move; instances are not owned, so none is freed
    // here.
    for (FrameObject* object : instances) {
        if (!object->scroll) {
            object->set_position(object->x + dx, object->y + dy);
        }
    }
}

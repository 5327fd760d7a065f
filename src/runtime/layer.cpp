#include "runtime/layer.h"

#include <algorithm>

#include "graphics/shader.h"
#include "runtime/frame_object.h"
#include "runtime/layer_background.h"

Layer::Layer(double x_coeff, double y_coeff, bool is_visible, int layer_index)
    : visible(is_visible), x_coefficient(x_coeff), y_coefficient(y_coeff), index(layer_index) {}

Layer::~Layer() {
    background.reset();
    for (std::unique_ptr<FrameObject>& backdrop : backdrops) {
        backdrop.reset();
    }
}

void Layer::draw() {
    if (!visible) {
        return;
    }
    // Each thing drawn is counted for the background copies (graphics/shader.h).
    for (const std::unique_ptr<FrameObject>& backdrop : backdrops) {
        if (backdrop->visible) {
            backdrop->draw();
            count_frame_draw();
        }
    }
    if (background != nullptr) {
        background->draw();
        count_frame_draw();
    }
    for (FrameObject* object : instances) {
        if (object->visible) {
            object->draw();
            count_frame_draw();
        }
    }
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
    for (FrameObject* object : instances) {
        if (!object->scroll) {
            object->set_position(object->x + dx, object->y + dy);
        }
    }
}

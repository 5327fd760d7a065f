#include "runtime/layer.h"

#include "runtime/frame_object.h"
#include "runtime/layer_background.h"

Layer::Layer(double x_coeff, double y_coeff, bool is_visible, int layer_index)
    : visible(is_visible), x_coefficient(x_coeff), y_coefficient(y_coeff), index(layer_index) {}

Layer::~Layer() {
    delete background;
    for (FrameObject* backdrop : backdrops) {
        delete backdrop;
    }
}

void Layer::draw() {
    if (!visible) {
        return;
    }
    for (FrameObject* backdrop : backdrops) {
        if (backdrop->visible) {
            backdrop->draw();
        }
    }
    if (background != nullptr) {
        background->draw();
    }
    for (FrameObject* object : instances) {
        if (object->visible) {
            object->draw();
        }
    }
}

void Layer::ensure_background() {
    if (background == nullptr) {
        background = new LayerBackground();
    }
}

void Layer::clear_background() {
    if (background != nullptr) {
        background->reset(true);
    }
}

void Layer::offset_fixed_objects(int dx, int dy) {
    for (FrameObject* object : instances) {
        if (!object->scroll) {
            object->set_position(object->x + dx, object->y + dy);
        }
    }
}

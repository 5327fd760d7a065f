// LayerObject; see layer_object.h.
#include "runtime/layer_object.h"

#include "runtime/frame.h"
#include "runtime/layer.h"

LayerObject::LayerObject(const std::string& object_name, int start_x, int start_y, int type_id)
    : FrameObject(object_name, start_x, start_y, type_id) {}

void LayerObject::hide_layer(int n) {
    set_layer_visible(n, false);
}

void LayerObject::show_layer(int n) {
    set_layer_visible(n, true);
}

void LayerObject::set_layer_visible(int n, bool value) {
    // Without a frame, or when get_layer gives null for n, nothing changes; otherwise only the
    // layer's visible flag is written, so showing a shown layer is harmless.
    if (Layer* layer = frame ? frame->get_layer(n) : nullptr) {
        layer->visible = value;
    }
}

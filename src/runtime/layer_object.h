// LayerObject: an object through which the event code shows and hides the
// frame's layers. It has no alterable values and no shape.
#pragma once

#include <string>

#include "runtime/frame_object.h"

class LayerObject : public FrameObject {
public:
    LayerObject(const std::string& name, int x, int y, int type_id);
    // Draws nothing, whatever its state.
    bool get_draw_key(DrawKey& key) const override { return key_of_no_draw(key); }

    // Layer n of the frame, counted from 0 in the order the frame added them,
    // stops / starts being drawn. A number that names no layer does nothing.
    void hide_layer(int n);
    void show_layer(int n);

    int current_layer = 0;  // kept for the event code; nothing here reads it

private:
    void set_layer_visible(int n, bool value);
};

// Layer: the instances placed on it in draw order, its backdrops, a visible
// flag and two scroll coefficients (1 moves with the frame's scroll, 0 stays
// fixed on screen).
#pragma once

#include "runtime/object_list.h"

class LayerBackground;

class Layer {
public:
    Layer(double x_coefficient, double y_coefficient, bool visible, int index);
    ~Layer();  // deletes the backdrops (the frame deletes the instances)

    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Backdrops, then the paste background, then the instances, each when visible.
    void draw();
    // Moves every screen-fixed instance by (dx, dy) so it keeps its place on screen.
    void offset_fixed_objects(int dx, int dy);

    ObjectList instances;
    ObjectList backdrops;
    bool visible;
    double x_coefficient, y_coefficient;
    LayerBackground* background = nullptr;
    int index;
};

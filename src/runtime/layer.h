// Layer: the instances placed on it in draw order, its backdrops, a visible
// flag, two scroll coefficients (1 moves with the frame's scroll, 0 stays
// fixed on screen) and, from the first paste on, a paste background drawn
// between the backdrops and the instances. It owns its backdrops and its paste
// background; its instance list only points at instances the frame owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/object_list.h"

class FrameObject;
class BackgroundCopies;
class LayerBackground;

class Layer {
public:
    Layer(double x_coefficient, double y_coefficient, bool visible, int index);
    // Deletes the paste background, then the backdrops in list order (the frame
    // deletes the instances).
    ~Layer();

    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Backdrops, then the paste background, then the instances, each when
    // visible: the layer's draws, in order. Draws those from the first-th up
    // to (not including) the end-th, and of them only those `wanted` takes
    // (by their index in the layer) when it is given; returns how many draws
    // the layer has. Each draw is counted in `copies`, whose reads of the
    // target it may change.
    std::size_t draw(BackgroundCopies& copies, std::size_t first = 0, std::size_t end = SIZE_MAX,
                     const std::function<bool(std::size_t)>& wanted = {});
    // Appends the keys of the layer's draws in order, the draw origin
    // (origin_x, origin_y) in each, while each draw can tell its key; false
    // at the first that cannot.
    bool append_draw_keys(double origin_x, double origin_y, std::vector<struct DrawKey>& keys);
    // Moves every screen-fixed instance by (dx, dy) so it keeps its place on screen.
    void offset_fixed_objects(int dx, int dy);
    // Makes the paste background if the layer has none.
    void ensure_background();
    // Empties the paste background's picture, mask and queue, if there is one.
    void clear_background();
    // Takes the object out of the backdrop list and hands it over; null when it
    // is not one of this layer's backdrops.
    std::unique_ptr<FrameObject> release_backdrop(const FrameObject* object);

    ObjectList instances;
    std::vector<std::unique_ptr<FrameObject>> backdrops;
    bool visible;
    double x_coefficient, y_coefficient;
    std::unique_ptr<LayerBackground> background;  // null until the first paste
    int index;

private:
    template <typename Visit>
    bool for_each_draw(Visit visit);
};

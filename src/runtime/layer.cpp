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

std::size_t Layer::draw(std::size_t first, std::size_t end) {
    if (!visible) {
        return 0;
    }
    // Each thing drawn is counted for the background copies (graphics/shader.h).
    std::size_t n = 0;
    auto draw_one = [&n, first, end](auto&& draw_it) {
        const std::size_t i = n++;
        if (i >= first && i < end) {
            draw_it();
            count_frame_draw();
        }
    };
    for (const std::unique_ptr<FrameObject>& backdrop : backdrops) {
        if (backdrop->visible) {
            draw_one([&backdrop] { backdrop->draw(); });
        }
    }
    if (background != nullptr) {
        draw_one([this] { background->draw(); });
    }
    for (FrameObject* object : instances) {
        if (object->visible) {
            draw_one([object] { object->draw(); });
        }
    }
    return n;
}

bool Layer::append_draw_keys(double origin_x, double origin_y, std::vector<DrawKey>& keys) {
    if (!visible) {
        return true;
    }
    auto append = [&](auto&& fill_key) {
        DrawKey key;
        key.origin_x = origin_x;
        key.origin_y = origin_y;
        if (!fill_key(key)) {
            return false;
        }
        keys.push_back(key);
        return true;
    };
    for (const std::unique_ptr<FrameObject>& backdrop : backdrops) {
        if (backdrop->visible &&
            !append([&backdrop](DrawKey& key) { return backdrop->get_draw_key(key); })) {
            return false;
        }
    }
    if (background != nullptr && !append([this](DrawKey& key) {
            background->get_draw_key(key);
            return true;
        })) {
        return false;
    }
    for (FrameObject* object : instances) {
        if (object->visible &&
            !append([object](DrawKey& key) { return object->get_draw_key(key); })) {
            return false;
        }
    }
    return true;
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

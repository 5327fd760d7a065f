/*
 * Runs one visit of a scene. update advances every instance, runs the derived frame's events,
 * deletes the tick's destroyed objects with one sweep per affected list, and clears the tick's
 * input buffers. draw sets a top-down projection and hands the redraw a KeyedDraws view, in which
 * key 0 is the background clear and later keys are layer draws counted across the layers in order.
 * The instances list owns the instances, the type and layer lists only point at them, and each
 * layer owns its backdrops; on_end deletes them and resets the visit's counters. Named loops keep
 * their index and running flag in maps, and InnermostLoop caches the running loop's entry so
 * reading its index needs no hash.
 */
#include "runtime/frame.h"

#include <GL/glew.h>

#include <algorithm>
#include <iostream>
#include <limits>

#include "core/fatal.h"
#include "core/tuning.h"
#include "graphics/background_copies.h"
#include "graphics/draw_origin.h"
#include "graphics/shaded_pixels.h"
#include "runtime/frame_object.h"
#include "runtime/game_manager.h"
#include "runtime/layer.h"
#include "runtime/redraw.h"
#include "runtime/selection.h"

// operator[] inserts an entry for a name not seen before. unordered_map never moves its nodes, so
// the returned reference stays valid while other names are inserted, and run_loop relies on that.
bool& set_loop_running(LoopRunningMap& map, const std::string& name, bool flag) {
    bool& entry = map[name];
    entry = flag;
    return entry;
}

int& set_loop_index(LoopIndexMap& map, const std::string& name, int index) {
    int& entry = map[name];
    entry = index;
    return entry;
}

Frame::Frame(const std::string& frame_name, int frame_width, int frame_height, Color background,
             int frame_index, GameManager* owner)
    : name(frame_name),
      width(frame_width),
      height(frame_height),
      index(frame_index),
      manager(owner),
      background_color(background),
      redraw_(std::make_unique<Redraw>(owner)) {}

Frame::~Frame() {
    delete_layers();
}

// Each pointer is reset in turn before clear, so the layers go in a definite order: creation
// order.
void Frame::delete_layers() {
    // In creation order, each with its paste background and backdrops.
    for (std::unique_ptr<Layer>& layer : layers) {
        layer.reset();
    }
    layers.clear();
}

// The order of steps matters. The events see this tick's updates, and deletion comes after the
// events, so a destroyed object stays valid through them. The press buffers are cleared last,
// after the events have read them.
bool Frame::update(float dt) {
    frame_time += static_cast<double>(dt);

    // Objects created by an update are appended and get their first update now;
    // index the list so such appends cannot invalidate the walk.
    for (std::size_t i = 0; i < instances.size(); ++i) {
        instances[i]->update(dt);
    }

    handle_events();

    // remove_where walks the whole instances list, so the sweep is skipped on ticks where nothing
    // was destroyed.
    if (!destroy_queue.empty()) {
        delete_destroyed();
    }
    destroy_queue.clear();
    // A selection is only meaningful inside its event; none may outlive the
    // objects deleted above.
    clear_selection_lists();

    // The presses that on_key_press and on_mouse_press buffered are dropped once this tick's
    // events have read them.
    last_key = -1;
    key_pressed.fill(false);
    mouse_pressed.fill(false);
    // This counts only completed ticks, so a tick whose events request a quit still counts.
    ++loop_count;
    return !quit;
}

void Frame::delete_destroyed() {
    // Each list is swept once, however many objects leave: a map change
    // destroys thousands at once, and erasing them one by one from every list
    // would take quadratic time.
    const auto leaving = [](const FrameObject* object) { return object->destroyed; };
    // Only the type lists and layers named by a leaving object are swept. Duplicates are dropped,
    // so 500 destroyed objects of type 7, all on layer 2, sweep type 7's list once and layer 2
    // once.
    std::vector<int> types;
    std::vector<int> layer_indexes;
    for (const FrameObject* object : destroy_queue) {
        types.push_back(object->id);
        layer_indexes.push_back(object->layer);
    }
    for (std::vector<int>* keys : {&types, &layer_indexes}) {
        std::sort(keys->begin(), keys->end());
        keys->erase(std::unique(keys->begin(), keys->end()), keys->end());
    }
    // remove_where only unlinks the objects. They stay alive until the delete loop at the end, so
    // the later sweeps can still read destroyed through them.
    instances.remove_where(leaving);
    for (int type_id : types) {
        get_instances(type_id).remove_where(leaving);
    }
    for (int layer_index : layer_indexes) {
        Layer* layer = get_layer(layer_index);
        // An object added with a bad layer index has layer -1, which names no layer, so there is
        // nothing to sweep for it.
        if (layer == nullptr) {
            continue;
        }
        layer->instances.remove_where(leaving);
        // A destroyed backdrop leaves its layer's list too and is deleted
        // below, so the layer's end cannot delete it a second time.
        for (std::unique_ptr<FrameObject>& backdrop : layer->backdrops) {
            if (backdrop->destroyed) {
                // release gives up ownership without deleting and leaves a null in the slot, which
                // the erase below removes.
                backdrop.release();
            }
        }
        std::erase(layer->backdrops, nullptr);
    }
    // Every queued object was an instance (owned by the instances list) or a
    // backdrop released above; each is deleted once, in queue order.
    for (FrameObject* object : destroy_queue) {
        delete object;
    }
}

// The frame's draws by key: key 0 is the clear, key k the (k-1)-th draw of
// the layers.
class Frame::KeyedDraws : public DrawnScene {
public:
    explicit KeyedDraws(Frame& frame) : frame_(frame) {}
    void draw_keys(std::size_t first, std::size_t end,
                   const std::function<bool(std::size_t)>& wanted) override {
        // Key 0, the clear, is in range only when first is 0 and end is past it. For first 0 and
        // end 5, the clear is drawn, then the layer draws 0 to 3 (keys 1 to 4).
        if (first == 0 && end > 0 && (!wanted || wanted(0))) {
            frame_.clear();
        }
        if (end <= 1) {
            return;
        }
        std::function<bool(std::size_t)> wanted_draw;
        if (wanted) {
            // wanted counts in keys and draw_layers counts in draws, so the index is shifted by
            // one. An empty wanted stays empty, and then every draw in range is taken.
            wanted_draw = [&wanted](std::size_t i) { return wanted(i + 1); };
        }
        // Key k is draw k-1. When first is 0, the clear has used key 0 and the draws start at 0.
        frame_.draw_layers(first == 0 ? 0 : first - 1, end - 1, wanted_draw);
    }

private:
    Frame& frame_;
};

bool Frame::draw() {
    // The projection is in logical pixels with y growing downward from the top, the same for every
    // layer. Each layer's scroll is applied through the draw origin instead.
    glViewport(0, 0, tuning::kLogicalWidth, tuning::kLogicalHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, tuning::kLogicalWidth, tuning::kLogicalHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);

    std::vector<DrawKey> keys;
    bool complete = false;
    // Keys are collected only when the redraw can use them. complete is false when a draw could
    // not tell its key, and the list stops there.
    if (redraw_->by_keys()) {
        keys.reserve(redraw_->last_key_count());  // a tick draws about what the last one did
        complete = collect_draw_keys(keys);
    }
    KeyedDraws scene(*this);
    return redraw_->draw(scene, std::move(keys), complete);
}

const std::vector<PixelBox>& Frame::drawn_boxes() const {
    return redraw_->drawn_boxes();
}

BackgroundCopies& Frame::background_copies() {
    return redraw_->copies();
}

void Frame::clear() {
    // The colour channels run 0..255, while the GL clear takes 0..1. Alpha is always opaque.
    glClearColor(background_color.r / 255.0f, background_color.g / 255.0f,
                 background_color.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear is counted as a draw both by the shaded-pixel counter and by the copies.
    count_shaded_clear(ShadedKind::Clear);
    redraw_->copies().count_draw();
}

void Frame::draw_layers(std::size_t first, std::size_t end,
                        const std::function<bool(std::size_t)>& wanted) {
    std::size_t start = 0;  // the index of the layer's first draw
    for (const std::unique_ptr<Layer>& layer : layers) {
        // Once the running count reaches end, the later layers hold no draw in range and are not
        // called at all.
        if (start >= end) {
            return;
        }
        // The origin moves by the scroll times the layer's coefficient. A layer with coefficient 0
        // stays put, and with scroll_x 100 and coefficient 0.5 the origin x is -50.
        set_draw_origin(-scroll_x * layer->x_coefficient, -scroll_y * layer->y_coefficient);
        // first and end count across all layers and are translated to this layer's own count. With
        // first 7, end 12 and start 5, the layer is asked for its draws 2 up to 7.
        const std::size_t from = first > start ? first - start : 0;
        std::function<bool(std::size_t)> wanted_here;
        if (wanted) {
            wanted_here = [&wanted, start](std::size_t i) { return wanted(start + i); };
        }
        // The return value is added to start, so it must be the layer's whole draw count for the
        // next layer's indexes to line up with the keys.
        start += layer->draw(redraw_->copies(), from, end - start, wanted_here);
    }
}

bool Frame::collect_draw_keys(std::vector<DrawKey>& keys) const {
    DrawKey clear_key;
    clear_key.kind = DrawKind::Clear;
    // The clear's key carries the background as an opaque packed colour, so a new background
    // colour changes key 0.
    clear_key.colour = static_cast<uint32_t>(
        Color(background_color.r, background_color.g, background_color.b, 255).to_int());
    keys.push_back(clear_key);
    for (const std::unique_ptr<Layer>& layer : layers) {
        // Each layer uses the same origin as in draw_layers. A layer that returns false ends the
        // collection, and the list stops at its keys.
        if (!layer->append_draw_keys(-scroll_x * layer->x_coefficient,
                                     -scroll_y * layer->y_coefficient, keys)) {
            return false;
        }
    }
    return true;
}

void Frame::on_end() {
    // Instances are deleted through the owning list before the layers go; the layers only point at
    // them, apart from the backdrops they own.
    for (FrameObject* object : instances) {
        delete object;
    }
    delete_layers();
    instances.clear();
    // Every table list is reassigned empty and the map is emptied, so no list keeps pointers to
    // the objects deleted above.
    for (ObjectList& list : table_type_lists_) {
        list = ObjectList();
    }
    other_type_lists_.clear();
    destroy_queue.clear();
    clear_selection_lists();

    // The counters go back to their initial values for the next visit, while visit_count keeps
    // counting across visits.
    next_frame = -1;
    loop_count = 0;
    scroll_x = scroll_y = 0;
    frame_time = 0.0;
    redraw_->end_visit();
    ++visit_count;
}

void Frame::add_layer(double x_coefficient, double y_coefficient, bool visible) {
    // Each layer gets its position as its index, so indexes stay 0..n-1 while layers are only
    // appended.
    layers.push_back(std::make_unique<Layer>(x_coefficient, y_coefficient, visible,
                                             static_cast<int>(layers.size())));
}

Layer* Frame::get_layer(long long layer_index) const {
    // The sign and range are checked before the cast to size_t, so a negative index such as an
    // object's -1 gives null rather than a wrapped index.
    if (layer_index < 0 || static_cast<unsigned long long>(layer_index) >= layers.size()) {
        return nullptr;
    }
    return layers[static_cast<std::size_t>(layer_index)].get();
}

void report_invalid_layer(long long layer_index, const FrameObject& object) {
    std::cout << "Invalid layer " << layer_index << " for object " << object.name << std::endl;
}

void Frame::add_object(FrameObject* object, unsigned layer_index) {
    // The object joins the owning list and its type list before the layer is checked, so a bad
    // index still leaves it updated and deleted by the frame.
    object->frame = this;
    instances.push_back(object);
    get_instances(object->id).push_back(object);
    Layer* layer = get_layer(layer_index);
    if (layer == nullptr) {
        // Still owned and updated by the frame, but on no layer, so never drawn.
        report_invalid_layer(layer_index, *object);
        object->layer = -1;
        return;
    }
    object->layer = static_cast<int>(layer_index);
    layer->instances.push_back(object);
}

void Frame::add_backdrop(FrameObject* object, unsigned layer_index) {
    // Ownership is taken first, so a backdrop with a bad layer index is deleted when backdrop goes
    // out of scope after the report.
    std::unique_ptr<FrameObject> backdrop(object);
    Layer* layer = get_layer(layer_index);
    if (layer == nullptr) {
        report_invalid_layer(layer_index, *object);
        return;
    }
    object->frame = this;
    object->layer = static_cast<int>(layer_index);
    layer->backdrops.push_back(std::move(backdrop));
}

ObjectList Frame::create_object(FrameObject* object, unsigned layer_index) {
    add_object(object, layer_index);
    return ObjectList{object};
}

void Frame::set_object_layer(FrameObject* object, int new_layer) {
    // The target is checked before the object leaves its old layer, so a bad index leaves the
    // object where it was.
    Layer* target = get_layer(new_layer);
    if (target == nullptr) {
        report_invalid_layer(new_layer, *object);
        return;
    }
    // An object on no layer (layer -1) has no old list to leave and simply joins the target.
    if (Layer* old = get_layer(object->layer)) {
        old->instances.remove_instance(object);
    }
    target->instances.push_back(object);
    object->layer = new_layer;
}

FrameObject* Frame::get_instance(int type_id) {
    ObjectList& list = get_instances(type_id);
    // fatal_exit ends the program here, so no caller ever sees an empty list's front.
    if (list.empty()) {
        std::cout << "Fatal error: invalid instance count" << std::endl;
        fatal_exit(1);
    }
    return list.front();
}

FrameObject* Frame::find_instance(int type_id) {
    const ObjectList& list = get_instances(type_id);
    return list.empty() ? nullptr : list.front();
}

ObjectList& Frame::get_instances(int type_id) {
    // Ids 0..255 index the array directly. Any other id, negative ones included, uses the map,
    // whose operator[] creates an empty list on first use.
    if (type_id >= 0 && type_id < kTableTypeIds) {
        return table_type_lists_[static_cast<std::size_t>(type_id)];
    }
    return other_type_lists_[type_id];
}

ObjectList Frame::gather_instances(const int* type_group) {
    // Sized first: an event gathers a group at every test of it, and growing
    // the list type by type allocated it again for most types.
    std::size_t count = 0;
    // A group ends at its first 0, so type id 0 can never be part of a group. For {3, 9, 0}, type
    // 3's list is followed by type 9's.
    for (const int* id = type_group; *id != 0; ++id) {
        count += get_instances(*id).size();
    }
    ObjectList result;
    result.reserve(count);
    for (const int* id = type_group; *id != 0; ++id) {
        result.append(get_instances(*id));
    }
    return result;
}

void Frame::set_display_center(int x, int y) {
    const int old_x = scroll_x;
    const int old_y = scroll_y;
    // x is not clamped. y is held between 0 and height minus the logical height, so a y near the
    // top, where y minus half the logical height is negative, scrolls to 0.
    if (x != -1) {
        scroll_x = x - tuning::kLogicalWidth / 2;
    }
    if (y != -1) {
        scroll_y =
            std::min(height - tuning::kLogicalHeight, std::max(y - tuning::kLogicalHeight / 2, 0));
    }
    // Layers get the change actually made after clamping, so screen-fixed objects move by exactly
    // the distance the view moved.
    const int dx = scroll_x - old_x;
    const int dy = scroll_y - old_y;
    for (const std::unique_ptr<Layer>& layer : layers) {
        layer->offset_fixed_objects(dx, dy);
    }
}

bool Frame::is_key_pressed(int key) const {
    return key >= 0 && key < keys::kCount && key_pressed[key];
}

bool Frame::is_mouse_pressed(int button) const {
    return button >= 0 && button < keys::kMouseButtonCount && mouse_pressed[button];
}

void Frame::set_background_color(int packed) {
    background_color = Color(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF, 255);
}

class Frame::InnermostLoop {
public:
    // The constructor saves the enclosing loop's cache and the destructor restores it. A loop
    // nested inside another sees its own entry, and the outer entry comes back even if a body
    // throws.
    InnermostLoop(Frame& frame, const std::string& name, int& index)
        : frame_(frame), outer_(frame.innermost_loop_) {
        frame.innermost_loop_ = {&name, &index};
    }
    ~InnermostLoop() { frame_.innermost_loop_ = outer_; }
    InnermostLoop(const InnermostLoop&) = delete;
    InnermostLoop& operator=(const InnermostLoop&) = delete;

private:
    Frame& frame_;
    RunningLoop outer_;
};

int Frame::get_loop_index(const std::string& loop_name) {
    const RunningLoop& inner = innermost_loop_;
    // The name the cache points at is the map's own key. Any other name falls back to the map,
    // whose operator[] inserts 0 for a name not seen before.
    if (inner.name != nullptr && *inner.name == loop_name) {
        return *inner.index;
    }
    return loop_indexes[loop_name];
}

void Frame::run_loop(const std::string& loop_name, int count, const std::function<void()>& body) {
    // Map entries keep their address while other names are inserted, so the
    // pass can test and advance them in place.
    const bool& running = set_loop_running(loop_running, loop_name, true);
    // try_emplace adds the name with index 0 when it is missing. The binding refers to the map's
    // own key and value, which stay valid for InnermostLoop.
    auto& [name, loop_index] = *loop_indexes.try_emplace(loop_name).first;
    // The index restarts at 0 on every call, even for a loop that ran before.
    loop_index = 0;
    const InnermostLoop innermost(*this, name, loop_index);
    // The body may write the index through the map. Setting it to count - 1 makes the increment
    // below end the loop.
    while (loop_index < count) {
        body();
        // running is tested after the pass, so a body that stops its loop finishes that pass, and
        // the index keeps that pass's value: a loop stopped in its third pass leaves index 2.
        if (!running) {
            break;
        }
        ++loop_index;
    }
}

void Frame::run_loop_until_stopped(const std::string& loop_name,
                                   const std::function<void()>& body) {
    const bool& running = set_loop_running(loop_running, loop_name, true);
    auto& [name, loop_index] = *loop_indexes.try_emplace(loop_name).first;
    loop_index = 0;
    const InnermostLoop innermost(*this, name, loop_index);
    // A body that never stops its loop hangs the game as it would anywhere; the
    // index only stops short of overflowing.
    while (true) {
        body();
        // At the largest int the loop ends, even with running still set, instead of letting the
        // increment overflow.
        if (!running || loop_index == std::numeric_limits<int>::max()) {
            break;
        }
        ++loop_index;
    }
}

void Frame::on_key_press(int key) {
    // A key out of range is ignored and leaves last_key unchanged.
    if (key < 0 || key >= keys::kCount) {
        return;
    }
    last_key = key;
    key_pressed[key] = true;
}

void Frame::on_mouse_press(int button) {
    if (button >= 0 && button < keys::kMouseButtonCount) {
        mouse_pressed[button] = true;
    }
}

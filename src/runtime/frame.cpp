#include "runtime/frame.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <set>
#include <unordered_set>

#include "core/fatal.h"
#include "core/tuning.h"
#include "graphics/draw_origin.h"
#include "graphics/shaded_pixels.h"
#include "graphics/shader.h"
#include "runtime/frame_object.h"
#include "runtime/game_manager.h"
#include "runtime/layer.h"
#include "runtime/selection.h"

// The draw whose copy a slot holds: its index among the keys (SIZE_MAX: none
// that a later draw may keep) and its key then.
struct Frame::SlotOwner {
    std::size_t key = SIZE_MAX;
    DrawKey drawn;
};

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
      background_color(background) {}

Frame::~Frame() {
    delete_layers();
}

void Frame::delete_layers() {
    // In creation order, each with its paste background and backdrops.
    for (std::unique_ptr<Layer>& layer : layers) {
        layer.reset();
    }
    layers.clear();
}

bool Frame::update(float dt) {
    frame_time += static_cast<double>(dt);

    // Objects created by an update are appended and get their first update now;
    // index the list so such appends cannot invalidate the walk.
    for (std::size_t i = 0; i < instances.size(); ++i) {
        instances[i]->update(dt);
    }

    handle_events();

    if (!destroy_queue.empty()) {
        delete_destroyed();
    }
    destroy_queue.clear();
    // A selection is only meaningful inside its event; none may outlive the
    // objects deleted above.
    clear_selection_lists();

    last_key = -1;
    key_pressed.fill(false);
    mouse_pressed.fill(false);
    ++loop_count;
    return !quit;
}

void Frame::delete_destroyed() {
    // Each list is swept once, however many objects leave: a map change
    // destroys thousands at once, and erasing them one by one from every list
    // would take quadratic time.
    const auto leaving = [](const FrameObject* object) { return object->destroyed; };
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
    instances.remove_where(leaving);
    for (int type_id : types) {
        get_instances(type_id).remove_where(leaving);
    }
    for (int layer_index : layer_indexes) {
        Layer* layer = get_layer(layer_index);
        if (layer == nullptr) {
            continue;
        }
        layer->instances.remove_where(leaving);
        // A destroyed backdrop leaves its layer's list too and is deleted
        // below, so the layer's end cannot delete it a second time.
        for (std::unique_ptr<FrameObject>& backdrop : layer->backdrops) {
            if (backdrop->destroyed) {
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

bool Frame::draw() {
    glViewport(0, 0, tuning::kLogicalWidth, tuning::kLogicalHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, tuning::kLogicalWidth, tuning::kLogicalHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);

    const bool keyed = manager != nullptr && manager->kept_draws.framebuffer != 0;
    drawn_boxes_.assign(1, PixelBox{0, 0, tuning::kLogicalWidth, tuning::kLogicalHeight});
    std::vector<DrawKey> keys;
    keys.reserve(last_keys_.size());  // a tick draws about what the last one did
    const bool complete = keyed && collect_draw_keys(keys);
    if (!keyed || is_plain_drawing()) {
        clear();
        draw_layers(0, SIZE_MAX);
        if (keyed) {
            // The target holds the frame as it stands: its keys are the
            // last draw's (their ages go on). Equal to those it held, they
            // drew the same pixels.
            if (complete && last_keys_complete_ && manager->offscreen_frame == this &&
                keys == last_keys_) {
                drawn_boxes_.clear();
            } else {
                // The reading draws' own copies were made under other draws.
                forget_reading_slots();
            }
            last_keys_complete_ = complete;
            key_ages_.resize(keys.size());
            last_keys_ = std::move(keys);
            manager->offscreen_frame = this;
        }
        return !drawn_boxes_.empty();
    }
    std::vector<PixelBox> boxes;
    const bool redraw = complete && last_keys_complete_ && manager->offscreen_frame == this &&
                        find_redrawn_boxes(keys, boxes);
    last_keys_complete_ = complete;
    const std::size_t kept = keep_draws(std::move(keys));
    reading_slots_ = reading_slots(last_keys_);
    copied_slots_.assign(last_keys_.size(), false);
    if (redraw) {
        redraw_boxes(boxes, kept);
    } else {
        if (kept > 0) {
            copy_kept_box(drawn_boxes_.front());
        } else {
            clear();
        }
        if (complete) {
            // Each reading draw copies whole what lies under it, into its own copy.
            draw_layers(kept == 0 ? 0 : kept - 1, SIZE_MAX, [this](std::size_t i) {
                plan_reading_draw(i + 1, nullptr);
                return true;
            });
        } else {
            draw_layers(kept == 0 ? 0 : kept - 1, SIZE_MAX);
        }
    }
    if (complete) {
        note_reading_slots();
    } else {
        forget_reading_slots();
    }
    plan_background_copy({});
    manager->offscreen_frame = this;
    return !drawn_boxes_.empty();
}

void Frame::clear() {
    glClearColor(background_color.r / 255.0f, background_color.g / 255.0f,
                 background_color.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    count_shaded_clear(ShadedKind::Clear);
    count_frame_draw();
}

void Frame::draw_layers(std::size_t first, std::size_t end,
                        const std::function<bool(std::size_t)>& wanted) {
    std::size_t start = 0;  // the index of the layer's first draw
    for (const std::unique_ptr<Layer>& layer : layers) {
        if (start >= end) {
            return;
        }
        set_draw_origin(-scroll_x * layer->x_coefficient, -scroll_y * layer->y_coefficient);
        const std::size_t from = first > start ? first - start : 0;
        std::function<bool(std::size_t)> wanted_here;
        if (wanted) {
            wanted_here = [&wanted, start](std::size_t i) { return wanted(start + i); };
        }
        start += layer->draw(from, end - start, wanted_here);
    }
}

bool Frame::collect_draw_keys(std::vector<DrawKey>& keys) const {
    DrawKey clear_key;
    clear_key.kind = -1;
    clear_key.colour = static_cast<uint32_t>(
        Color(background_color.r, background_color.g, background_color.b, 255).to_int());
    keys.push_back(clear_key);
    for (const std::unique_ptr<Layer>& layer : layers) {
        if (!layer->append_draw_keys(-scroll_x * layer->x_coefficient,
                                     -scroll_y * layer->y_coefficient, keys)) {
            return false;
        }
    }
    return true;
}

namespace {

// A box on the target, end exclusive, in pixels.
struct TargetBox {
    double left = DrawKey::kEverywhere, top = DrawKey::kEverywhere;
    double right = -DrawKey::kEverywhere, bottom = -DrawKey::kEverywhere;

    // The key's box at its draw origin.
    static TargetBox of(const DrawKey& key) {
        return {key.left + key.origin_x, key.top + key.origin_y, key.right + key.origin_x,
                key.bottom + key.origin_y};
    }
    static TargetBox of(const PixelBox& box) {
        return {static_cast<double>(box.left), static_cast<double>(box.top),
                static_cast<double>(box.right), static_cast<double>(box.bottom)};
    }

    bool empty() const { return left >= right || top >= bottom; }
    // Grows to hold the box. An empty box holds no pixel, wherever it lies (a
    // draw that draws nothing tells a box of none at the origin).
    void add(const TargetBox& box) {
        if (box.empty()) {
            return;
        }
        if (empty()) {
            *this = box;
            return;
        }
        left = std::min(left, box.left);
        top = std::min(top, box.top);
        right = std::max(right, box.right);
        bottom = std::max(bottom, box.bottom);
    }
    bool meets(const TargetBox& box) const {
        return box.left < right && left < box.right && box.top < bottom && top < box.bottom;
    }
    // The part of this box that lies in the other.
    TargetBox inside(const TargetBox& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
    double area() const { return empty() ? 0 : (right - left) * (bottom - top); }
    // The box on the target, rounded out to whole pixels.
    TargetBox on_target() const {
        constexpr double kWidth = tuning::kLogicalWidth, kHeight = tuning::kLogicalHeight;
        TargetBox box;
        box.left = std::clamp(std::floor(left), 0.0, kWidth);
        box.top = std::clamp(std::floor(top), 0.0, kHeight);
        box.right = std::clamp(std::ceil(right), 0.0, kWidth);
        box.bottom = std::clamp(std::ceil(bottom), 0.0, kHeight);
        return box;
    }
};

// The union of the boxes as boxes that do not meet: the rows cut into bands
// where a box starts or ends, each band's spans joined, and a band's span
// continued from the band above when it is the same.
std::vector<PixelBox> disjoint_boxes(const std::vector<TargetBox>& boxes) {
    std::vector<double> cuts;
    for (const TargetBox& box : boxes) {
        cuts.push_back(box.top);
        cuts.push_back(box.bottom);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<PixelBox> result;
    std::vector<std::size_t> open;  // the boxes of the band above, by their index in result
    for (std::size_t band = 0; band + 1 < cuts.size(); ++band) {
        const double top = cuts[band], bottom = cuts[band + 1];
        std::vector<std::pair<double, double>> spans;
        for (const TargetBox& box : boxes) {
            if (box.top <= top && bottom <= box.bottom) {
                spans.emplace_back(box.left, box.right);
            }
        }
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<double, double>> joined;
        for (const auto& span : spans) {
            if (!joined.empty() && span.first <= joined.back().second) {
                joined.back().second = std::max(joined.back().second, span.second);
            } else {
                joined.push_back(span);
            }
        }
        std::vector<std::size_t> now_open;
        for (const auto& span : joined) {
            const double left = span.first, right = span.second;
            const auto same = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                return result[i].left == left && result[i].right == right &&
                       result[i].bottom == top;
            });
            if (same != open.end()) {
                result[*same].bottom = static_cast<int>(bottom);
                now_open.push_back(*same);
            } else {
                result.push_back({static_cast<int>(left), static_cast<int>(top),
                                  static_cast<int>(right), static_cast<int>(bottom)});
                now_open.push_back(result.size() - 1);
            }
        }
        open = std::move(now_open);
    }
    return result;
}

// Joins two boxes that meet into the box that holds both wherever that adds
// at most this many pixels to the two: each box drawn costs a pass over the
// draws that meet it, and the thin boxes that two boxes crossing at a corner
// leave cost more passes than pixels.
constexpr double kJoinedPixels = 4096;

void join_near_boxes(std::vector<TargetBox>& boxes) {
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < boxes.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                TargetBox both = boxes[i];
                both.add(boxes[j]);
                if (boxes[i].meets(boxes[j]) && both.area() - boxes[i].area() - boxes[j].area() +
                                                        boxes[i].inside(boxes[j]).area() <=
                                                    kJoinedPixels) {
                    boxes[i] = both;
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
}

// The boxes of both keys on the target.
TargetBox changed_box(const DrawKey& key, const DrawKey& last_key) {
    TargetBox changed = TargetBox::of(key);
    changed.add(TargetBox::of(last_key));
    return changed.on_target();
}

// Whether any of the boxes meets the box.
bool any_meets(const std::vector<TargetBox>& boxes, const TargetBox& box) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const TargetBox& other) { return other.meets(box); });
}

// Redraws that cover more than this share of the screen draw the whole frame:
// past it, drawing the draws that meet each box costs about what drawing every
// draw once does.
constexpr double kMostRedrawnShare = 0.75;

}  // namespace

std::vector<int> Frame::reading_slots(const std::vector<DrawKey>& keys) {
    std::vector<int> slots(keys.size(), -1);
    int next = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].shader_key.reads_under) {
            slots[k] = next++;
        }
    }
    return slots;
}

// The boxes on the target that the changed draws touch, before and now, and
// what a draw that reads what lies under it shows differently for them. Such
// a draw reads only inside its box. When it did not change, knows how far a
// pixel of it reads, and its own copy still holds what lay under it at its
// last draw, it is drawn again, and what lies under it copied, only inside
// the boxes grown by that reach: elsewhere what lies under it is as it was,
// and so is what it shows. This goes in draw order, so that what such a draw
// shows differently counts as changed under the draws after it. Any other
// reading draw that a box meets is drawn again whole, over a copy of all it
// reads, and its box is redrawn whole.
bool Frame::find_redrawn_boxes(const std::vector<DrawKey>& keys, std::vector<PixelBox>& boxes) {
    if (keys.size() != last_keys_.size()) {
        return false;
    }
    std::vector<TargetBox> changed;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k] == last_keys_[k]) {
            continue;
        }
        if (const TargetBox box = changed_box(keys[k], last_keys_[k]); !box.empty()) {
            changed.push_back(box);
        }
    }
    const std::vector<int> slots = reading_slots(keys);
    partial_slots_.assign(keys.size(), false);
    std::vector<std::size_t> whole;  // the keys of the reading draws drawn again whole
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const TargetBox read = TargetBox::of(keys[k]).on_target();
        if (slots[k] < 0 || read.empty()) {
            continue;
        }
        const auto slot = static_cast<std::size_t>(slots[k]);
        const ShaderKey& shader_key = keys[k].shader_key;
        const bool partial = keys[k] == last_keys_[k] && shader_key.reach_x >= 0 &&
                             slot < slot_owners_.size() && slot_owners_[slot].key == k &&
                             slot_owners_[slot].drawn == keys[k] &&
                             background_slot_copied_through_memory(slots[k]);
        partial_slots_[slot] = partial;
        if (!partial) {
            // What it shows changes where what lies under it changed.
            if (any_meets(changed, read)) {
                changed.push_back(read);
            } else {
                whole.push_back(k);
            }
            continue;
        }
        std::vector<TargetBox> added;
        for (const TargetBox& box : changed) {
            if (box.meets(read)) {
                const TargetBox grown{box.left - shader_key.reach_x, box.top - shader_key.reach_y,
                                      box.right + shader_key.reach_x,
                                      box.bottom + shader_key.reach_y};
                added.push_back(grown.inside(read));
            }
        }
        changed.insert(changed.end(), added.begin(), added.end());
    }
    // A box that a later reading draw adds, or two boxes joined, may meet one
    // whose box nothing changed under: drawn again at all, it is drawn again
    // whole, as it was (until every such draw that a box meets lies whole in
    // the boxes).
    for (bool added = true; added;) {
        join_near_boxes(changed);
        added = false;
        for (auto k = whole.begin(); k != whole.end();) {
            const TargetBox read = TargetBox::of(keys[*k]).on_target();
            if (any_meets(changed, read)) {
                changed.push_back(read);
                k = whole.erase(k);
                added = true;
            } else {
                ++k;
            }
        }
    }
    boxes = disjoint_boxes(changed);
    double area = 0;
    for (const PixelBox& box : boxes) {
        area += TargetBox::of(box).area();
    }
    return area <= kMostRedrawnShare * tuning::kLogicalWidth * tuning::kLogicalHeight;
}

void Frame::plan_reading_draw(std::size_t key, const std::vector<PixelBox>* boxes) {
    const int slot = reading_slots_[key];
    if (slot < 0) {
        return;
    }
    const auto at = static_cast<std::size_t>(slot);
    plan_background_copy({.slot = slot,
                          .boxes = boxes != nullptr && partial_slots_[at] ? boxes : nullptr,
                          .copy = !copied_slots_[at]});
    copied_slots_[at] = true;
}

void Frame::note_reading_slots() {
    // A slot past the reading draws of this draw holds a copy nobody reads.
    release_background_slots(static_cast<int>(
        std::count_if(reading_slots_.begin(), reading_slots_.end(), [](int s) { return s >= 0; })));
    slot_owners_.resize(copied_slots_.size());
    for (std::size_t k = 0; k < last_keys_.size(); ++k) {
        const int slot = reading_slots_[k];
        if (slot < 0) {
            continue;
        }
        const auto at = static_cast<std::size_t>(slot);
        SlotOwner& owner = slot_owners_[at];
        if (copied_slots_[at]) {
            owner = {k, last_keys_[k]};
        } else if (owner.key != k || !(owner.drawn == last_keys_[k])) {
            owner.key = SIZE_MAX;
        }
    }
}

void Frame::forget_reading_slots() {
    slot_owners_.clear();
    release_background_slots(0);
}

void Frame::redraw_boxes(const std::vector<PixelBox>& boxes, std::size_t kept) {
    drawn_boxes_ = boxes;
    // The kept first draws stand in for the clear and those draws. The boxes
    // do not meet, so they are all copied in before any box is drawn: a copy
    // into the target waits for the renderer to finish every draw queued
    // into it, which with its threads costs a hand-over each time.
    if (kept > 0) {
        for (const PixelBox& box : boxes) {
            copy_kept_box(box);
        }
    }
    // The draws go in stretches, each draw that reads what lies under it one
    // of its own: every box is drawn up to such a draw before it copies what
    // lies under it, once for all the boxes, and no box draws what lies over
    // it before the copy. Draw i's key is the (i + 1)-th: the clear's is the
    // first.
    std::vector<std::size_t> starts{kept == 0 ? 0 : kept - 1};
    for (std::size_t k = 1; k < last_keys_.size(); ++k) {
        if (reading_slots_[k] >= 0 && k - 1 >= starts.back()) {
            if (k - 1 > starts.back()) {
                starts.push_back(k - 1);
            }
            starts.push_back(k);
        }
    }
    starts.push_back(SIZE_MAX);
    glEnable(GL_SCISSOR_TEST);
    // With no draws kept, the clear stands first: every box is cleared
    // before the first draw, which may read what lies under it in them all.
    if (kept == 0) {
        for (const PixelBox& box : boxes) {
            glScissor(box.left, tuning::kLogicalHeight - box.bottom, box.right - box.left,
                      box.bottom - box.top);
            clear();
        }
    }
    for (std::size_t stretch = 0; stretch + 1 < starts.size(); ++stretch) {
        for (const PixelBox& box : boxes) {
            // GL counts the scissor's rows from the bottom of the target.
            glScissor(box.left, tuning::kLogicalHeight - box.bottom, box.right - box.left,
                      box.bottom - box.top);
            const TargetBox in = TargetBox::of(box);
            draw_layers(starts[stretch], starts[stretch + 1], [&](std::size_t i) {
                if (!in.meets(TargetBox::of(last_keys_[i + 1]))) {
                    return false;
                }
                plan_reading_draw(i + 1, &drawn_boxes_);
                return true;
            });
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

namespace {
// Draws the same this many times in a row are kept.
constexpr unsigned kKeepAfterDraws = 8;
}  // namespace

std::size_t Frame::keep_draws(std::vector<DrawKey> keys) {
    auto common = [&keys](const std::vector<DrawKey>& other) {
        return static_cast<std::size_t>(
            std::mismatch(keys.begin(), keys.end(), other.begin(), other.end()).first -
            keys.begin());
    };
    // How many draws in a row each key has stayed the same, itself and every
    // key before it. Draws that have stayed a while are kept: one that
    // changes every few ticks (an animation) would cost a new copy each time.
    const std::size_t same = common(last_keys_);
    key_ages_.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        key_ages_[i] = i < same ? key_ages_[i] + 1 : 0;
    }
    // A draw that reads what lies under it reads the frame's target, not the
    // kept draws': the kept draws end before the first.
    std::size_t stable = 0;
    while (stable < keys.size() && key_ages_[stable] >= kKeepAfterDraws &&
           !keys[stable].shader_key.reads_under) {
        ++stable;
    }
    std::size_t kept = kept_count(keys);
    last_keys_ = std::move(keys);
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &target);
    if (stable > kept && stable > 1) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, manager->kept_draws.framebuffer);
        clear();
        draw_layers(0, stable - 1);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(target));
        kept_keys_.assign(last_keys_.begin(),
                          last_keys_.begin() + static_cast<std::ptrdiff_t>(stable));
        manager->kept_draws_owner = this;
        kept = stable;
    }
    return kept;
}

std::size_t Frame::kept_count(const std::vector<DrawKey>& keys) const {
    const bool holds = manager->kept_draws_owner == this && !kept_keys_.empty() &&
                       kept_keys_.size() <= keys.size() &&
                       std::equal(kept_keys_.begin(), kept_keys_.end(), keys.begin());
    return holds ? kept_keys_.size() : 0;
}

void Frame::copy_kept_box(const PixelBox& box) {
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &target);
    // Same size, nearest, unscissored: a copy of the pixels as they are. GL
    // counts rows from the bottom.
    const GLint bottom = tuning::kLogicalHeight - box.bottom;
    const GLint top = tuning::kLogicalHeight - box.top;
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, manager->kept_draws.framebuffer);
    glBlitFramebufferEXT(box.left, bottom, box.right, top, box.left, bottom, box.right, top,
                         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(target));
    count_shaded_box(box.right - box.left, box.bottom - box.top, ShadedKind::Kept);
    count_frame_draw();
}

void Frame::on_end() {
    for (FrameObject* object : instances) {
        delete object;
    }
    delete_layers();
    instances.clear();
    for (ObjectList& list : table_type_lists_) {
        list = ObjectList();
    }
    other_type_lists_.clear();
    destroy_queue.clear();
    clear_selection_lists();

    next_frame = -1;
    loop_count = 0;
    scroll_x = scroll_y = 0;
    frame_time = 0.0;
    last_keys_complete_ = false;
    forget_reading_slots();
    ++visit_count;
}

void Frame::add_layer(double x_coefficient, double y_coefficient, bool visible) {
    layers.push_back(std::make_unique<Layer>(x_coefficient, y_coefficient, visible,
                                             static_cast<int>(layers.size())));
}

Layer* Frame::get_layer(long long layer_index) const {
    if (layer_index < 0 || static_cast<unsigned long long>(layer_index) >= layers.size()) {
        return nullptr;
    }
    return layers[static_cast<std::size_t>(layer_index)].get();
}

void report_invalid_layer(long long layer_index, const FrameObject& object) {
    std::cout << "Invalid layer " << layer_index << " for object " << object.name << std::endl;
}

void Frame::add_object(FrameObject* object, unsigned layer_index) {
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
    Layer* target = get_layer(new_layer);
    if (target == nullptr) {
        report_invalid_layer(new_layer, *object);
        return;
    }
    if (Layer* old = get_layer(object->layer)) {
        old->instances.remove_instance(object);
    }
    target->instances.push_back(object);
    object->layer = new_layer;
}

FrameObject* Frame::get_instance(int type_id) {
    ObjectList& list = get_instances(type_id);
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
    if (type_id >= 0 && type_id < kTableTypeIds) {
        return table_type_lists_[static_cast<std::size_t>(type_id)];
    }
    return other_type_lists_[type_id];
}

ObjectList Frame::gather_instances(const int* type_group) {
    // Sized first: an event gathers a group at every test of it, and growing
    // the list type by type allocated it again for most types.
    std::size_t count = 0;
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
    if (x != -1) {
        scroll_x = x - tuning::kLogicalWidth / 2;
    }
    if (y != -1) {
        scroll_y =
            std::min(height - tuning::kLogicalHeight, std::max(y - tuning::kLogicalHeight / 2, 0));
    }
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
    if (inner.name != nullptr && *inner.name == loop_name) {
        return *inner.index;
    }
    return loop_indexes[loop_name];
}

void Frame::run_loop(const std::string& loop_name, int count, const std::function<void()>& body) {
    // Map entries keep their address while other names are inserted, so the
    // pass can test and advance them in place.
    const bool& running = set_loop_running(loop_running, loop_name, true);
    auto& [name, loop_index] = *loop_indexes.try_emplace(loop_name).first;
    loop_index = 0;
    const InnermostLoop innermost(*this, name, loop_index);
    while (loop_index < count) {
        body();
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
        if (!running || loop_index == std::numeric_limits<int>::max()) {
            break;
        }
        ++loop_index;
    }
}

void Frame::on_key_press(int key) {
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

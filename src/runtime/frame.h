// Frame: the base of the game's eight scenes. A frame owns the instances and
// layers of one visit, keeps per-type instance lists for the event code,
// buffers this tick's key and mouse-button presses, holds the named loops and
// carries the counters the event code reads (tick count, frame time, visits).
// Derived frames override on_start and handle_events, and prepare_draw where
// they have something to make before their first draw.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/color.h"
#include "core/window.h"
#include "graphics/render_target.h"
#include "runtime/object_list.h"

class FrameObject;
class GameManager;
class GlobalValues;
class GlobalStrings;
class Layer;
class Media;

// Prints the one line for a layer index that names no layer.
void report_invalid_layer(long long layer_index, const FrameObject& object);

// Named loops keep their index and running flag in maps keyed by the loop name.
using LoopIndexMap = std::unordered_map<std::string, int>;
using LoopRunningMap = std::unordered_map<std::string, bool>;

// Insert or assign, then return the entry.
bool& set_loop_running(LoopRunningMap& map, const std::string& name, bool flag);
int& set_loop_index(LoopIndexMap& map, const std::string& name, int index);

struct DrawKey;
class BackgroundCopies;
class Redraw;

class Frame {
public:
    Frame(const std::string& name, int width, int height, Color background, int index,
          GameManager* manager);
    virtual ~Frame();

    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // Creates the visit's layers and start-up objects; or sets next_frame and
    // creates nothing, and the visit ends before its first tick.
    virtual void on_start() {}
    // The frame's event code, run once per tick inside update.
    virtual void handle_events() {}

    // One tick; false when the quit request is set.
    bool update(float dt);
    // Renders into the current render target (the manager binds its
    // off-screen target), through the frame's redraw (runtime/redraw.h),
    // which draws again only what changed when it can. Returns whether any
    // pixel may have changed since the last draw.
    bool draw();
    // The boxes of the target that the last draw drew: the whole target, or
    // where it drew again; none when nothing changed.
    const std::vector<PixelBox>& drawn_boxes() const;
    // The copies that the frame's draws reading what lies under them read.
    BackgroundCopies& background_copies();
    // Called by the manager, with the GL context current, before the first
    // draw of each visit: a frame makes here what its first draws would
    // otherwise make on the spot (textures, the renderer's shader variants).
    virtual void prepare_draw() {}
    // Ends the visit: deletes every instance and layer and counts the visit.
    void on_end();

    void add_layer(double x_coefficient, double y_coefficient, bool visible);
    void add_object(FrameObject* object, unsigned layer_index);
    void add_backdrop(FrameObject* object, unsigned layer_index);
    // add_object, then a selection holding just that object.
    ObjectList create_object(FrameObject* object, unsigned layer_index);
    // The layer at the index, or null when the index names no layer.
    Layer* get_layer(long long layer_index) const;
    // Takes the object out of its layer's instance list and appends it to the
    // new layer's list; an index that names no layer is reported and ignored.
    void set_object_layer(FrameObject* object, int new_layer);

    // The first instance of the type; ends the program when it has none.
    FrameObject* get_instance(int type_id);
    // The first instance of the type, or null when it has none.
    FrameObject* find_instance(int type_id);
    // The type's own list (created empty when missing).
    ObjectList& get_instances(int type_id);
    // The lists of a zero-terminated group of type ids, one after another.
    ObjectList gather_instances(const int* type_group);

    // Scrolls so that (x, y) is centred (-1 keeps an axis); screen-fixed objects
    // keep their place on screen.
    void set_display_center(int x, int y);

    bool is_key_pressed(int key) const;
    bool is_mouse_pressed(int button) const;

    void request_restart() { next_frame = -2; }
    void set_frame_time(double seconds) { frame_time = seconds; }
    // Background := red bits 0..7, green 8..15, blue 16..23, opaque.
    void set_background_color(int packed);

    // Index of a named loop; 0 (and a new entry) for a name not used before.
    int get_loop_index(const std::string& name);
    // Runs body while the loop's index is below count and its running flag stays
    // set; the body may stop the loop or move its index through the maps.
    void run_loop(const std::string& name, int count, const std::function<void()>& body);
    // The same without a count: passes go on until the body clears the running flag.
    void run_loop_until_stopped(const std::string& name, const std::function<void()>& body);

    // Called by the manager's input callbacks during the event poll.
    void on_key_press(int key);
    void on_mouse_press(int button);

    std::string name;
    int width, height;
    int index;
    GameManager* manager;
    // Owns its instances: each is deleted once, by the destroy-queue step of
    // update or by on_end. The other lists only point at them.
    ObjectList instances;
    ObjectList destroy_queue;                    // destroyed during this tick
    std::vector<std::unique_ptr<Layer>> layers;  // in creation order
    LoopIndexMap loop_indexes;
    LoopRunningMap loop_running;
    Color background_color;
    GlobalValues* global_values = nullptr;
    GlobalStrings* global_strings = nullptr;
    Media* media = nullptr;
    bool quit = false;
    int scroll_x = 0, scroll_y = 0;
    int last_key = -1;
    std::array<bool, keys::kCount> key_pressed{};
    std::array<bool, keys::kMouseButtonCount> mouse_pressed{};
    int next_frame = -1;
    int loop_count = 0;  // ticks completed in this visit
    double frame_time = 0.0;
    int visit_count = 0;

private:
    // Deletes the layers in creation order and empties the list.
    void delete_layers();
    // Draws the layers' draws from the first-th up to the end-th, counted
    // across the layers in order, each layer at its draw origin; of them
    // only those `wanted` takes (by that count) when it is given.
    void draw_layers(std::size_t first, std::size_t end,
                     const std::function<bool(std::size_t)>& wanted = {});
    // Clears the bound target to the background colour.
    void clear();
    // The keys of the draws, the clear's first, up to the first draw that
    // cannot tell its key; false when there is one.
    bool collect_draw_keys(std::vector<DrawKey>& keys) const;
    // The frame's draws as the redraw draws them, by key (the clear's first).
    class KeyedDraws;

    std::unique_ptr<Redraw> redraw_;
    // Takes the destroy queue's objects out of every list and deletes them.
    void delete_destroyed();

    // The per-type lists: the ids below kTableTypeIds (every catalogue id) by
    // index, any other in a map. Events look types up all the time, a level
    // build thousands of times. A list stays where it is until on_end.
    static constexpr int kTableTypeIds = 256;
    std::array<ObjectList, kTableTypeIds> table_type_lists_;
    std::unordered_map<int, ObjectList> other_type_lists_;

    // The innermost running loop: a body reads its own loop's index many
    // times a tick, and comparing the name costs less than hashing it. Both
    // point into loop_indexes, whose entries stay put.
    struct RunningLoop {
        const std::string* name = nullptr;
        int* index = nullptr;
    };
    // Makes the loop the innermost one while it runs.
    class InnermostLoop;
    RunningLoop innermost_loop_;
};

// FrameObject: the base of every instance in a frame. It holds what every
// instance has (name, position, size, direction, type id, colour, layer,
// visibility, owning frame, shader), the optional alterable values, and the
// operations the event code applies to any instance: moving, showing,
// colouring, layer changes and draw order, shader selection, destruction,
// collision tests and references. Depends on runtime/collision.h for shapes and
// runtime/instance_ref.h for references; GL is reached only through draw_image.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/color.h"
#include "core/values.h"
#include "graphics/shader.h"
#include "runtime/instance_ref.h"

class Frame;
class Image;

// What one thing a frame draws depends on: two equal keys draw the same
// pixels over the same pixels. The frame keeps its first draws in a picture
// of their own while their keys stay the same, and redraws only where keys
// changed (runtime/frame.h).
// Which kind of thing a draw draws: two draws of different kinds never draw
// the same pixels, whatever else their keys hold.
enum class DrawKind {
    None,             // no key told yet
    Clear,            // the frame's clear to its background colour
    Active,           // an animated object's frame picture
    ActivePicture,    // an object's picture loaded from a file
    Backdrop,         // a picture fixed on its layer
    QuickBackdrop,    // a filled box
    LayerBackground,  // a layer's paste background
    Nothing,          // a kind that draws nothing
};

struct DrawKey {
    // A box that holds every pixel.
    static constexpr double kEverywhere = 1e18;

    DrawKind kind = DrawKind::None;
    uint64_t picture = 0;               // the picture's serial, or the content's version
    double origin_x = 0, origin_y = 0;  // the layer's draw origin
    double x = 0, y = 0, angle = 0, x_scale = 0, y_scale = 0;
    int width = 0, height = 0;  // a fill's size, a picture's hot spot
    uint32_t colour = 0;
    bool flip = false;
    const Shader* shader = nullptr;
    ShaderKey shader_key;  // what the shader's draw depends on
    // The box the draw may touch, in the layer's coordinates (the draw origin
    // not added): every pixel unless the kind tells. A draw that reads what
    // lies under it (shader_key.reads_under) reads only inside its box.
    double left = -kEverywhere, top = -kEverywhere;
    double right = kEverywhere, bottom = kEverywhere;
    bool operator==(const DrawKey&) const = default;
};
class Layer;
class CollisionBase;

class FrameObject {
public:
    // The name is taken over: an object made from a type's name copies it once.
    FrameObject(std::string name, int x, int y, int type_id);
    virtual ~FrameObject();

    FrameObject(const FrameObject&) = delete;
    FrameObject& operator=(const FrameObject&) = delete;

    // Draws the object at its position (GL; only called while drawing).
    virtual void draw() {}
    // Fills in what the draw depends on (all but the draw origin); false
    // when that cannot be told (a shader, a kind that does not say).
    virtual bool get_draw_key(DrawKey& key) const {
        (void)key;
        return false;
    }
    // Per-tick update with the tick's time step in seconds.
    virtual void update(float dt) { (void)dt; }
    virtual void set_direction(int value) { direction = value & 31; }
    virtual int get_direction() const { return direction; }
    // The collision shape, or null for kinds without one.
    virtual CollisionBase* get_collision() { return nullptr; }

    // Creates the 26 alterable values and 10 alterable strings.
    void create_alterables();
    // Marks the object destroyed and queues it for deletion at the end of the
    // tick's update; a second call does nothing.
    void destroy();

    void set_position(int new_x, int new_y);
    void set_x(int new_x);
    void set_y(int new_y);
    void set_visible(bool value) { visible = value; }
    // Red, green, blue := bits 0..7, 8..15, 16..23 of packed; alpha is kept.
    void set_rgb(int packed);

    // Moves the object to the end of another layer's instance list. An index
    // that names no layer changes nothing.
    void set_layer(int new_layer);
    // Draw order within the layer: the object is taken out of its layer's list
    // and put back before position (clamped to the list); -1 puts it last.
    void set_layer_position(int position);
    // Index in the layer's list; the list's length when absent.
    int get_layer_position() const;
    void move_to_front() { set_layer_position(-1); }
    void move_to_back() { set_layer_position(0); }
    // Just above / just below the other object. Its index is read before this
    // object is taken out, so an object that stood before the other ends one
    // place further up.
    void move_in_front_of(const FrameObject* other);
    void move_behind(const FrameObject* other);

    // Draws with the given shader from now on (null: plain drawing).
    void set_shader(Shader* new_shader);
    void set_shader_parameter(const std::string& parameter, double value);
    // Stores the colour's packed form.
    void set_shader_parameter_color(const std::string& parameter, Color value);
    // 0 for a parameter never set.
    double get_shader_parameter(const std::string& parameter);
    // Draws a picture of this object through its shader, if any (GL). Without
    // a shader and in a clear colour it draws nothing: no pixel would change;
    // an opaque picture in an opaque colour is drawn without blending.
    void draw_image(Image* image, double image_x, double image_y, double angle, double x_scale,
                    double y_scale, bool flip);
    // The key of a draw_image of the picture in the object's colour; false
    // without a picture, or under a shader that cannot tell what its draw
    // depends on.
    bool get_image_draw_key(const Image* image, double image_x, double image_y, double angle,
                            double x_scale, double y_scale, bool flip, DrawKey& key) const;
    // What the shader reads of the object: its box, its parameters, and
    // whether the picture, drawn there at that angle and those scales,
    // mirrored or not, stands upright in that box.
    ShaderSubject shader_subject(const Image& image, double image_x, double image_y, double angle,
                                 double x_scale, double y_scale, bool flip) const;

    // Both alive and their shapes collide; false for a shapeless object.
    bool overlaps(FrameObject* other);
    // The shape collides with the obstacles pasted into its layer's background.
    bool overlaps_background();
    // The cursor (in frame coordinates) is on the shape.
    bool is_mouse_over();
    // The shape's box lies entirely outside the frame.
    bool is_outside_frame();
    // The shape box's x1, y1, x2 or y2 for i = 0..3 (0 for any other i). A
    // shapeless object answers with its position.
    int get_box_edge(int i);
    void get_box(int& x1, int& y1, int& x2, int& y2) const;
    // Bit (direction & 31) of the 32-bit direction set is 1.
    bool is_direction_in(int set) const;

    InstanceRef get_ref() const { return InstanceRef(serial); }

    std::string name;
    int x = 0, y = 0;
    int width = 0, height = 0;
    int direction = 0;
    int id = 0;  // type id: key of the frame's per-type lists
    // Both live in one block made by create_alterables; null until then.
    ObjectValues* alterables = nullptr;
    ObjectStrings* alterable_strings = nullptr;
    Color color;
    int layer = 0;
    bool visible = true;
    Frame* frame = nullptr;
    Shader* shader = nullptr;
    std::unique_ptr<ShaderParameters> shader_parameters;  // made on demand
    bool destroyed = false;
    bool scroll = true;     // false for screen-fixed objects
    const uint64_t serial;  // the object's reference id, unique in the process

protected:
    // Both kinds of alterables in one block.
    struct AlterableBlock {
        ObjectValues values;
        ObjectStrings strings;
    };
    // Gives the object the alterables of a block it holds itself, instead of
    // making one: a kind made by the hundred (Active) saves an allocation.
    void use_alterables(AlterableBlock& block) {
        alterables = &block.values;
        alterable_strings = &block.strings;
    }
    // The key of a kind that draws nothing.
    static bool key_of_no_draw(DrawKey& key) {
        key.kind = DrawKind::Nothing;
        key.left = key.top = key.right = key.bottom = 0;
        return true;
    }
    // The layer the object is on, or null when it is on none.
    Layer* own_layer() const;

private:
    // One allocation for both kinds of alterables: the inventory makes
    // hundreds of glyph objects in one tick.
    std::unique_ptr<AlterableBlock> alterable_block_;
};

// FrameObject; see frame_object.h.
#include "runtime/frame_object.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/image.h"
#include "graphics/shaded_pixels.h"
#include "graphics/shader.h"
#include "runtime/collision.h"
#include "runtime/frame.h"
#include "runtime/game_manager.h"
#include "runtime/layer.h"
#include "runtime/layer_background.h"

// serial comes from register_instance, which the destructor undoes, so each object is registered
// exactly for its lifetime.
FrameObject::FrameObject(std::string object_name, int start_x, int start_y, int type_id)
    : name(std::move(object_name)),
      x(start_x),
      y(start_y),
      id(type_id),
      serial(register_instance(this)) {}

FrameObject::~FrameObject() {
    unregister_instance(serial);
}

// The public pointers point into the block this object owns, so they are set only after this call
// and are valid until the object is deleted.
void FrameObject::create_alterables() {
    alterable_block_ = std::make_unique<AlterableBlock>();
    alterables = &alterable_block_->values;
    alterable_strings = &alterable_block_->strings;
}

// Later calls do nothing, so an object enters the destroy queue at most once. An object with no
// frame is only marked.
void FrameObject::destroy() {
    if (destroyed) {
        return;
    }
    destroyed = true;
    if (frame) {
        frame->destroy_queue.push_back(this);
    }
}

void FrameObject::set_position(int new_x, int new_y) {
    x = new_x;
    y = new_y;
}

void FrameObject::set_x(int new_x) {
    x = new_x;
}

void FrameObject::set_y(int new_y) {
    y = new_y;
}

// Alpha keeps its value. With packed 0xFF8000, red is 0x00, green is 0x80 and blue is 0xFF.
void FrameObject::set_rgb(int packed) {
    color.r = static_cast<uint8_t>(packed & 0xFF);
    color.g = static_cast<uint8_t>((packed >> 8) & 0xFF);
    color.b = static_cast<uint8_t>((packed >> 16) & 0xFF);
}

// The result is null when the object has no frame or its layer index names no layer, as -1 does.
Layer* FrameObject::own_layer() const {
    return frame ? frame->get_layer(layer) : nullptr;
}

void FrameObject::set_layer(int new_layer) {
    if (frame != nullptr) {
        frame->set_object_layer(this, new_layer);
    }
}

void FrameObject::set_layer_position(int position) {
    Layer* own = own_layer();
    if (own == nullptr) {
        return;
    }
    own->instances.remove_instance(this);
    // The object is out of the list at this point, so positions count only the other instances. -1
    // puts the object at the end, and any other negative value at 0.
    if (position == -1) {
        own->instances.push_back(this);
        return;
    }
    // insert_instance appends for positions past the end.
    own->instances.insert_instance(this, position < 0 ? 0 : static_cast<std::size_t>(position));
}

int FrameObject::get_layer_position() const {
    const Layer* own = own_layer();
    return own ? static_cast<int>(own->instances.index_of_instance(this)) : 0;
}

void FrameObject::move_in_front_of(const FrameObject* other) {
    const Layer* own = own_layer();
    if (own == nullptr) {
        return;
    }
    set_layer_position(static_cast<int>(own->instances.index_of_instance(other)) + 1);
}

void FrameObject::move_behind(const FrameObject* other) {
    const Layer* own = own_layer();
    if (own == nullptr) {
        return;
    }
    set_layer_position(static_cast<int>(own->instances.index_of_instance(other)));
}

void FrameObject::set_shader(Shader* new_shader) {
    // The parameter map is created with the shader, so an object given a shader here has a map for
    // shader_subject to hand on.
    if (!shader_parameters) {
        shader_parameters = std::make_unique<ShaderParameters>();
    }
    shader = new_shader;
}

void FrameObject::set_shader_parameter(const std::string& parameter, double value) {
    if (!shader_parameters) {
        shader_parameters = std::make_unique<ShaderParameters>();
    }
    (*shader_parameters)[parameter] = value;
}

void FrameObject::set_shader_parameter_color(const std::string& parameter, Color value) {
    // The colour is stored as its packed int, which a double holds exactly.
    set_shader_parameter(parameter, static_cast<double>(value.to_int()));
}

double FrameObject::get_shader_parameter(const std::string& parameter) {
    if (!shader_parameters) {
        return 0.0;
    }
    // operator[] inserts 0.0 for a parameter that was never set, so a read also adds the name to
    // the map.
    return (*shader_parameters)[parameter];
}

void FrameObject::draw_image(Image* image, double image_x, double image_y, double angle,
                             double x_scale, double y_scale, bool flip) {
    if (shader == nullptr) {
        // The normal blend of a clear colour leaves every pixel as it was (a
        // faded-out curtain over the whole screen).
        if (color.a == 0 && !is_plain_drawing()) {
            return;
        }
        // The last argument tells draw_covering whether the colour is fully opaque.
        image->draw_covering(image_x, image_y, angle, x_scale, y_scale, flip, color.a == 255);
        return;
    }
    // The frame's copies read the target it is drawn into; every drawn
    // object is on a frame.
    BackgroundCopies& copies = frame->background_copies();
    const ShaderSubject subject =
        shader_subject(*image, image_x, image_y, angle, x_scale, y_scale, flip);
    // The shader is begun for this subject before its background texture is taken, and ended after
    // the image's draw.
    shader->begin(subject, image, copies);
    const uint32_t background_texture = shader->get_background_texture(copies);
    image->draw(image_x, image_y, angle, x_scale, y_scale, flip, background_texture);
    shader->end(subject);
}

ShaderSubject FrameObject::shader_subject(const Image& image, double image_x, double image_y,
                                          double angle, double x_scale, double y_scale,
                                          bool flip) const {
    ShaderSubject subject;
    get_box(subject.left, subject.top, subject.right, subject.bottom);
    subject.parameters = shader_parameters.get();
    // A rotated, flipped or non-positively scaled draw returns with only the box and parameters
    // set, before upright is written. The test !(x_scale > 0.0) also catches NaN.
    if (angle != 0.0 || !(x_scale > 0.0) || !(y_scale > 0.0) || flip) {
        return subject;
    }
    // The box comes from the collision shape, which one kind scales with the
    // picture (to whole pixels) and another never does: a picture drawn past
    // its box, or short of it, stretches its copy of the box over what it
    // draws, and its pixels read far from their own places.
    const double drawn[4] = {image_x - image.hot_x * x_scale, image_y - image.hot_y * y_scale,
                             image_x + (image.width - image.hot_x) * x_scale,
                             image_y + (image.height - image.hot_y) * y_scale};
    const int box[4] = {subject.left, subject.top, subject.right, subject.bottom};
    subject.upright = true;
    for (int edge = 0; edge < 4; ++edge) {
        // upright holds only when all four edges lie within kBoxRounding of the drawn box.
        subject.upright = subject.upright && std::fabs(box[edge] - drawn[edge]) < kBoxRounding;
    }
    return subject;
}

bool FrameObject::get_image_draw_key(const Image* image, double image_x, double image_y,
                                     double angle, double x_scale, double y_scale, bool flip,
                                     DrawKey& key) const {
    if (image == nullptr) {
        return false;
    }
    // A clear colour with no shader draws nothing, which has its own key.
    if (color.a == 0 && shader == nullptr) {
        return key_of_no_draw(key);
    }
    ShaderSubject subject;
    if (shader != nullptr) {
        subject = shader_subject(*image, image_x, image_y, angle, x_scale, y_scale, flip);
        // When the shader cannot give a key, there is none for the draw, and the caller's
        // collection stops.
        if (!shader->get_key(subject, *image, key.shader_key)) {
            return false;
        }
    }
    key.shader = shader;
    key.picture = image->serial;
    key.x = image_x;
    key.y = image_y;
    key.angle = angle;
    key.x_scale = x_scale;
    key.y_scale = y_scale;
    key.flip = flip;
    key.width = image->hot_x;
    key.height = image->hot_y;
    key.colour = static_cast<uint32_t>(color.to_int());
    image->get_draw_box(image_x, image_y, angle, x_scale, y_scale, key.left, key.top, key.right,
                        key.bottom);
    if (key.shader_key.reads_under) {
        // The shader copies the frame under the object's box, which the
        // draw's origin does not move: the box holds that too.
        key.left = std::min(key.left, subject.left - key.origin_x);
        key.top = std::min(key.top, subject.top - key.origin_y);
        key.right = std::max(key.right, subject.right - key.origin_x);
        key.bottom = std::max(key.bottom, subject.bottom - key.origin_y);
    }
    return true;
}

bool FrameObject::overlaps(FrameObject* other) {
    // A null or destroyed object never overlaps, whichever side it is on.
    if (other == nullptr || destroyed || other->destroyed) {
        return false;
    }
    return collide_shapes(other->get_collision(), get_collision());
}

bool FrameObject::overlaps_background() {
    if (destroyed) {
        return false;
    }
    const Layer* own = own_layer();
    if (own == nullptr || own->background == nullptr) {
        return false;
    }
    // Replays pending pastes, then tests the shape against the obstacle mask.
    return own->background->overlaps(get_collision());
}

bool FrameObject::is_mouse_over() {
    if (destroyed || frame == nullptr || frame->manager == nullptr) {
        return false;
    }
    // The mouse position is in window coordinates, and adding the scroll makes it frame
    // coordinates: mouse (10, 20) with scroll (300, 0) tests the point (310, 20).
    PointCollision point(frame->manager->mouse_x + frame->scroll_x,
                         frame->manager->mouse_y + frame->scroll_y);
    point.box_only = true;
    return collide_shapes(&point, get_collision());
}

bool FrameObject::is_outside_frame() {
    int x1, y1, x2, y2;
    // The box is read before the frame check, and an object with no frame counts as outside.
    get_box(x1, y1, x2, y2);
    if (frame == nullptr) {
        return true;
    }
    // The box must overlap the area 0..width by 0..height. A box that ends exactly at 0 (x2 == 0)
    // counts as outside.
    return !(x2 > 0 && y2 > 0 && x1 < frame->width && y1 < frame->height);
}

int FrameObject::get_box_edge(int i) {
    int box[4];
    get_box(box[0], box[1], box[2], box[3]);
    // Indexes 0..3 give left, top, right and bottom; any other index gives 0.
    return i >= 0 && i < 4 ? box[i] : 0;
}

void FrameObject::get_box(int& x1, int& y1, int& x2, int& y2) const {
    // The shape is handed out for updating too; only its box is read here.
    const CollisionBase* shape = const_cast<FrameObject*>(this)->get_collision();
    // Without a shape, the box is a single point at the object's position.
    if (shape == nullptr) {
        x1 = x2 = x;
        y1 = y2 = y;
        return;
    }
    shape->get_box(x1, y1, x2, y2);
}

bool FrameObject::is_direction_in(int set) const {
    // The set is a 32-bit mask with one bit per direction, and & 31 reduces the direction, so
    // direction 8 and direction 40 both test bit 8.
    return (static_cast<uint32_t>(set) >> (get_direction() & 31)) & 1u;
}

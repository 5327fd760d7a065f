// The animated sprite; see active.h.
#include "runtime/active.h"

#include <GL/glew.h>

#include <algorithm>
#include <iostream>
#include <utility>

#include "core/expression.h"
#include "graphics/image.h"
#include "runtime/frame.h"
#include "runtime/layer.h"
#include "runtime/layer_background.h"

namespace {
// The animation counter advances one frame for every 100 it holds above 100.
constexpr uint32_t kFrameStep = 100;
}  // namespace

Active::Active(std::string object_name, int start_x, int start_y, int type_id)
    : FrameObject(std::move(object_name), start_x, start_y, type_id) {
    // Points the base object's alterable storage at the block held inside this Active, so the
    // alterables live exactly as long as the object.
    use_alterables(own_alterables_);
}

Active::~Active() = default;

void Active::add_direction(int anim, int dir, int min_speed, int max_speed, bool loop,
                           int back_to) {
    // Only the direction is range-checked. The table adopts the new record and keeps ownership,
    // and every Active sharing the table sees the slot.
    if (animations == nullptr || dir < 0 || dir >= kDirectionCount) {
        std::cout << "Invalid direction: " << anim << " " << dir << " (" << name << ")"
                  << std::endl;
        return;
    }
    (*animations)[anim][dir] = animations->adopt(
        std::make_unique<AnimationDirection>(dir, min_speed, max_speed, loop, back_to));
}

void Active::add_frame(int anim, int dir, Image* image) {
    AnimationDirection* record = nullptr;
    if (animations != nullptr && dir >= 0 && dir < kDirectionCount) {
        // find gives null for an animation that no add_direction made, so add_frame never creates
        // records. Directions must be added before their frames.
        if (const DirectionArray* directions = animations->find(anim)) {
            record = (*directions)[dir];
        }
    }
    if (record == nullptr) {
        std::cout << "Invalid direction: " << anim << " " << dir << " (" << name << ")"
                  << std::endl;
        return;
    }
    record->frames.push_back(image);
}

void Active::fill_empty_directions() {
    // The leading :: calls the free function on the table; without it the name would resolve to
    // this member and recurse.
    if (animations != nullptr) {
        ::fill_empty_directions(*animations);
    }
}

void Active::update(float) {
    // The counter is left as it is while a frame is forced or the animation is stopped, so
    // stepping resumes from the held count afterwards.
    if (forced_frame != -1 || stopped) {
        return;
    }
    const AnimationDirection* record = get_direction_record();
    if (record == nullptr) {
        return;
    }
    // A negative speed would wrap the unsigned counter and step millions of
    // frames in one tick; it stands still instead.
    const int speed = std::max(forced_speed != -1 ? forced_speed : record->max_speed, 0);
    animation_counter += static_cast<uint32_t>(speed);
    const int before = animation_frame;
    const int count = static_cast<int>(record->frames.size());
    // A step needs the counter strictly above 100. At speed 50 from 0: 50, 100, then 150 steps one
    // frame and leaves 50, so the frame then steps every second tick. At speed 250, 250 steps
    // twice in one tick and leaves 50.
    while (animation_counter > kFrameStep) {
        ++animation_frame;
        if (animation_frame >= count) {
            // A looping record jumps to back_to. Otherwise the frame stays on the last picture
            // while the counter is still drained.
            animation_frame = record->loop ? record->back_to : animation_frame - 1;
        }
        animation_counter -= kFrameStep;
    }
    // The picture and collision are refreshed only when the frame really changed.
    if (animation_frame != before) {
        update_image();
    }
}

void Active::draw() {
    Image* picture = get_image();
    if (picture == nullptr) {
        std::cout << "Invalid image draw (" << name << ")" << std::endl;
        return;
    }
    glColor4ub(color.r, color.g, color.b, color.a);
    draw_image(picture, x, y, angle, x_scale, y_scale, false);
}

bool Active::get_draw_key(DrawKey& key) const {
    key.kind = DrawKind::Active;
    const AnimationDirection* record = get_direction_record();
    const int f = get_frame();
    // Whatever would print a complaint is drawn, not remembered.
    if (record == nullptr || f < 0 || f >= static_cast<int>(record->frames.size())) {
        return false;
    }
    return get_image_draw_key(record->frames[static_cast<std::size_t>(f)], x, y, angle, x_scale,
                              y_scale, false, key);
}

void Active::set_direction(int value) {
    // The mask wraps any int into 0..31: 33 gives 1 and -1 gives 31.
    direction = value & 31;
    used_direction = direction;
    update_image();
}

void Active::set_animation(int n) {
    // Returning early keeps the current frame running when the same animation is requested again.
    if (n == animation) {
        return;
    }
    // An unknown animation is reported but still stored. get_direction_record then returns null,
    // so update does nothing until a valid animation is set.
    if (animations == nullptr || animations->find(n) == nullptr) {
        std::cout << "Invalid animation: " << n << " (" << name << ")" << std::endl;
    }
    animation = n;
    if (forced_frame == -1) {
        animation_frame = 0;
    }
    update_image();
}

void Active::force_frame(int n) {
    forced_frame = n;
    update_image();
}

void Active::restore_frame() {
    animation_frame = forced_frame;
    forced_frame = -1;
    update_image();
}

void Active::force_direction(int n) {
    forced_direction = n & 31;
    update_image();
}

AnimationDirection* Active::get_direction_record() const {
    if (animations == nullptr) {
        return nullptr;
    }
    const DirectionArray* directions = animations->find(animation);
    if (directions == nullptr) {
        return nullptr;
    }
    // A slot may be null for a direction that has no record. Callers treat that as no picture.
    return (*directions)[forced_direction != -1 ? forced_direction : used_direction];
}

Image* Active::get_image() const {
    // This repeats get_direction_record's lookup so that a missing animation can be reported,
    // while a missing direction slot returns null silently.
    const DirectionArray* directions = animations ? animations->find(animation) : nullptr;
    if (directions == nullptr) {
        std::cout << "Invalid animation: " << animation << std::endl;
        return nullptr;
    }
    const AnimationDirection* record =
        (*directions)[forced_direction != -1 ? forced_direction : used_direction];
    if (record == nullptr) {
        return nullptr;
    }
    const int f = get_frame();
    const int count = static_cast<int>(record->frames.size());
    if (f < 0 || f >= count) {
        std::cout << "Invalid frame: " << f << " " << count << " (" << name << ")" << std::endl;
        return nullptr;
    }
    return record->frames[static_cast<std::size_t>(f)];
}

void Active::update_image() {
    const AnimationDirection* record = get_direction_record();
    if (record == nullptr) {
        return;
    }
    const int count = static_cast<int>(record->frames.size());
    // The reference clamps whichever frame is shown in place. With 4 frames, a forced frame of 9
    // becomes 3. With no frames, min gives -1 and max lifts that to 0.
    int& shown = forced_frame != -1 ? forced_frame : animation_frame;
    shown = std::max(std::min(shown, count - 1), 0);
    Image* picture = get_image();
    // Before create_collision the frame is still clamped, but nothing is handed on.
    if (picture == nullptr || collision == nullptr) {
        return;
    }
    collision->picture = picture;
    collision->update_transform();
    update_action_point();
}

void Active::create_collision() {
    // emplace builds the collision inside the optional, so the pointer needs no allocation. A
    // second call rebuilds it at the same address.
    collision = &own_collision_.emplace(this);
    // collision_box is copied only here, so it must be set before create_collision.
    collision->box_only = collision_box;
    update_image();
}

void Active::update_action_point() {
    const Image* picture = get_image();
    if (picture == nullptr || collision == nullptr) {
        return;
    }
    int ax = 0;
    int ay = 0;
    collision->transform_point(picture->action_x, picture->action_y, ax, ay);
    // Subtracting the collision's hot spot makes the action point relative to the object's
    // position, which get_action_x and get_action_y add back.
    action_x = ax - collision->hot_x;
    action_y = ay - collision->hot_y;
}

void Active::update_transform() {
    if (collision == nullptr) {
        return;
    }
    collision->angle = angle;
    collision->x_scale = x_scale;
    collision->y_scale = y_scale;
    collision->update_transform();
    update_action_point();
}

void Active::set_angle(double degrees) {
    // For example, -90 becomes 270 and 370 becomes 10.
    angle = float_mod(static_cast<float>(degrees), 360.0f);
    update_transform();
}

void Active::set_scale(double s) {
    x_scale = y_scale = s;
    update_transform();
}

void Active::set_x_scale(double s) {
    x_scale = s;
    update_transform();
}

void Active::set_y_scale(double s) {
    y_scale = s;
    update_transform();
}

void Active::paste_into_background(int type) {
    Image* picture = get_image();
    if (picture == nullptr) {
        return;
    }
    Layer* own = own_layer();
    if (own == nullptr) {
        report_invalid_layer(layer, *this);
        return;
    }
    // The layer's paste background is made on its first use. x - hot_x and y - hot_y give the
    // picture's top-left corner, and the rectangle from 0,0 to width,height covers the whole
    // picture.
    own->ensure_background();
    own->background->paste(picture, x - picture->hot_x, y - picture->hot_y, 0, 0, picture->width,
                           picture->height, type, true);
}

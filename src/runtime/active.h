// Active: the animated sprite, the most common object kind. It shows one
// picture at a time, chosen by its animation, its direction (0..31) and its
// frame, steps through the frames once per tick at the speed of the shared
// AnimationTable's record, and can be rotated and scaled; its SpriteCollision
// follows the picture through that transform. Frames, speeds and directions
// can be forced by the event code. The picture can also be pasted into its
// layer's paste background. Depends on runtime/animation.h,
// runtime/sprite_collision.h and runtime/frame_object.h; GL is used only in draw.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/numeric.h"
#include "runtime/animation.h"
#include "runtime/frame_object.h"
#include "runtime/sprite_collision.h"

class Active : public FrameObject {
public:
    Active(std::string name, int x, int y, int type_id);
    ~Active() override;

    // Building the type's table (generated constructors, once per type).
    // table[animation][direction] := a new record with no frames.
    void add_direction(int animation, int direction, int min_speed, int max_speed, bool loop,
                       int back_to);
    // Appends a picture to an existing record; a direction without a record is
    // reported with one line and nothing is added.
    void add_frame(int animation, int direction, Image* image);
    void fill_empty_directions();

    // One animation step per tick; dt is ignored, the step counts ticks.
    void update(float dt) override;
    // Draws the current picture at the object's position in its colour, rotated
    // and scaled (GL); reports a missing picture with one line.
    void draw() override;
    bool get_draw_key(DrawKey& key) const override;
    // Direction := value & 31, shown from now on unless a direction is forced.
    void set_direction(int value) override;
    SpriteCollision* get_collision() override { return collision; }

    // Another animation starts at frame 0 (a forced frame is kept); the current
    // one is left as it is.
    void set_animation(int n);
    int get_animation() const { return animation; }
    bool is_animation(int n) const { return animation == n; }
    // Shows frame n (clamped to the record) until restore_frame; the animation
    // does not advance meanwhile.
    void force_frame(int n);
    // Continues the animation from the forced frame.
    void restore_frame();
    // The forced frame when one is set, else the animation frame.
    int get_frame() const { return forced_frame != -1 ? forced_frame : animation_frame; }
    // Speed used instead of the record's from the next step on.
    void force_speed(int n) { forced_speed = n; }
    void restore_speed() { forced_speed = -1; }
    // Shows direction n & 31 instead of the object's own direction.
    void force_direction(int n);
    void stop_animation() { stopped = true; }
    void start_animation() { stopped = false; }

    // The record shown: the current animation at the forced direction when one
    // is set, else at the used direction; null when there is none.
    AnimationDirection* get_direction_record() const;
    // The current picture, or null (reported with one line when the animation
    // or frame is invalid).
    Image* get_image() const;
    // Clamps the shown frame to the record and hands its picture to the
    // collision, whose transform and the action point follow.
    void update_image();

    // Makes the collision shape (with this object's box-only flag) and gives it
    // its first picture.
    void create_collision();
    // Action point := the picture's action point through the transform,
    // relative to the hot spot; nothing while there is no picture.
    void update_action_point();
    // Angle := degrees wrapped into [0, 360) in single precision.
    void set_angle(double degrees);
    double get_angle() const { return angle; }
    void set_scale(double s);
    void set_x_scale(double s);
    void set_y_scale(double s);
    // The action point in the frame, saturated as every position the game
    // converts is: an object at the end of the range has its point there too.
    int get_action_x() const { return truncate_to_int(static_cast<double>(x) + action_x); }
    int get_action_y() const { return truncate_to_int(static_cast<double>(y) + action_y); }

    // Queues a paste of the whole current picture, placed by its hot spot, into
    // the paste background of the object's layer (type 1: the obstacle mask,
    // any other: the visible picture).
    void paste_into_background(int type);

    AnimationTable* animations = nullptr;  // the type's table, shared
    int animation = 0;
    int used_direction = 0;
    int animation_frame = 0;
    int forced_frame = -1;      // -1: none
    int forced_speed = -1;      // -1: none
    int forced_direction = -1;  // -1: none
    uint32_t animation_counter = 0;
    double angle = 0.0;
    SpriteCollision* collision = nullptr;  // own_collision_ once made
    double x_scale = 1.0, y_scale = 1.0;
    int action_x = 0, action_y = 0;  // relative to the position
    bool collision_box = false;      // box-only flag, copied into the collision
    bool stopped = false;

private:
    // After an angle or scale change.
    void update_transform();

    // The alterables and the collision live in the object itself: a level
    // build makes hundreds of sprites, and an allocation apiece for them cost
    // about as much as the rest of making one.
    AlterableBlock own_alterables_;
    std::optional<SpriteCollision> own_collision_;
};

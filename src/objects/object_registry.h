// The object-type registry and factory. The registry holds the records of the
// catalogue by type id (1..136; 65 and 86 are empty) and, for each Active
// type, the AnimationTable that the type's first instance builds and all later
// instances share. The factory creates an instance of any type at (x, y) the
// way its kind's construction goes (see create) and tells the caller how the
// frame takes it. The frames, their start-up lists and the level builder create
// objects only through it. Depends on objects/object_type.h and the runtime's
// object kinds.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <span>

#include "objects/object_type.h"
#include "objects/type_ids.h"

class AnimationTable;
class Frame;
class FrameObject;

// A new instance, not yet in a frame. The caller hands it to the frame, which
// owns it from then on: with Frame::add_backdrop when `backdrop` is set
// (Backdrop and QuickBackdrop types), else with Frame::add_object or
// Frame::create_object. Null object: nothing was made.
struct NewObject {
    FrameObject* object = nullptr;
    bool backdrop = false;
};

class ObjectRegistry {
public:
    static constexpr int kSlots = type::kLast + 1;  // indexed by id; slot 0 unused

    // Places every record of the families by its id. A record whose id lies
    // outside 1..136 or is taken already is reported with one line and left out.
    explicit ObjectRegistry(std::initializer_list<std::span<const ObjectType>> families);
    ~ObjectRegistry();

    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    // The record of a type id; null for any id without a type (0, 65, 86,
    // negative, above 136). Never reads outside the registry.
    const ObjectType* find(int id) const;
    // The records present, in ascending id order.
    std::span<const ObjectType* const> types() const { return present_; }

    // Creates an instance of type `id` at (x, y). An id without a type prints
    // "Invalid object type: <id>" and gives a null object.
    //
    // Active types, in this order: the Active constructor; the type's table,
    // built and completed on the first construction; the box-only flag;
    // animation 0; the collision shape; the initial direction (the random and
    // pick rules draw one number each, after the shape exists); then hidden,
    // colour, shader, values and strings. The other kinds run their
    // constructor, their kind's settings (text, shared INI key, transparent
    // colour, fill, picture) and the same common settings.
    NewObject create(int id, int x, int y);

    // The type's shared table, built on the first call and kept while the
    // registry lives; null for an id that is not an Active type.
    AnimationTable* animation_table(int id);
    // Whether the type's table has been built.
    bool has_animation_table(int id) const;

private:
    std::array<const ObjectType*, kSlots> by_id_{};
    std::array<std::unique_ptr<AnimationTable>, kSlots> tables_;
    std::array<const ObjectType*, kSlots> present_storage_{};
    std::span<const ObjectType* const> present_;
};

// Builds a type's AnimationTable from its records: each record becomes the
// table's entry at (animation, direction) with its frames in order, then every
// empty direction gets its nearest filled one. A record with no frames, a frame
// outside the image table or a direction outside 0..31 is refused with one
// line; a refused record keeps its place with no pictures, so it draws nothing.
std::unique_ptr<AnimationTable> build_animation_table(const ObjectType& type);

// The game's registry: every family of objects/families.h. Its tables live for
// the whole process, across frame visits and game restarts.
ObjectRegistry& object_registry();

// object_registry().create(id, x, y).
NewObject create_object_of_type(int id, int x, int y);

// Creates the instance and hands it to the frame on the layer, with
// add_backdrop or add_object as its kind asks; the instance, or null for an id
// without a type, or for a backdrop on a layer the frame does not have (the
// frame reports and deletes it).
FrameObject* place_object(Frame& frame, int id, int x, int y, unsigned layer);

// Object references that the event code keeps in alterable values. Every
// instance gets a serial id when it is constructed: a number never reused in
// the process and below 2^53, so it survives a round trip through a double. A
// registry maps the ids of live instances; a stored number that names a deleted
// object gives null, never a dangling pointer.
#pragma once

#include <cstdint>
#include <string>

class FrameObject;

class InstanceRef {
public:
    InstanceRef() = default;
    explicit InstanceRef(uint64_t serial) : id(serial) {}

    // The serial id as a number for an alterable value (0 names no object).
    double to_number() const { return static_cast<double>(id); }
    // The serial id in decimal; distinct objects give distinct texts.
    std::string to_string() const;
    // The live object, or null once it was deleted.
    FrameObject* get() const;

    bool operator==(const InstanceRef&) const = default;

    uint64_t id = 0;
};

// The live object a stored number names, or null (deleted object, 0, or any
// number that is not a serial id).
FrameObject* instance_from_number(double number);

// Registry upkeep, done by FrameObject's constructor and destructor.
uint64_t register_instance(FrameObject* object);
void unregister_instance(uint64_t id);

// The family files of the object-type catalogue. Each family file of objects/
// defines one function that returns its records; the registry gathers every
// family listed here. Adding a family is one line in SALT_OBJECT_FAMILIES.
// Depends on objects/object_type.h.
#pragma once

#include <span>

#include "objects/object_type.h"

// X(function): one line per family, in any order (records are placed by id).
#define SALT_OBJECT_FAMILIES(X) \
    X(title_types)              \
    X(menu_types)               \
    X(player_types)             \
    X(terrain_types)            \
    X(inventory_types)          \
    X(play_types)               \
    X(bitmap_text_types)        \
    X(decoration_types)         \
    X(creature_types)

#define SALT_DECLARE_OBJECT_FAMILY(function) std::span<const ObjectType> function();
SALT_OBJECT_FAMILIES(SALT_DECLARE_OBJECT_FAMILY)
#undef SALT_DECLARE_OBJECT_FAMILY

// The object-type registry and factory; see object_registry.h.
#include "objects/object_registry.h"

#include <iostream>

#include "core/expression.h"
#include "graphics/font/font_table.h"
#include "graphics/image_table.h"
#include "graphics/shader.h"
#include "objects/families.h"
#include "runtime/active.h"
#include "runtime/active_picture.h"
#include "runtime/animation.h"
#include "runtime/backdrop.h"
#include "runtime/frame.h"
#include "runtime/ini.h"
#include "runtime/layer_object.h"
#include "runtime/string_tokenizer.h"
#include "runtime/text.h"

namespace {

// Maps each shader name to its global shader object. None, and any value outside the named cases,
// gives null, and apply_common never asks for None.
Shader* shader_of(ShaderName name) {
    switch (name) {
        case ShaderName::None:
            return nullptr;
        case ShaderName::Subtract:
            return subtract_shader;
        case ShaderName::Additive:
            return additive_shader;
        case ShaderName::Offset:
            return offset_shader;
        case ShaderName::Monochrome:
            return monochrome_shader;
        case ShaderName::Mixer:
            return mixer_shader;
        case ShaderName::Hue:
            return hue_shader;
        case ShaderName::DodgeBlur:
            return dodgeblur_shader;
    }
    return nullptr;
}

// Why a record cannot be built, or null when it can.
const char* record_fault(const AnimationRecord& record) {
    // The checks run in order and the first fault found is returned. The direction is checked
    // first because build_animation_table cannot even place a record whose direction is out of
    // range.
    if (record.direction < 0 || record.direction >= kDirectionCount) {
        return "direction outside 0..31";
    }
    const int count = record.frames.size();
    // A record counts as empty when it lists no pictures, or when it has a range that holds no
    // entries.
    if (count <= 0 || (record.frames.range != nullptr && record.frames.range->count <= 0)) {
        return "no frames";
    }
    // Every picture is checked, so one index outside the image table rejects the whole record, not
    // just that frame.
    for (int k = 0; k < count; ++k) {
        const int index = record.frames.picture(k);
        if (index < 0 || index >= kImageTableSize) {
            return "frame outside the image table";
        }
    }
    return nullptr;
}

// The settings every kind shares, applied last.
void apply_common(const ObjectType& type, FrameObject& object) {
    // This runs after the kind-specific setup, so the type's colour, shader and initial values
    // override whatever the constructor or create's switch set. An object without alterable
    // storage ignores the type's values and strings.
    if (type.hidden) {
        object.set_visible(false);
    }
    // Only false is applied. A type that scrolls leaves the object's own setting, which is why
    // Text, set fixed in create, stays fixed whatever its type says.
    if (!type.scrolls) {
        object.scroll = false;
    }
    object.color = type.color;
    if (type.shader != ShaderName::None) {
        object.set_shader(shader_of(type.shader));
    }
    if (object.alterables != nullptr) {
        for (const ValueInit& v : type.values) {
            object.alterables->set(static_cast<unsigned>(v.index), v.value);
        }
    }
    if (object.alterable_strings != nullptr) {
        for (const StringInit& s : type.strings) {
            object.alterable_strings->set(static_cast<unsigned>(s.index), s.value);
        }
    }
}

void apply_direction(const InitialDirection& rule, Active& active) {
    // None keeps the direction the Active was built with. Random draws from all kDirectionCount
    // directions, and Pick chooses among the listed choices.
    switch (rule.rule) {
        case DirectionRule::None:
            return;
        case DirectionRule::Fixed:
            active.set_direction(rule.value);
            return;
        case DirectionRule::Random:
            active.set_direction(random_int(kDirectionCount));
            return;
        case DirectionRule::Pick:
            active.set_direction(pick_random(rule.choices));
            return;
    }
}

}  // namespace

// A record whose direction is out of range is logged and dropped. Any other faulty record is
// logged but still gets a direction with its speed and loop and no pictures. A later record for
// the same animation and direction replaces the earlier slot pointer.
std::unique_ptr<AnimationTable> build_animation_table(const ObjectType& type) {
    auto table = std::make_unique<AnimationTable>();
    for (const AnimationRecord& record : type.active.animations) {
        const char* fault = record_fault(record);
        if (fault != nullptr) {
            std::cout << "Invalid animation record " << record.animation << " " << record.direction
                      << ": " << fault << " (" << type.display_name << ")" << std::endl;
            if (record.direction < 0 || record.direction >= kDirectionCount) {
                continue;
            }
        }
        // Passing the unique_ptr hands ownership to the table. The slot set below holds only a raw
        // pointer.
        AnimationDirection* direction = table->adopt(std::make_unique<AnimationDirection>(
            record.direction, record.speed, record.speed, record.loop, record.back_to));
        (*table)[record.animation][record.direction] = direction;
        if (fault != nullptr) {
            continue;  // kept without pictures: draws nothing
        }
        const int count = record.frames.size();
        direction->frames.reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            direction->frames.push_back(get_table_image(record.frames.picture(k)));
        }
    }
    // This runs after all records, so it sees every direction the type defines before completing
    // the empty ones.
    fill_empty_directions(*table);
    return table;
}

ObjectRegistry::ObjectRegistry(std::initializer_list<std::span<const ObjectType>> families) {
    for (std::span<const ObjectType> family : families) {
        for (const ObjectType& type : family) {
            // Ids outside kFirst..kLast and repeated ids are logged and skipped. For a duplicate
            // id, the family listed first wins.
            if (type.id < type::kFirst || type.id > type::kLast || by_id_[type.id] != nullptr) {
                std::cout << "Invalid object type id: " << type.id << " (" << type.class_name << ")"
                          << std::endl;
                continue;
            }
            by_id_[type.id] = &type;
        }
    }
    // Walking by_id_ by index lists the present types in ascending id order, whatever the order of
    // the families.
    std::size_t n = 0;
    for (const ObjectType* type : by_id_) {
        if (type != nullptr) {
            present_storage_[n++] = type;
        }
    }
    present_ = std::span<const ObjectType* const>(present_storage_.data(), n);
}

ObjectRegistry::~ObjectRegistry() = default;

// The id is checked against kSlots, and a slot that was never registered returns null.
const ObjectType* ObjectRegistry::find(int id) const {
    if (id < 0 || id >= kSlots) {
        return nullptr;
    }
    return by_id_[static_cast<std::size_t>(id)];
}

// The table is built on the first request and cached per id. Every Active of one type then shares
// a single table owned by the registry; non-Active types get null.
AnimationTable* ObjectRegistry::animation_table(int id) {
    const ObjectType* type = find(id);
    if (type == nullptr || type->kind != ObjectKind::Active) {
        return nullptr;
    }
    std::unique_ptr<AnimationTable>& table = tables_[static_cast<std::size_t>(id)];
    if (table == nullptr) {
        table = build_animation_table(*type);
    }
    return table.get();
}

// This only reports and, unlike animation_table, never builds a table. find bounds-checks the id
// before tables_ is indexed.
bool ObjectRegistry::has_animation_table(int id) const {
    return find(id) != nullptr && tables_[static_cast<std::size_t>(id)] != nullptr;
}

// An unknown id is logged and returns a NewObject with a null object, which place_object passes on
// as null.
NewObject ObjectRegistry::create(int id, int x, int y) {
    const ObjectType* found = find(id);
    if (found == nullptr) {
        std::cout << "Invalid object type: " << id << std::endl;
        return {};
    }
    const ObjectType& type = *found;
    NewObject made;
    switch (type.kind) {
        case ObjectKind::Active: {
            auto* active = new Active(type.display_name, x, y, type.id);
            // The table and collision_box are set before create_collision, so it sees both.
            active->animations = animation_table(type.id);
            active->collision_box = type.active.box_only;
            active->animation = 0;
            active->create_collision();
            apply_direction(type.active.direction, *active);
            made.object = active;
            break;
        }
        case ObjectKind::Text: {
            auto* text = new Text(type.display_name, x, y, type.id);
            text->scroll = false;
            for (const char* paragraph : type.text.paragraphs) {
                text->add_paragraph(paragraph);
            }
            text->width = type.text.width;
            text->height = type.text.height;
            const Color c = type.text.color;
            // The type's alpha is dropped, so text is always drawn opaque.
            text->text_color = Color(c.r, c.g, c.b, 255);
            const FontInfo& font = font_record(type.text.font_record);
            text->style_byte0 = font.flag1;
            text->style_byte1 = font.flag2;
            text->alignment = type.text.alignment;
            made.object = text;
            break;
        }
        case ObjectKind::INI: {
            auto* ini = new INI(type.display_name, x, y, type.id);
            // Without a key the INI keeps its own data. With one, it shares data with every other
            // INI that uses that key.
            if (type.ini.shared_key != nullptr) {
                ini->use_shared_data(type.ini.shared_key);
            }
            made.object = ini;
            break;
        }
        case ObjectKind::ActivePicture: {
            auto* picture = new ActivePicture(type.display_name, x, y, type.id);
            // Black is made transparent for every ActivePicture type, and no record field changes
            // this.
            picture->transparent_color = Color(0, 0, 0, 255);
            picture->use_transparent = true;
            made.object = picture;
            break;
        }
        case ObjectKind::QuickBackdrop: {
            auto* quick = new QuickBackdrop(type.display_name, x, y, type.id);
            quick->fill_color = type.quick_backdrop.fill;
            quick->width = type.quick_backdrop.width;
            quick->height = type.quick_backdrop.height;
            made.object = quick;
            // Backdrop kinds are flagged so place_object sends them to add_backdrop instead of
            // add_object.
            made.backdrop = true;
            break;
        }
        case ObjectKind::Backdrop: {
            // A picture outside the table leaves the backdrop without one: it
            // draws nothing.
            Image* picture = get_table_image(type.backdrop.picture);
            if (picture == nullptr) {
                std::cout << "Invalid backdrop picture: " << type.backdrop.picture << " ("
                          << type.display_name << ")" << std::endl;
            }
            made.object = new Backdrop(picture, type.display_name, x, y, type.id);
            made.backdrop = true;
            break;
        }
        case ObjectKind::LayerObject: {
            auto* layer_object = new LayerObject(type.display_name, x, y, type.id);
            layer_object->current_layer = 0;
            made.object = layer_object;
            break;
        }
        case ObjectKind::StringTokenizer:
            made.object = new StringTokenizer(type.display_name, x, y, type.id);
            break;
    }
    // A kind missing from the switch leaves the object null, and it is returned without any
    // settings applied.
    if (made.object != nullptr) {
        apply_common(type, *made.object);
    }
    return made;
}

// The registry is a function-local static, built once on the first call from every family
// SALT_OBJECT_FAMILIES names. Each name expands into a call followed by a comma, which forms the
// initializer list.
ObjectRegistry& object_registry() {
#define SALT_LIST_OBJECT_FAMILY(function) function(),
    static ObjectRegistry registry{SALT_OBJECT_FAMILIES(SALT_LIST_OBJECT_FAMILY)};
#undef SALT_LIST_OBJECT_FAMILY
    return registry;
}

// The caller gets the raw new object, or null, and must hand it to a frame or delete it.
NewObject create_object_of_type(int id, int x, int y) {
    return object_registry().create(id, x, y);
}

// Ownership passes to the frame in both paths. The returned pointer only lets the caller adjust
// the placed object.
FrameObject* place_object(Frame& frame, int id, int x, int y, unsigned layer) {
    const NewObject made = create_object_of_type(id, x, y);
    if (made.object == nullptr) {
        return nullptr;
    }
    if (!made.backdrop) {
        frame.add_object(made.object, layer);
        return made.object;
    }
    // The frame reports and deletes a backdrop for a layer it does not have.
    FrameObject* placed = frame.get_layer(layer) != nullptr ? made.object : nullptr;
    frame.add_backdrop(made.object, layer);
    // placed was taken before add_backdrop because the object may be deleted inside that call. For
    // a missing layer the caller gets null rather than a pointer to a freed object.
    return placed;
}

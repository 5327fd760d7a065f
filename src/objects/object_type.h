// The record form of an object type. The game's 134 object types are data, not
// classes: each one is an ObjectType record naming its runtime kind and
// everything in which an instance of it starts differently from a plain
// instance of that kind (display name, id, visibility, colour, shader,
// alterable values and strings, and per kind its animations, text, shared INI
// key, fill or picture). Records are constant data written in the family files
// of objects/ (one per group of types) and collected by the registry
// (objects/object_registry.h), whose factory builds instances from them.
// Depends on core/color.h and objects/picture_manifest.h only, so records stay
// plain constant data.
#pragma once

#include <cstdint>
#include <span>

#include "core/color.h"
#include "objects/picture_manifest.h"

// The runtime class an object type specialises.
enum class ObjectKind : uint8_t {
    Active,
    Backdrop,
    INI,
    Text,
    ActivePicture,
    QuickBackdrop,
    StringTokenizer,
    LayerObject,
};

// The program-wide shader an instance starts with.
enum class ShaderName : uint8_t {
    None,
    Subtract,
    Additive,
    Offset,
    Monochrome,
    Mixer,
    Hue,
    DodgeBlur
};

// The pictures of one animation record, in frame order: one image-table index
// (`single`), image-table indices written in the record, or `count` pictures of
// a manifest range starting at its position `start` (reused from the range's
// start when the record has more frames than the range has pictures; see
// picture_manifest.h). The helpers below write each form.
struct FrameList {
    std::span<const int> indices{};
    const picture_manifest::PictureRange* range = nullptr;
    int start = 0;
    int count = 0;
    bool has_single = false;
    int single = 0;

    constexpr int size() const {
        if (range != nullptr) {
            return count;
        }
        return has_single ? 1 : static_cast<int>(indices.size());
    }
    // Image-table index of frame k (0 <= k < size()).
    constexpr int picture(int k) const {
        if (range != nullptr) {
            return picture_manifest::picture_at(*range, start + k);
        }
        return has_single ? single : indices[static_cast<std::size_t>(k)];
    }
};

// One picture given by its image-table index.
constexpr FrameList image(int index) {
    FrameList list;
    list.has_single = true;
    list.single = index;
    return list;
}
// `count` frames from position `start` of a manifest range.
constexpr FrameList manifest_frames(const picture_manifest::PictureRange& range, int start,
                                    int count) {
    FrameList list;
    list.range = &range;
    list.start = start;
    list.count = count;
    return list;
}

// One (animation, direction) record of an Active type. Minimum and maximum
// speed are always equal in the game's types, so one speed is kept.
struct AnimationRecord {
    int animation;
    int direction;  // 0..31
    int speed;
    bool loop;    // false: play once and stay on the last frame
    int back_to;  // frame to continue from after the last when looping
    FrameList frames;
};

// Records as the catalogue writes them: play once (loop flag 0, back-to 0), or
// loop from frame `back_to`.
constexpr AnimationRecord once(int animation, int direction, int speed, FrameList frames) {
    return {animation, direction, speed, false, 0, frames};
}
constexpr AnimationRecord loop(int animation, int direction, int speed, FrameList frames,
                               int back_to = 0) {
    return {animation, direction, speed, true, back_to, frames};
}

enum class DirectionRule : uint8_t {
    None,    // direction 0, no draw
    Fixed,   // direction := value & 31
    Random,  // direction := random_int(32): one draw
    Pick,    // direction := pick_random over `choices`: one draw
};

struct InitialDirection {
    DirectionRule rule = DirectionRule::None;
    int value = 0;                   // Fixed
    std::span<const int> choices{};  // Pick: the list, whose length is the count
};

struct ValueInit {
    int index;
    double value;
};

struct StringInit {
    int index;
    const char* value;  // Latin-1 bytes
};

struct ActiveSpec {
    bool box_only = false;
    InitialDirection direction{};
    std::span<const AnimationRecord> animations{};
};

struct TextSpec {
    std::span<const char* const> paragraphs{};  // in order; the first is shown
    int width = 0;
    int height = 0;
    Color color{0, 0, 0};  // alpha is always 255
    // The font-table record (1 to 6, graphics/font/font_table.h) whose flags 1
    // and 2 become the Text's two style bytes.
    int font_record = 0;
    int alignment = 0;
};

struct IniSpec {
    const char* shared_key = nullptr;  // null: no SharedIniStore binding
};

struct QuickBackdropSpec {
    Color fill{0, 0, 0};
    int width = 0;
    int height = 0;
};

struct BackdropSpec {
    int picture = -1;  // image-table index
};

// One object type. Fields that do not belong to the record's kind stay at their
// defaults and are not read.
struct ObjectType {
    const char* class_name;    // e.g. "TheAlchemist_82"
    const char* display_name;  // the instance's name, e.g. "The Alchemist"
    int id;                    // 1..136, see objects/type_ids.h
    ObjectKind kind;

    bool hidden = false;
    bool scrolls = true;  // Text types are screen-fixed whatever this says
    Color color{};        // white opaque unless set
    ShaderName shader = ShaderName::None;
    std::span<const ValueInit> values{};
    std::span<const StringInit> strings{};

    ActiveSpec active{};
    TextSpec text{};
    IniSpec ini{};
    QuickBackdropSpec quick_backdrop{};
    BackdropSpec backdrop{};
};

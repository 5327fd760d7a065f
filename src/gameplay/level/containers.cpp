// The builder's block of category 2: containers and people. Every character
// places one hidden Item Container named as objects/map_characters.h says,
// the things add a Container Display (and the altars an Item in level picture
// above it), the persons a People sprite. Only the displays draw a random
// number (their constructor's direction), so people leave a map's other random
// choices as they are. Depends on the builder's cell view (level/builder.h)
// and the creature types' value indexes.
#include <optional>
#include <string>
#include <string_view>

#include "core/values.h"
#include "gameplay/frame5.h"
#include "gameplay/level/builder.h"
#include "objects/creature_types.h"
#include "objects/map_characters.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"

namespace {

constexpr unsigned kLevelLayer = 4;
// The altar's item picture stands this far left of and above the display's
// action point.
constexpr int kAltarItemLeft = 12;
constexpr int kAltarItemUp = 24;
constexpr int kAltarGrey = 195;
// Forcing a frame past the end shows the animation's last frame.
constexpr int kLastFrame = 65535;

// The events in their order; the tests are exact, so one fires at most.
constexpr std::string_view kEventOrder = "(AC+:cFOToaN\xD6UnlEJkDf\xDAL\xB5Z";

struct Display {
    int animation;
    std::optional<int> forced_frame;
    std::optional<double> scale;
};

enum class Order { container_first, display_first };
enum class AltarPicture { none, plain, grey };

struct Thing {
    char character;
    Order order;
    std::optional<Display> display;
    AltarPicture altar;
    // "D" and "f" give their container the person's box, facing direction 0.
    bool person_box;
};

constexpr Thing kThings[] = {
    {'(', Order::container_first, std::nullopt, AltarPicture::none, false},
    {'A', Order::container_first, Display{16, std::nullopt, 1.5}, AltarPicture::none, false},
    {'C', Order::container_first, Display{13, std::nullopt, std::nullopt}, AltarPicture::grey,
     false},
    {'+', Order::container_first, Display{13, 1, std::nullopt}, AltarPicture::plain, false},
    {':', Order::container_first, Display{13, 2, std::nullopt}, AltarPicture::grey, false},
    {'c', Order::display_first, Display{14, std::nullopt, std::nullopt}, AltarPicture::none, false},
    {'F', Order::display_first, Display{14, 1, std::nullopt}, AltarPicture::none, false},
    {'O', Order::display_first, Display{12, std::nullopt, std::nullopt}, AltarPicture::none, false},
    {'T', Order::display_first, Display{15, std::nullopt, std::nullopt}, AltarPicture::none, false},
    {'o', Order::display_first, Display{15, 1, std::nullopt}, AltarPicture::none, false},
    {'D', Order::container_first, Display{17, std::nullopt, std::nullopt}, AltarPicture::none,
     true},
    {'f', Order::container_first, Display{18, std::nullopt, std::nullopt}, AltarPicture::none,
     true},
};

// A person: the side its box faces, its animation and its signed trigger
// distance (negative exactly when the box faces direction 0).
struct Person {
    char character;
    int box_direction;
    int animation;
    int trigger_distance;
};

constexpr Person kPersons[] = {
    {'a', 16, 18, 130}, {'N', 16, 19, 100},   {'\xD6', 0, 17, -130}, {'U', 16, 23, 130},
    {'n', 16, 20, 130}, {'l', 16, 21, 130},   {'E', 16, 12, 130},    {'J', 0, 13, -130},
    {'k', 16, 22, 120}, {'\xDA', 16, 14, 90}, {'L', 0, 15, -70},     {'\xB5', 16, 16, 120},
    {'Z', 0, 24, -130},
};

Active* new_at_cell(Frame5& frame, const BuilderCell& at, int type_id) {
    Active* object = create_level_active(frame, type_id, kLevelLayer);
    if (object != nullptr) {
        place_at(*object, at.cx(), at.cy());
    }
    return object;
}

// An Item Container named after the character; with a direction, the person's
// box facing it.
void item_container(Frame5& frame, const BuilderCell& at, char character,
                    std::optional<int> box_direction) {
    Active* container = new_at_cell(frame, at, type::ItemContainer);
    if (container == nullptr) {
        return;
    }
    container->alterable_strings->set(item_container::kName,
                                      std::string(map_characters::container_name(character)));
    if (box_direction) {
        container->set_animation(item_container::kPersonAnimation);
        container->set_direction(*box_direction);
    }
}

Active* container_display(Frame5& frame, const BuilderCell& at, const Display& settings) {
    Active* display = new_at_cell(frame, at, type::ContainerDisplay);
    if (display == nullptr) {
        return nullptr;
    }
    display->set_animation(settings.animation);
    if (settings.forced_frame) {
        display->force_frame(*settings.forced_frame);
    }
    if (settings.scale) {
        display->set_scale(*settings.scale);
    }
    return display;
}

// The altar's item picture, made above the display's action point. The
// altar rules load the picture of the item it holds.
void altar_picture(Frame5& frame, const Active& display, char character, AltarPicture look) {
    FrameObject* picture =
        place_object(frame, type::ItemInLevel, display.get_action_x() - kAltarItemLeft,
                     display.get_action_y() - kAltarItemUp, display.layer);
    if (picture == nullptr) {
        return;
    }
    picture->alterable_strings->set(item_in_level::kAltar,
                                    std::string(map_characters::container_name(character)));
    if (look == AltarPicture::grey) {
        picture->color.r = picture->color.g = picture->color.b = kAltarGrey;
    }
}

void place_thing(Frame5& frame, const BuilderCell& at, const Thing& thing) {
    const std::optional<int> box = thing.person_box ? std::optional<int>(0) : std::optional<int>();
    if (thing.order == Order::container_first) {
        item_container(frame, at, thing.character, box);
    }
    Active* display = thing.display ? container_display(frame, at, *thing.display) : nullptr;
    if (thing.order == Order::display_first) {
        item_container(frame, at, thing.character, box);
    }
    if (display != nullptr && thing.altar != AltarPicture::none) {
        altar_picture(frame, *display, thing.character, thing.altar);
    }
}

void place_person(Frame5& frame, const BuilderCell& at, const Person& person) {
    item_container(frame, at, person.character, person.box_direction);
    Active* sprite = new_at_cell(frame, at, type::People);
    if (sprite == nullptr) {
        return;
    }
    sprite->set_animation(person.animation);
    sprite->force_frame(kLastFrame);
    sprite->restore_frame();
    sprite->alterables->set(people::kTriggerDistance, person.trigger_distance);
}

void place_container_character(Frame5& frame, const BuilderCell& at, char character) {
    for (const Thing& thing : kThings) {
        if (thing.character == character) {
            place_thing(frame, at, thing);
            return;
        }
    }
    for (const Person& person : kPersons) {
        if (person.character == character) {
            place_person(frame, at, person);
            return;
        }
    }
}

}  // namespace

void Frame5::builder_containers() {
    const BuilderCell at(*this);
    for (char character : kEventOrder) {
        event();
        if (at.is(character)) {
            place_container_character(*this, at, character);
        }
    }
}

// Speech bubbles of the containers the player touches. A container whose group
// in Containers.ini has a "Text" shows a bubble above it while touched: its
// name in brackets, then that text, replaced by the text of every speech event
// ("<name> Event <n>", numbered from 0 without gaps) whose conditions on the
// save game hold, so the last such event speaks. The bubble is rebuilt in
// every tick of the touch and hidden in the first tick without one. Depends on
// the frame's holders, Containers.ini, Savegame Ini and the bitmap-text pass,
// which shows Speech Bubble Text while its bitmap flag is on.
#include <cstdint>
#include <string>

#include "core/string_helpers.h"
#include "core/values.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "objects/creature_types.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/ini.h"
#include "runtime/text.h"

namespace {

const std::string kEventLoop = "Speech Bubble Event";
const std::string kConditionLoop = "Speech Bubble Condition";

// The bubble hangs above the container: its picture's corner goes here
// relative to the container's position.
constexpr int kBubbleOffsetX = -96;
constexpr int kBubbleOffsetY = -160;
constexpr std::uint8_t kBitmapOn = 1;
constexpr std::uint8_t kBitmapOff = 0;

std::string condition_key(int c, const char* part) {
    return "Condition " + std::to_string(c) + " " + part;
}

}  // namespace

bool Frame5::show_speech_bubble(const std::string& name, const std::string& text) {
    FrameObject* container = nullptr;
    for (FrameObject* candidate : get_instances(type::ItemContainer)) {
        if (candidate->alterable_strings->view(item_container::kName) == name) {
            container = candidate;
            break;
        }
    }
    if (container == nullptr) {
        return false;
    }
    Active& bubble = active_object(type::SpeechBubbleBackground);
    bubble.set_position(container->x + kBubbleOffsetX, container->y + kBubbleOffsetY);
    bubble.set_visible(true);
    Text& words = static_cast<Text&>(*get_instance(type::SpeechBubbleText));
    words.set_position(bubble.get_action_x(), bubble.get_action_y());
    words.set_text("[" + name + "] " + text);
    words.set_style_flag(kBitmapOn);
    return true;
}

void Frame5::block_speech_bubbles() {
    const std::string name = get_instance(kFrameVariablesType)
                                 ->alterable_strings->get(frame_string::kTouchedContainerName);

    event();
    if (name.empty()) {
        get_instance(type::SpeechBubbleBackground)->set_visible(false);
        static_cast<Text&>(*get_instance(type::SpeechBubbleText)).set_style_flag(kBitmapOff);
    }

    // The once-test is made only while a named container is touched.
    event();
    if (!name.empty() && speech_started_.holds(*this)) {
        groups.set(group_speech, true);
    }

    in_group(group_speech, [&] {
        const INI& containers = ini_object(type::ContainersIni);
        event();
        if (containers.has_group_item(name, "Text") &&
            show_speech_bubble(name, containers.get_group_string(name, "Text", ""))) {
            groups.set(group_speech_events, true);
            loop_until_stopped(kEventLoop, &Frame5::loop_speech_bubble_event);
        }
    });
}

void Frame5::loop_speech_bubble_event() {
    in_group(group_speech_events, [&] {
        INI& containers = ini_object(type::ContainersIni);
        const std::string name = get_instance(kFrameVariablesType)
                                     ->alterable_strings->get(frame_string::kTouchedContainerName);
        const std::string event_group =
            name + " Event " + int_to_string(get_loop_index(kEventLoop));

        // Ending the group here returns at once: it is ended in every tick,
        // and the chain test would end it by unwinding.
        event();
        if (!containers.has_group(event_group)) {
            set_loop_running(loop_running, kEventLoop, false);
            groups.set(group_speech_events, false);
            return;
        }

        event();
        containers.set_group(event_group);
        groups.set(group_speech_condition_ok, true);
        loop_until_stopped(kConditionLoop, &Frame5::loop_speech_bubble_condition);
    });
}

void Frame5::loop_speech_bubble_condition() {
    in_group(group_speech_events, [&] {
        in_group(group_speech_condition_ok, [&] {
            const INI& containers = ini_object(type::ContainersIni);
            const INI& save = ini_object(type::SavegameIni);
            const int c = get_loop_index(kConditionLoop);
            const std::string item_key = condition_key(c, "Item");
            // Each event ends its condition loop once per tick: the rest of
            // the group is skipped by returning rather than by the chain test.
            const auto stop = [&] {
                set_loop_running(loop_running, kConditionLoop, false);
                groups.set(group_speech_condition_ok, false);
            };

            // Every condition held: this event's text is shown.
            event();
            if (!containers.has_item(item_key)) {
                const std::string name =
                    get_instance(kFrameVariablesType)
                        ->alterable_strings->get(frame_string::kTouchedContainerName);
                show_speech_bubble(name, containers.get_string("Text", ""));
                stop();
                return;
            }

            // A condition that fails ends the event without its text.
            event();
            const std::string check = containers.get_string(condition_key(c, "Check"), "");
            const bool present =
                save.has_group_item(containers.get_string(condition_key(c, "Container"), ""),
                                    containers.get_string(item_key, ""));
            if (check == "Have" && !present) {
                stop();
                return;
            }
            event();
            if (check == "Have Not" && present) {
                stop();
            }
        });
    });
}

// Transmutation: every tick, loop "Transmutate" visits the reactions of
// Reactions.ini in name order. "Check Condition" tests that each listed item
// is stored in the reaction's container group of the save game and counts the
// consecutive ticks for which all of them were (group "Reactions"); a failed
// condition deletes the count. Once the count reaches "Time", "Transmutation
// Actions" stores and removes items and the inventory slots are refreshed.
// The rules work on the save game, so a reaction brews on any map. While the
// inventory screen is open, "Transmutation Effect" animates the container
// panel when a reaction of the container in use is counting. Depends on the
// Reactions.ini and Savegame Ini objects, Frame Variables and the container
// panel's background.
#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>

#include "core/ini_text.h"
#include "core/string_helpers.h"
#include "core/values.h"
#include "frames/world_data.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "objects/type_ids.h"
#include "runtime/ini.h"
#include "runtime/selection.h"

namespace {

const std::string kTransmutate = "Transmutate";
const std::string kCheckCondition = "Check Condition";
const std::string kTransmutationActions = "Transmutation Actions";
const std::string kTransmutationEffect = "Transmutation Effect";

// Reactions.ini, one group per reaction.
const std::string kContainer = "Container";
const std::string kTime = "Time";
const std::string kCondition = "Condition ";  // + n from 0: an item that must be stored
const std::string kAction = "Action ";        // + n from 0: "+" or "-" and an item

// The save game's counters: one item per reaction whose conditions hold.
const std::string kCounters = "Reactions";
const std::string kStored = "Stored";
const std::string kNoItem;

// Container Items Background: its plain picture, and its looping animation.
constexpr int kPanelPlain = 0;
constexpr int kPanelBrewing = 16;
// After the first tick global value 2 serves the events as a scratch flag.
constexpr unsigned kScratchFlag = global_value::kLoadDefaultSavegame;

const IniGroup* find_group(const INI& ini, const std::string& group) {
    const auto found = ini.data.find(group);
    return found == ini.data.end() ? nullptr : &found->second;
}

// An item's text, read in place; "" when the group or item is missing.
const std::string& item_text(const INI& ini, const std::string& group, const std::string& item) {
    static const std::string kNone;
    const auto items = ini.data.find(group);
    if (items == ini.data.end()) {
        return kNone;
    }
    const auto found = items->second.find(item);
    return found == items->second.end() ? kNone : found->second;
}

// The number a text reads as (0 when it reads as none). Counters and times
// are plain digits, read here without the stream that parse_number needs for
// every other form; up to 15 digits the result is exact either way.
double number_of(const std::string& text) {
    constexpr std::size_t kExactDigits = 15;
    if (text.empty() || text.size() > kExactDigits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return parse_number(text, 0);
    }
    double value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string numbered_key(const std::string& prefix, int n) {
    return prefix + std::to_string(n);
}

// The number that numbered_key writes as these digits: none ("01", "+1",
// "", too many digits) gives std::string_view::npos.
std::size_t plain_number(std::string_view digits) {
    constexpr std::size_t kMaxDigits = 9;
    if (digits.empty() || digits.size() > kMaxDigits || (digits.size() > 1 && digits[0] == '0') ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::string_view::npos;
    }
    std::size_t n = 0;
    for (char c : digits) {
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

}  // namespace

// "Transmutate" makes hundreds of passes of these loops in every tick, so
// their events test the reaction flags directly (the only flags the loops
// change) instead of through the chain test, which ends a group by unwinding;
// the caller's main group cannot go off while they run. Names are compared as
// few times as the rules allow: the reaction's items, its container's group in
// the save game and its counter are found once per pass of "Transmutate", and
// each condition's item once per pass of "Check Condition".

void Frame5::block_transmutation() {
    event();
    take_reaction_names();
    loop(kTransmutate, ini_object(type::ReactionsIni).get_group_count(), &Frame5::loop_transmutate);
}

void Frame5::loop_transmutate() {
    INI& reactions = ini_object(type::ReactionsIni);
    INI& save = ini_object(type::SavegameIni);
    const std::string& reaction = reactions.current_group;

    event();
    const int index = get_loop_index(kTransmutate);
    reactions.set_group(reaction_name_at(index));
    reaction_items_ = reaction_group_at(index);
    groups.set(group_reaction_ok, true);
    // The reactions file does not change during the pass.
    const std::string& container = reaction_text(kContainer);

    event();
    if (reaction_refused(reaction, container)) {
        groups.set(group_reaction_ok, false);
    }

    event();
    if (groups.is_on(group_reaction_ok)) {
        groups.set(group_condition_check, true);
        // Only the counters group changes while the conditions are checked,
        // and the container is never that group, so its items stay put.
        container_items_ = find_group(save, container);
        take_reaction_conditions();
        reaction_counter_ = nullptr;
        loop_until_stopped(kCheckCondition, &Frame5::loop_check_condition);
        container_items_ = nullptr;
    }

    // The actions run in every tick from "Time" on, for as long as the
    // conditions hold; then the check has just counted, and the counter is
    // the one it wrote.
    event();
    if (groups.is_on(group_reaction_ok) &&
        number_of(reaction_counter_ != nullptr
                      ? *reaction_counter_
                      : item_text(save, kCounters, reaction)) >= number_of(reaction_text(kTime))) {
        groups.set(group_reaction_actions, true);
        loop_until_stopped(kTransmutationActions, &Frame5::loop_transmutation_actions);
        groups.set(group_refresh_slots, true);
    }

    event();
    groups.set(group_reaction_ok, false);
    reaction_items_ = nullptr;
    reaction_counter_ = nullptr;
}

void Frame5::loop_check_condition() {
    const std::string* condition = reaction_condition(get_loop_index(kCheckCondition));
    auto checking = [this] {
        return groups.is_on(group_reaction_ok) && groups.is_on(group_condition_check);
    };

    // Past the last condition: all of them held in this tick.
    event();
    if (checking() && condition == nullptr) {
        // Read and written in place: an absent counter reads as 0.
        INI& save = ini_object(type::SavegameIni);
        std::string& counter = save.data[kCounters][ini_object(type::ReactionsIni).current_group];
        counter = double_to_string(number_of(counter) + 1);
        reaction_counter_ = &counter;
        set_loop_running(loop_running, kCheckCondition, false);
        groups.set(group_condition_check, false);
    }

    event();
    if (checking() && !stored_in_container(condition != nullptr ? *condition : kNoItem)) {
        ini_object(type::SavegameIni)
            .delete_group_item(kCounters, ini_object(type::ReactionsIni).current_group);
        set_loop_running(loop_running, kCheckCondition, false);
        groups.set(group_condition_check, false);
        groups.set(group_reaction_ok, false);
    }
}

void Frame5::loop_transmutation_actions() {
    INI& save = ini_object(type::SavegameIni);
    const std::string key = numbered_key(kAction, get_loop_index(kTransmutationActions));
    const std::string& action = reaction_text(key);
    const std::string& container = reaction_text(kContainer);
    auto acting = [this] {
        return groups.is_on(group_reaction_ok) && groups.is_on(group_reaction_actions);
    };

    event();
    if (acting() && !reaction_has(key)) {
        set_loop_running(loop_running, kTransmutationActions, false);
        groups.set(group_reaction_actions, false);
    }

    event();
    if (acting() && action.starts_with('+')) {
        save.set_group_string(container, action.substr(1), kStored);
    }

    event();
    if (acting() && action.starts_with('-')) {
        save.delete_group_item(container, action.substr(1));
    }
}

const IniGroup* Frame5::reaction_items() {
    if (reaction_items_ != nullptr) {
        return reaction_items_;
    }
    const INI& reactions = ini_object(type::ReactionsIni);
    return find_group(reactions, reactions.current_group);
}

const std::string* Frame5::reaction_value(const std::string& item) {
    const IniGroup* items = reaction_items();
    if (items == nullptr) {
        return nullptr;
    }
    const auto found = items->find(item);
    return found == items->end() ? nullptr : &found->second;
}

const std::string& Frame5::reaction_text(const std::string& item) {
    static const std::string kNone;
    const std::string* value = reaction_value(item);
    return value != nullptr ? *value : kNone;
}

void Frame5::take_reaction_conditions() {
    reaction_conditions_.clear();
    const IniGroup* items = reaction_items();
    if (items == nullptr) {
        return;
    }
    // A condition that "Check Condition" can reach is numbered below the
    // count of items; those numbers are looked up here, the rest by name.
    reaction_conditions_.assign(items->size(), nullptr);
    for (auto item = items->lower_bound(kCondition);
         item != items->end() && item->first.starts_with(kCondition); ++item) {
        const std::size_t n = plain_number(std::string_view(item->first).substr(kCondition.size()));
        if (n < reaction_conditions_.size()) {
            reaction_conditions_[n] = &item->second;
        }
    }
}

const std::string* Frame5::reaction_condition(int n) {
    if (n >= 0 && static_cast<std::size_t>(n) < reaction_conditions_.size()) {
        return reaction_conditions_[static_cast<std::size_t>(n)];
    }
    return reaction_value(numbered_key(kCondition, n));
}

bool Frame5::stored_in_container(const std::string& item) const {
    return container_items_ != nullptr && container_items_->contains(item);
}

bool Frame5::reaction_has(const std::string& item) {
    const IniGroup* items = reaction_items();
    return items != nullptr && items->contains(item);
}

void Frame5::transmutation_indicator() {
    event();
    global_values->set(kScratchFlag, 1);
    take_reaction_names();
    loop(kTransmutationEffect, ini_object(type::ReactionsIni).get_group_count(),
         &Frame5::loop_transmutation_effect);

    event();
    if (global_values->get(kScratchFlag) == 1) {
        EventSelection selection(*this);
        selection.act(type::ContainerItemsBackground,
                      [](FrameObject& panel) { panel.set_direction(kPanelPlain); });
    }
}

void Frame5::loop_transmutation_effect() {
    INI& reactions = ini_object(type::ReactionsIni);
    const INI& save = ini_object(type::SavegameIni);
    const std::string& reaction = reactions.current_group;

    event();
    reactions.set_group(reaction_name_at(get_loop_index(kTransmutationEffect)));

    // A counter exists while all of the reaction's conditions hold, whether or
    // not its time has come.
    event();
    if (item_text(reactions, reaction, kContainer) ==
            get_instance(kFrameVariablesType)
                ->alterable_strings->view(frame_string::kTouchedContainerName) &&
        save.has_group_item(kCounters, reaction)) {
        EventSelection selection(*this);
        selection.act(type::ContainerItemsBackground,
                      [](FrameObject& panel) { panel.set_direction(kPanelBrewing); });
        global_values->set(kScratchFlag, 0);
    }
}

void Frame5::take_reaction_names() {
    const INI& reactions = ini_object(type::ReactionsIni);
    reaction_entries_.clear();
    for (const auto& group : reactions.data) {
        reaction_entries_.push_back(&group);
    }
}

const std::string& Frame5::reaction_name_at(int index) const {
    static const std::string kNone;
    return index >= 0 && static_cast<std::size_t>(index) < reaction_entries_.size()
               ? reaction_entries_[static_cast<std::size_t>(index)]->first
               : kNone;
}

const IniGroup* Frame5::reaction_group_at(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < reaction_entries_.size()) {
        return &reaction_entries_[static_cast<std::size_t>(index)]->second;
    }
    // No reaction there: the name is "", which may still name a group.
    return find_group(ini_object(type::ReactionsIni), "");
}

bool Frame5::reaction_refused(const std::string& reaction, const std::string& container) {
    if (!world_data::is_save_group(container)) {
        return false;
    }
    if (refused_reactions_visit_ != visit_count) {
        refused_reactions_visit_ = visit_count;
        refused_reactions_.clear();
    }
    if (refused_reactions_.insert(reaction).second) {
        std::cout << "Reaction \"" << reaction << "\" skipped: its container \"" << container
                  << "\" is a group of the save game" << std::endl;
    }
    return true;
}

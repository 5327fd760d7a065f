// Selections of the event code. An event fills a selection list from a type's
// instances (or a type group's, or a create action's one-object list), keeps
// the members that pass its conditions, and applies its actions to every member
// left. Selection lists are program-wide; the frame clears all of them at the
// end of every tick and every visit, so none ever holds a deleted object.
#pragma once

#include <array>
#include <cstddef>
#include <list>

#include "runtime/object_list.h"

class Frame;
class FrameObject;

// The one line of an event that reads an object of a type without instances;
// the event is skipped.
void report_missing_instance(int type_id);

// Empties every live SelectionList.
void clear_selection_lists();

// An ObjectList that the frame clears at the end of each tick and visit.
class SelectionList : public ObjectList {
public:
    SelectionList();
    SelectionList(const SelectionList& other);
    ~SelectionList();

    SelectionList& operator=(const SelectionList& other);
    // Fill: the selection becomes a copy of the list.
    SelectionList& operator=(const ObjectList& other);

private:
    friend void clear_selection_lists();
    SelectionList* prev_ = nullptr;
    SelectionList* next_ = nullptr;
};

// Filter: walks the list from its first member and erases each member for
// which keep is false, in order. True when members are left (the condition
// holds).
template <class Predicate>
bool filter_selection(ObjectList& list, Predicate keep) {
    std::size_t cursor = 0;
    while (cursor < list.size()) {
        if (keep(list[cursor])) {
            ++cursor;
        } else {
            list.erase_at(cursor);
        }
    }
    return !list.empty();
}

// The members of a that overlap a member of b go to selected_a (each once),
// and for every overlapping pair the member of b goes to selected_b (so once
// per member of a it overlaps). The inputs are copies, so the same lists may be
// passed as inputs and outputs. True when any pair overlaps.
bool test_overlap_lists(ObjectList a, ObjectList b, ObjectList& selected_a, ObjectList& selected_b);
// True when no member of a overlaps any member of b.
bool test_no_overlap_lists(const ObjectList& a, const ObjectList& b);
// Reduces the list to one member chosen with random_int; an empty list stays
// empty and draws nothing.
void pick_random_instance(ObjectList& list);
// Alterable value `value_index` of the members, in order, := start, start + 1,
// ...; the count advances for every member, also where nothing is stored.
void spread_value(ObjectList& list, unsigned value_index, int start);
// The first member whose value `value_index` equals `number`, or null. A list
// numbered by spread_value from 0 holds that member at place `number`, so a
// loop that picks one member per index by that number finds it at once instead
// of scanning; the list is scanned only when the member there carries another
// number. The numbers must be unique, as spread_value leaves them.
FrameObject* find_spread_member(const ObjectList& list, unsigned value_index, int number);
// A list holding only the object.
ObjectList make_instance_list(FrameObject* object);

// The objects one event works on, per type or type group. A type the event has
// not selected stands for every instance of it (a type group for the instances
// of its types, type after type); a condition narrows the selection and a
// create action replaces it with the new object. Live for one event only.
class EventSelection {
public:
    explicit EventSelection(Frame& frame) : frame_(frame) {}

    // The event's selection of the type: every instance until narrowed.
    ObjectList& of_type(int type_id);
    // The same for a zero-terminated type group.
    ObjectList& of_group(const int* type_group);

    // Condition: keeps the members for which pass is true; false when none is
    // left, which fails the event.
    template <class Predicate>
    bool keep(int type_id, Predicate pass) {
        return filter_selection(of_type(type_id), pass);
    }
    template <class Predicate>
    bool keep_group(const int* type_group, Predicate pass) {
        return filter_selection(of_group(type_group), pass);
    }

    // Action: on every member in list order (every instance when the type is
    // not selected). It walks a copy, so objects it creates are not visited.
    template <class Action>
    void act(int type_id, Action action) {
        const ObjectList members = of_type(type_id);
        for (FrameObject* object : members) {
            action(*object);
        }
    }
    template <class Action>
    void act_group(const int* type_group, Action action) {
        const ObjectList members = of_group(type_group);
        for (FrameObject* object : members) {
            action(*object);
        }
    }

    // Create action: adds the object to the frame on the layer and makes it the
    // event's selection of its type.
    FrameObject& create(FrameObject* object, unsigned layer_index);

    // The object an expression reads: the first selected member (null when the
    // selection is empty), or the type's first instance when it is not selected
    // (Frame::get_instance).
    FrameObject* object(int type_id);
    // The same for objects that need not exist (anything but the frame's
    // start-up singletons): null, after one line, when the type has no
    // instance, and the calling event then fails instead of ending the program.
    FrameObject* read(int type_id);

private:
    struct Entry {
        int type_id;            // 0 for a type group
        const int* type_group;  // null for a type
        ObjectList members;
    };
    Entry* find(int type_id, const int* type_group);
    // Adds the entry, which stays in place for the event's life.
    Entry& add(Entry entry);

    Frame& frame_;
    // The first entries are held in the selection itself: most events select
    // one or two types, and thousands of them run in a level build. A list
    // holds the rest, keeping each in place while a condition that reads
    // another type adds that type's entry (a deque would allocate at its
    // construction).
    static constexpr std::size_t kHeldEntries = 2;
    std::array<Entry, kHeldEntries> held_entries_{};
    std::size_t held_count_ = 0;
    std::list<Entry> more_entries_;
};

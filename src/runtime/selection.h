// Selections of the event code. An event fills a selection list from a type's
// instances (or a type group's, or a create action's one-object list), keeps
// the members that pass its conditions, and applies its actions to every member
// left. Selection lists are program-wide; the frame clears all of them at the
// end of every tick and every visit, so none ever holds a deleted object.
#pragma once

#include <cstddef>

#include "runtime/object_list.h"

class FrameObject;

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
// A list holding only the object.
ObjectList make_instance_list(FrameObject* object);

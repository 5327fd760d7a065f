// Selection lists and the operations on them; see selection.h.
#include "runtime/selection.h"

#include <iostream>
#include <utility>

#include "core/expression.h"
#include "runtime/frame.h"
#include "runtime/frame_object.h"

namespace {

// Every live SelectionList, linked through the lists themselves so that
// program-wide lists in any translation unit can register during static
// initialisation.
SelectionList* first_selection = nullptr;

}  // namespace

// Pushes this list onto the front of the program-wide chain, with the old head's prev_ pointing
// back here, so the destructor can unlink it without walking the chain.
SelectionList::SelectionList() {
    next_ = first_selection;
    if (next_) {
        next_->prev_ = this;
    }
    first_selection = this;
}

// Delegates to the default constructor so the copy is linked into the chain in its own place, then
// takes only the other list's members, never its links.
SelectionList::SelectionList(const SelectionList& other) : SelectionList() {
    ObjectList::operator=(other);
}

// A list with no prev_ is the head, so the head moves on to next_. Unlinking here keeps
// clear_selection_lists from reaching a destroyed list.
SelectionList::~SelectionList() {
    if (prev_) {
        prev_->next_ = next_;
    } else {
        first_selection = next_;
    }
    if (next_) {
        next_->prev_ = prev_;
    }
}

// Only the members are copied; prev_ and next_ stay this list's own, so the chain is unchanged.
SelectionList& SelectionList::operator=(const SelectionList& other) {
    ObjectList::operator=(other);
    return *this;
}

SelectionList& SelectionList::operator=(const ObjectList& other) {
    ObjectList::operator=(other);
    return *this;
}

// Clears each list in place from the head on; no list leaves the chain.
void clear_selection_lists() {
    for (SelectionList* list = first_selection; list != nullptr; list = list->next_) {
        list->clear();
    }
}

bool test_overlap_lists(ObjectList a, ObjectList b, ObjectList& selected_a,
                        ObjectList& selected_b) {
    selected_a.clear();
    selected_b.clear();
    bool result = false;
    for (FrameObject* p : a) {
        // listed keeps p from entering selected_a twice: p overlapping q1 and q2 gives selected_a
        // {p} and selected_b {q1, q2}.
        bool listed = false;
        for (FrameObject* q : b) {
            if (p->overlaps(q)) {
                if (!listed) {
                    selected_a.push_back(p);
                    listed = true;
                }
                selected_b.push_back(q);
                result = true;
            }
        }
    }
    return result;
}

// Returns at the first overlapping pair; an empty a or b gives true.
bool test_no_overlap_lists(const ObjectList& a, const ObjectList& b) {
    for (FrameObject* p : a) {
        for (FrameObject* q : b) {
            if (p->overlaps(q)) {
                return false;
            }
        }
    }
    return true;
}

void pick_random_instance(ObjectList& list) {
    if (list.empty()) {
        return;
    }
    FrameObject* chosen = list[static_cast<std::size_t>(random_int(static_cast<int>(list.size())))];
    list.clear();
    list.push_back(chosen);
}

void spread_value(ObjectList& list, unsigned value_index, int start) {
    // The counter is long long, so start plus the member count does not overflow int. Start 5 over
    // three members stores 5, 6, 7; a middle member without alterables stores nothing, and the
    // third still gets 7.
    long long k = start;
    for (FrameObject* object : list) {
        if (object->alterables) {
            object->alterables->set(value_index, static_cast<double>(k));
        }
        ++k;
    }
}

FrameObject* find_spread_member(const ObjectList& list, unsigned value_index, int number) {
    auto carries = [&](const FrameObject* object) {
        return object->alterables && object->alterables->get(value_index) == number;
    };
    // Fast path: after spread_value from 0, number 3 sits at list[3] and is returned without a
    // scan. The scan runs only when the index is out of range or that member carries another
    // value.
    if (number >= 0 && static_cast<std::size_t>(number) < list.size() &&
        carries(list[static_cast<std::size_t>(number)])) {
        return list[static_cast<std::size_t>(number)];
    }
    for (FrameObject* object : list) {
        if (carries(object)) {
            return object;
        }
    }
    return nullptr;
}

ObjectList make_instance_list(FrameObject* object) {
    return ObjectList{object};
}

// The held entries are searched first, then the list. Type entries have a null group and group
// entries have type_id 0, so a type never matches a group.
EventSelection::Entry* EventSelection::find(int type_id, const int* type_group) {
    for (std::size_t i = 0; i < held_count_; ++i) {
        if (held_entries_[i].type_id == type_id && held_entries_[i].type_group == type_group) {
            return &held_entries_[i];
        }
    }
    for (Entry& entry : more_entries_) {
        if (entry.type_id == type_id && entry.type_group == type_group) {
            return &entry;
        }
    }
    return nullptr;
}

// The array fills first, up to kHeldEntries (2); later entries go to the std::list. Neither moves
// its elements, so a returned reference stays valid as more entries are added.
EventSelection::Entry& EventSelection::add(Entry entry) {
    if (held_count_ < kHeldEntries) {
        held_entries_[held_count_] = std::move(entry);
        return held_entries_[held_count_++];
    }
    return more_entries_.emplace_back(std::move(entry));
}

ObjectList& EventSelection::of_type(int type_id) {
    if (Entry* entry = find(type_id, nullptr)) {
        return entry->members;
    }
    return add(Entry{type_id, nullptr, frame_.get_instances(type_id)}).members;
}

ObjectList& EventSelection::of_group(const int* type_group) {
    if (Entry* entry = find(0, type_group)) {
        return entry->members;
    }
    return add(Entry{0, type_group, frame_.gather_instances(type_group)}).members;
}

// The created list replaces any earlier selection of the type, narrowed or not, so later
// conditions and actions see only the new object.
FrameObject& EventSelection::create(FrameObject* object, unsigned layer_index) {
    ObjectList created = frame_.create_object(object, layer_index);
    if (Entry* entry = find(object->id, nullptr)) {
        entry->members = created;
    } else {
        add(Entry{object->id, nullptr, created});
    }
    return *object;
}

// A selection that exists but is empty gives null; it does not fall back to the frame's first
// instance.
FrameObject* EventSelection::object(int type_id) {
    if (Entry* entry = find(type_id, nullptr)) {
        return entry->members.empty() ? nullptr : entry->members.front();
    }
    return frame_.get_instance(type_id);
}

FrameObject* EventSelection::read(int type_id) {
    if (Entry* entry = find(type_id, nullptr)) {
        return entry->members.empty() ? nullptr : entry->members.front();
    }
    // An unselected type asks the frame, and a miss prints one line before null is returned.
    FrameObject* first = frame_.find_instance(type_id);
    if (first == nullptr) {
        report_missing_instance(type_id);
    }
    return first;
}

void report_missing_instance(int type_id) {
    std::cout << "No instance of object type " << type_id << "; event skipped" << std::endl;
}

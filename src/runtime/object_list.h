// ObjectList: a growable list of instance pointers in insertion order. It is a
// frame's instance list, destroy queue, per-type list and layer list, and the
// selection list of an event. It never owns what it points to.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

class FrameObject;

class ObjectList {
public:
    using iterator = std::vector<FrameObject*>::iterator;
    using const_iterator = std::vector<FrameObject*>::const_iterator;

    ObjectList() = default;
    ObjectList(std::initializer_list<FrameObject*> items) : items_(items) {}

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    FrameObject* operator[](std::size_t i) const { return items_[i]; }
    FrameObject* front() const { return items_.front(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    void push_back(FrameObject* object) { items_.push_back(object); }
    void clear() { items_.clear(); }
    void reserve(std::size_t count) { items_.reserve(count); }
    iterator erase(iterator it) { return items_.erase(it); }
    void erase_at(std::size_t i) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i)); }
    void append(const ObjectList& other) {
        items_.insert(items_.end(), other.items_.begin(), other.items_.end());
    }

    // Erases every occurrence of the object.
    void remove_instance(FrameObject* object) { std::erase(items_, object); }
    // Erases every member for which leaving is true, keeping the order of the rest.
    template <class Predicate>
    void remove_where(Predicate leaving) {
        std::erase_if(items_, leaving);
    }

    // Inserts before position (0..size); a larger position appends.
    void insert_instance(FrameObject* object, std::size_t position) {
        position = std::min(position, items_.size());
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position), object);
    }

    // First position of the object, or size() when absent.
    std::size_t index_of_instance(const FrameObject* object) const {
        return static_cast<std::size_t>(std::find(items_.begin(), items_.end(), object) -
                                        items_.begin());
    }

    bool operator==(const ObjectList&) const = default;

private:
    std::vector<FrameObject*> items_;
};

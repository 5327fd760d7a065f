// FTVector: the font module's growable array (glyph pointers, atlas names).
// It grows to 256 items first and doubles afterwards.
#pragma once

#include <cstddef>

// Owns a raw array allocated with new[]. Copying is deleted because two copies would free the same
// array.
template <typename T>
class FTVector {
public:
    FTVector() = default;
    virtual ~FTVector() { clear(); }

    FTVector(const FTVector&) = delete;
    FTVector& operator=(const FTVector&) = delete;

    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }

    T& operator[](size_t i) { return items_[i]; }
    const T& operator[](size_t i) const { return items_[i]; }
    // The vector must not be empty; back() on an empty vector reads before the array.
    T& back() { return items_[size_ - 1]; }
    const T& back() const { return items_[size_ - 1]; }
    T* begin() { return items_; }
    T* end() { return items_ + size_; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + size_; }
    // Null while nothing has been pushed and after clear().
    const T* data() const { return items_; }

    void push_back(const T& item) {
        if (size_ == capacity_) {
            // Growth allocates 256 default-constructed items first and then doubles. The old items
            // are copied across by assignment before the old array is freed.
            const size_t grown = capacity_ == 0 ? 256 : capacity_ * 2;
            T* items = new T[grown];
            for (size_t i = 0; i < size_; ++i) {
                items[i] = items_[i];
            }
            delete[] items_;
            items_ = items;
            capacity_ = grown;
        }
        items_[size_++] = item;
    }

    // Frees the storage; size and capacity become 0.
    void clear() {
        delete[] items_;
        items_ = nullptr;
        size_ = 0;
        capacity_ = 0;
    }

private:
    size_t capacity_ = 0;
    size_t size_ = 0;
    T* items_ = nullptr;
};

// An ordered array that holds a strong reference to each element.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/ref.h"

namespace engine {

class StateArchive;

template <class T>
class RefArray {
public:
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    // A null element is refused with a log line.
    void push(T* item) {
        if (!item) {
            log::warn("array: null element refused");
            return;
        }
        items_.emplace_back(item);
    }
    // Out-of-range indices give null and a log line.
    T* at(size_t i) const {
        if (i >= items_.size()) {
            log::warn("array: index %zu out of range (size %zu)", i, items_.size());
            return nullptr;
        }
        return items_[i].get();
    }
    T* operator[](size_t i) const { return at(i); }
    bool contains(const T* item) const { return indexOf(item) != npos; }
    size_t indexOf(const T* item) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == item) return i;
        return npos;
    }
    // Removes the first occurrence; returns whether it was there.
    bool remove(const T* item) {
        size_t i = indexOf(item);
        if (i == npos) return false;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    void removeAt(size_t i) {
        if (i >= items_.size()) {
            log::warn("array: remove index %zu out of range (size %zu)", i, items_.size());
            return;
        }
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    void clear() { items_.clear(); }

    // A copy of the element list, safe to iterate while the array changes.
    std::vector<RefPtr<T>> snapshot() const { return items_; }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    static constexpr size_t npos = static_cast<size_t>(-1);

private:
    friend class StateArchive;
    std::vector<RefPtr<T>> items_;
};

} // namespace engine

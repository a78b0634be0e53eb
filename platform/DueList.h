#pragma once
// Work that waits a number of frame steps: each step counts every entry down and hands out, in the
// order they were added, those that are due. An entry has an `int framesLeft`.
#include <utility>
#include <vector>

namespace Platform {

template <class T>
class DueList {
public:
    void Add(T entry) { entries_.push_back(std::move(entry)); }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

    std::vector<T> TakeAll() { return std::exchange(entries_, {}); }
    // One frame step: the entries that are due now, taken out of the list.
    std::vector<T> TakeDue() {
        std::vector<T> due;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (--it->framesLeft <= 0) {
                due.push_back(std::move(*it));
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
        return due;
    }

private:
    std::vector<T> entries_;
};

} // namespace Platform

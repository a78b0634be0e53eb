#pragma once
// Requests that complete a number of frames after they were made: each frame step counts every
// pending entry down by one and takes out, in their order, those whose count ran out.
#include <utility>
#include <vector>

namespace Platform {

// `T` has an int `framesLeft`.
template <class T>
std::vector<T> TakeDue(std::vector<T>& pending) {
    std::vector<T> due;
    for (auto it = pending.begin(); it != pending.end();) {
        if (--it->framesLeft <= 0) {
            due.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    return due;
}

} // namespace Platform

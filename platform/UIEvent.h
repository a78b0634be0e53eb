#pragma once
// A list of listeners of a control's event (a button's click, a toggle's change).
//
// Listeners run in the order they were added. Invoke works on a copy of the list, so listeners
// added or removed by a listener take effect from the next invoke. InvokeFor stops as soon as the
// owning object is destroyed: a destroyed control's listeners never fire.
#include "platform/Object.h"

#include <functional>
#include <vector>

namespace Platform {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        int id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        std::vector<Entry> copy = listeners_;
        for (auto& e : copy) e.fn(args...);
    }
    void InvokeFor(const Object& owner, Args... args) const {
        std::vector<Entry> copy = listeners_;
        for (auto& e : copy) {
            if (!owner.IsAlive()) return;
            e.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

} // namespace Platform

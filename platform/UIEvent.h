#pragma once
// A list of listeners of a control's event (a button's click, a toggle's change).
//
// Listeners run in the order they were added. Invoke works on a snapshot of the list, so listeners
// added or removed by a listener take effect from the next invoke. InvokeFor stops as soon as the
// owning object is destroyed: a destroyed control's listeners never fire.
#include "platform/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace Platform {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        int id = nextId_++;
        Mutable().push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(Mutable(), [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.reset(); }
    size_t ListenerCount() const { return listeners_ ? listeners_->size() : 0; }

    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot = listeners_;
        if (!snapshot) return;
        for (const auto& e : *snapshot) e.fn(args...);
    }
    void InvokeFor(const Object& owner, Args... args) const {
        std::shared_ptr<const List> snapshot = listeners_;
        if (!snapshot) return;
        for (const auto& e : *snapshot) {
            if (!owner.IsAlive()) return;
            e.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    using List = std::vector<Entry>;
    // Copy on write: an invoke holds the list it walks, and a change made meanwhile goes to a copy.
    List& Mutable() {
        if (!listeners_)
            listeners_ = std::make_shared<List>();
        else if (listeners_.use_count() > 1)
            listeners_ = std::make_shared<List>(*listeners_);
        return *listeners_;
    }
    std::shared_ptr<List> listeners_;
    int nextId_ = 1;
};

} // namespace Platform

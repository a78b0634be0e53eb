#pragma once
#include "core/Singleton.h"

#include <deque>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace Quarvel {

// Idle objects kept by exact class and handed out first in, first out. The pool never resets an
// object: callers do that before recycling or after fetching. At most 1001 are kept per class.
class ObjectPool final : public Singleton<ObjectPool> {
public:
    static constexpr size_t KeepWhileAtMost = 1000;

    ~ObjectPool() override;

    // The oldest idle object of exactly class T, or a new one.
    template <class T>
    T* Fetch() {
        auto it = pool.find(std::type_index(typeid(T)));
        if (it != pool.end() && !it->second.items.empty()) {
            Item item = it->second.items.front();
            it->second.items.pop_front();
            // The queue holds exactly T, so the most-derived address is a T.
            return static_cast<T*>(item.mostDerived);
        }
        return new T();
    }

    // Takes over `obj`, keyed by its exact (dynamic) class, or deletes it when that queue is full.
    template <class T>
    void Recycle(T* obj) {
        if (obj == nullptr) return;
        std::type_index type = ExactType(obj);
        auto& queue = pool[type];
        if (queue.items.size() <= KeepWhileAtMost) {
            queue.items.push_back(Item{MostDerived(obj), obj, &DeleteAs<T>});
            return;
        }
        delete obj;
    }

    // Idle objects of exactly class T (for tests and diagnostics); -1 when no queue exists.
    template <class T>
    long Count() const {
        auto it = pool.find(std::type_index(typeid(T)));
        return it == pool.end() ? -1 : static_cast<long>(it->second.items.size());
    }

    void Dispose() override;

private:
    struct Item {
        void* mostDerived; // what Fetch hands out
        void* recycledAs;  // the pointer as recycled, for `destroy`
        void (*destroy)(void*);
    };
    struct Queue {
        std::deque<Item> items;
    };

    template <class T>
    static void* MostDerived(T* obj) {
        if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<void*>(obj);
        else return static_cast<void*>(obj);
    }

    template <class T>
    static std::type_index ExactType(T* obj) {
        if constexpr (std::is_polymorphic_v<T>) return std::type_index(typeid(*obj));
        else return std::type_index(typeid(T));
    }

    template <class T>
    static void DeleteAs(void* p) {
        // Polymorphic classes delete through their virtual destructor.
        delete static_cast<T*>(p);
    }

    void Clear();

    std::unordered_map<std::type_index, Queue> pool;
};

// Fetches from the registered pool, or constructs when there is none (tests without a game).
template <class T>
T* PoolFetch() {
    if (auto* p = ObjectPool::Instance()) return p->Fetch<T>();
    return new T();
}

template <class T>
void PoolRecycle(T* obj) {
    if (auto* p = ObjectPool::Instance()) p->Recycle(obj);
    else delete obj;
}

} // namespace Quarvel

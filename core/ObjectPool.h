#pragma once
#include "core/Singleton.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quarvel {

// A first-in first-out queue on a ring buffer that keeps its storage: it grows by doubling from
// FirstCapacity (a power of two) and never shrinks, so a steady state allocates nothing.
template <class T, size_t FirstCapacity = 16>
class RingQueue {
    static_assert((FirstCapacity & (FirstCapacity - 1)) == 0, "the ring's size is a power of two");

public:
    using Entry = T;

    size_t Count() const { return count_; }
    void Enqueue(const T& item) {
        if (count_ == ring_.size()) Grow();
        ring_[(head_ + count_) & (ring_.size() - 1)] = item;
        ++count_;
    }
    // The oldest item; the queue must not be empty.
    T Dequeue() {
        T item = ring_[head_];
        head_ = (head_ + 1) & (ring_.size() - 1);
        --count_;
        return item;
    }
    void Clear() {
        head_ = 0;
        count_ = 0;
    }

private:
    // Doubles the ring and unrolls it, so that the oldest item sits at index 0.
    void Grow() {
        std::vector<T> bigger(ring_.empty() ? FirstCapacity : ring_.size() * 2);
        for (size_t i = 0; i < count_; ++i) bigger[i] = ring_[(head_ + i) & (ring_.size() - 1)];
        ring_ = std::move(bigger);
        head_ = 0;
    }

    std::vector<T> ring_;
    size_t head_ = 0;
    size_t count_ = 0;
};

// Idle objects kept by exact class and handed out first in, first out. The pool never resets an
// object: callers do that before recycling or after fetching. At most 1001 are kept per class,
// plus one more for every object of the class that had to be made because none was idle: a class
// used in batches larger than that keeps what its batches need, so later ones allocate nothing.
// Queues are ring buffers that keep their storage, so a steady state allocates nothing.
class ObjectPool final : public Singleton<ObjectPool> {
public:
    static constexpr size_t KeepWhileAtMost = 1000;

    ~ObjectPool() override;

    // The oldest idle object of exactly class T, or a new one.
    template <class T>
    T* Fetch() {
        Queue* queue = FindOf<T>();
        if (queue != nullptr && queue->Count() != 0) {
            // The queue holds exactly T, so the most-derived address is a T.
            return static_cast<T*>(queue->Dequeue().mostDerived);
        }
        Grow(queue, typeid(T));
        return new T();
    }

    // Takes over `obj`, keyed by its exact (dynamic) class, or deletes it when that queue is full.
    template <class T>
    void Recycle(T* obj) {
        if (obj == nullptr) return;
        // Recycled as its exact class (the usual case), the object is its own most-derived part.
        bool exact = &ExactType(obj) == &typeid(T);
        Queue& queue = exact ? QueueOf<T>() : QueueOf(ExactType(obj));
        if (queue.Count() <= queue.keepWhileAtMost) {
            queue.Enqueue(Item{exact ? static_cast<void*>(obj) : MostDerived(obj), obj, &DeleteAs<T>});
            return;
        }
        delete obj;
    }

    // Whether a recycled object of exactly class T would be kept.
    template <class T>
    bool Keeps() {
        const Queue* queue = FindOf<T>();
        return queue == nullptr || queue->Count() <= queue->keepWhileAtMost;
    }

    // Idle objects of exactly class T (for tests and diagnostics); -1 when no queue exists.
    template <class T>
    long Count() const {
        auto it = pool.find(&typeid(T));
        return it == pool.end() ? -1 : static_cast<long>(it->second.Count());
    }

    void Dispose() override;

private:
    struct Item {
        void* mostDerived = nullptr; // what Fetch hands out
        void* recycledAs = nullptr;  // the pointer as recycled, for `destroy`
        void (*destroy)(void*) = nullptr;
    };
    struct Queue : RingQueue<Item> {
        size_t keepWhileAtMost = KeepWhileAtMost;
    };
    // Keyed by the class's type_info object: one per class in this statically linked program,
    // and far cheaper to hash than the class name.
    struct PtrHash {
        size_t operator()(const std::type_info* t) const noexcept { return std::hash<const void*>()(t); }
    };

    template <class T>
    static const std::type_info& ExactType(T* obj) {
        if constexpr (std::is_polymorphic_v<T>) return typeid(*obj);
        else return typeid(T);
    }

    template <class T>
    static void* MostDerived(T* obj) {
        if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<void*>(obj);
        else return static_cast<void*>(obj);
    }

    template <class T>
    static void DeleteAs(void* p) {
        T* obj = static_cast<T*>(p);
        // An object that others still reference (an entity) frees itself when they let go.
        if constexpr (requires { obj->KivLeavePool(); }) {
            if (!obj->KivLeavePool()) return;
        }
        // Polymorphic classes delete through their virtual destructor.
        delete obj;
    }

    Queue* Find(const std::type_info& type) {
        auto it = pool.find(&type);
        return it == pool.end() ? nullptr : &it->second;
    }

    // The queue of exactly class T as last found, valid while `stamp` is this pool's stamp: a class
    // fetched and recycled again and again skips the hash lookup. The map's nodes stay put until
    // Clear, which takes a new stamp.
    template <class T>
    struct Cached {
        static inline uint64_t stamp = 0;
        static inline Queue* queue = nullptr;
    };
    template <class T>
    Queue* FindOf() {
        if (Cached<T>::stamp == stamp_) return Cached<T>::queue;
        Queue* queue = Find(typeid(T));
        if (queue != nullptr) Remember<T>(*queue);
        return queue;
    }
    template <class T>
    Queue& QueueOf() {
        if (Cached<T>::stamp == stamp_) return *Cached<T>::queue;
        Queue& queue = QueueOf(typeid(T));
        Remember<T>(queue);
        return queue;
    }
    template <class T>
    void Remember(Queue& queue) {
        Cached<T>::stamp = stamp_;
        Cached<T>::queue = &queue;
    }
    // Unique among all pools and all their clears, never 0.
    static uint64_t NewStamp();
    // The queue of the class, made on its first recycle with the growth noted before it existed.
    Queue& QueueOf(const std::type_info& type);
    // An object of the class is made because none was idle: keep one more of them later.
    void Grow(Queue* queue, const std::type_info& type);

    void Clear();

    std::unordered_map<const std::type_info*, Queue, PtrHash> pool;
    uint64_t stamp_ = NewStamp();
    // Growth of classes that have no queue yet.
    std::unordered_map<const std::type_info*, size_t, PtrHash> grown;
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

#include "core/ObjectPool.h"

namespace Quarvel {

void ObjectPool::Queue::Push(const Item& item) {
    if (count == ring.size()) {
        // Grow and unroll the ring so that the oldest item sits at index 0.
        std::vector<Item> grown;
        grown.reserve(ring.empty() ? 16 : ring.size() * 2);
        for (size_t i = 0; i < count; ++i) grown.push_back(ring[(head + i) % ring.size()]);
        grown.resize(grown.capacity(), Item{nullptr, nullptr, nullptr});
        ring = std::move(grown);
        head = 0;
    }
    ring[(head + count) % ring.size()] = item;
    ++count;
}

ObjectPool::Item ObjectPool::Queue::Pop() {
    Item item = ring[head];
    head = (head + 1) % ring.size();
    --count;
    return item;
}

ObjectPool::~ObjectPool() { Clear(); }

void ObjectPool::Dispose() { Clear(); }

void ObjectPool::Clear() {
    for (auto& [type, queue] : pool) {
        while (queue.count != 0) {
            Item item = queue.Pop();
            item.destroy(item.recycledAs);
        }
    }
    pool.clear();
}

} // namespace Quarvel

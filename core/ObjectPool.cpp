/*
 * Empties the pool and keeps the per-class queues with their limits, carrying over growth noted
 * before a queue existed.
 */
#include "core/ObjectPool.h"

namespace Quarvel {

ObjectPool::~ObjectPool() { Clear(); }

void ObjectPool::Dispose() { Clear(); }

void ObjectPool::Clear() {
    for (auto& [type, queue] : pool) {
        while (queue.Count() != 0) {
            Item item = queue.Dequeue();
            item.destroy(item.recycledAs);
        }
    }
    pool.clear();
    grown.clear();
    // The cached queue pointers now refer to destroyed map nodes; a new stamp makes each of them
    // stale, so the next use looks its queue up again.
    stamp_ = NewStamp();
}

uint64_t ObjectPool::NewStamp() {
    static uint64_t last = 0;
    return ++last;
}

ObjectPool::Queue& ObjectPool::QueueOf(const std::type_info& type) {
    auto [it, made] = pool.try_emplace(&type);
    if (made) {
        if (auto g = grown.find(&type); g != grown.end()) {
            it->second.keepWhileAtMost += g->second;
            grown.erase(g);
        }
    }
    return it->second;
}

void ObjectPool::Grow(Queue* queue, const std::type_info& type) {
    if (queue != nullptr) ++queue->keepWhileAtMost;
    else ++grown[&type];
}

} // namespace Quarvel

#include "core/ObjectPool.h"

namespace Quarvel {

ObjectPool::~ObjectPool() { Clear(); }

void ObjectPool::Dispose() { Clear(); }

void ObjectPool::Clear() {
    for (auto& [type, queue] : pool) {
        for (const Item& item : queue.items) item.destroy(item.recycledAs);
        queue.items.clear();
    }
    pool.clear();
}

} // namespace Quarvel

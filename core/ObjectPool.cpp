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
}

} // namespace Quarvel

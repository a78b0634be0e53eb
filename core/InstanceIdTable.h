#pragma once
#include "core/ObjectPool.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quarvel {

class Entity;

// The live entities by instance id: open addressing with linear probing, so a lookup from the
// per-frame queues costs one probe into a flat array. Instance ids are never 0, which marks an
// empty cell.
class InstanceIdTable {
public:
    // False when the id is present already.
    bool Add(int64_t id, Entity* entity);
    bool Remove(int64_t id);
    Entity* Get(int64_t id) const {
        if (count_ == 0) return nullptr;
        size_t mask = cells_.size() - 1;
        for (size_t i = Hash(id) & mask;; i = (i + 1) & mask) {
            const Cell& cell = cells_[i];
            if (cell.id == id) return cell.entity;
            if (cell.id == 0) return nullptr;
        }
    }
    size_t Count() const { return count_; }

    // Visits every live entity (in no particular order).
    template <class F>
    void ForEach(F&& visit) const {
        for (const Cell& cell : cells_)
            if (cell.id != 0) visit(cell.id, cell.entity);
    }

private:
    struct Cell {
        int64_t id = 0;
        Entity* entity = nullptr;
    };
    static size_t Hash(int64_t id) {
        uint64_t x = static_cast<uint64_t>(id);
        x ^= x >> 31;
        x *= 0x9e3779b97f4a7c15ULL;
        x ^= x >> 29;
        return static_cast<size_t>(x);
    }
    void Grow();

    std::vector<Cell> cells_;
    size_t count_ = 0;
};

// One entry of a per-frame queue: an instance id with the entity it was registered for. The
// owner of the queue decides what that pointer may be trusted for (see EntityEventSystem).
struct InstanceIdEntry {
    int64_t id = 0;
    Entity* entity = nullptr;
};
using InstanceIdQueue = RingQueue<InstanceIdEntry, 64>;

} // namespace Quarvel

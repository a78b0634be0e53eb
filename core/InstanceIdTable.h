#pragma once
#include "core/ObjectPool.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quarvel {

class Entity;

// The live entities by instance id. Instance ids are handed out in increasing order, so the ids
// alive at one time come in runs of neighbours. The table keeps each run of 16 neighbouring ids in
// one page, indexed directly by the id's low bits, and finds the page through a small
// open-addressing directory keyed by the id's other bits: making or disposing consecutive entities
// touches one directory cell and one page in turn, instead of a random cell per id. A page that
// empties goes to a free list and serves the next run, so a warm table allocates nothing.
class InstanceIdTable {
public:
    InstanceIdTable() = default;
    InstanceIdTable(const InstanceIdTable&) = delete;
    InstanceIdTable& operator=(const InstanceIdTable&) = delete;

    // False when the id is present already.
    bool Add(int64_t id, Entity* entity);
    bool Remove(int64_t id);
    Entity* Get(int64_t id) const {
        const Page* page = FindPage(KeyOf(id));
        return page != nullptr ? page->cells[CellOf(id)] : nullptr;
    }
    size_t Count() const { return count_; }

    // Visits every live entity (in no particular order).
    template <class F>
    void ForEach(F&& visit) const {
        for (const Slot& slot : directory_) {
            if (slot.page == nullptr) continue;
            for (size_t i = 0; i < PageSize; ++i)
                if (Entity* entity = slot.page->cells[i]) visit(IdOf(slot.key, i), entity);
        }
    }

private:
    static constexpr unsigned PageBits = 4;
    static constexpr size_t PageSize = size_t{1} << PageBits;
    static constexpr size_t PagesPerChunk = 64;

    struct Page {
        Entity* cells[PageSize] = {};
        uint32_t live = 0;
        Page* nextFree = nullptr;
    };
    // A directory cell; empty while `page` is null.
    struct Slot {
        uint64_t key = 0;
        Page* page = nullptr;
    };

    static uint64_t KeyOf(int64_t id) { return static_cast<uint64_t>(id) >> PageBits; }
    static size_t CellOf(int64_t id) { return static_cast<size_t>(id) & (PageSize - 1); }
    static int64_t IdOf(uint64_t key, size_t cell) { return static_cast<int64_t>(key << PageBits | cell); }
    static size_t Hash(uint64_t key) {
        key ^= key >> 31;
        key *= 0x9e3779b97f4a7c15ULL;
        key ^= key >> 29;
        return static_cast<size_t>(key);
    }

    const Page* FindPage(uint64_t key) const {
        if (pages_ == 0) return nullptr;
        size_t mask = directory_.size() - 1;
        for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            const Slot& slot = directory_[i];
            if (slot.page == nullptr) return nullptr;
            if (slot.key == key) return slot.page;
        }
    }
    Page* FindPage(uint64_t key) { return const_cast<Page*>(static_cast<const InstanceIdTable*>(this)->FindPage(key)); }

    Page* AddPage(uint64_t key);
    void RemovePage(uint64_t key);
    void InsertSlot(uint64_t key, Page* page);
    void GrowDirectory();
    Page* TakeFreePage();

    std::vector<Slot> directory_;
    std::vector<std::unique_ptr<Page[]>> chunks_;
    Page* freePages_ = nullptr;
    size_t pages_ = 0; // pages in the directory
    size_t count_ = 0; // live ids
};

// One entry of a per-frame queue: an instance id with the entity it was registered for. The
// owner of the queue decides what that pointer may be trusted for (see EntityEventSystem).
struct InstanceIdEntry {
    int64_t id = 0;
    Entity* entity = nullptr;
};
using InstanceIdQueue = RingQueue<InstanceIdEntry, 64>;

} // namespace Quarvel

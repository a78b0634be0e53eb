#pragma once
#include "core/Ref.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Quarvel {

class Entity;

// The members of an entity: an insertion-ordered map from a key (a class's TypeId, a child's Id,
// or the entity itself for the saved sets) to a strong reference. Order matters because disposal
// and iteration show it.
//
// Storage is a vector of slots; a removal leaves an empty slot behind, so removing members while
// walking the map is safe. Once the map grows past a handful of slots, an open-addressing index
// keeps lookups constant time. All storage keeps its capacity when cleared, so a map that goes
// back to the object pool and comes out again allocates nothing.
template <class K>
class EntityMap {
public:
    static constexpr size_t LinearLimit = 8;

    Entity* Find(const K& key) const {
        long at = FindSlot(key);
        return at < 0 ? nullptr : slots_[static_cast<size_t>(at)].value.get();
    }
    bool Contains(const K& key) const { return FindSlot(key) >= 0; }

    // Appends; false (and no change) when the key is present.
    bool Add(const K& key, Entity& value) {
        size_t hole = 0; // where the probe for `key` ended: the index cell the new slot takes
        if (FindSlot(key, &hole) >= 0) return false;
        bool compacted = frozen_ == 0 && slots_.size() > LinearLimit && slots_.size() >= 2 * live_;
        if (compacted) Compact();
        slots_.push_back(Slot{key, Ref<Entity>(value)});
        ++live_;
        if (indexed_) {
            if (2 * slots_.size() > table_.size()) RebuildIndex();
            else if (compacted) IndexInsert(slots_.size() - 1);
            else table_[hole] = static_cast<uint32_t>(slots_.size());
        } else if (slots_.size() > LinearLimit) {
            RebuildIndex();
        }
        return true;
    }

    // Removes the member under `key`; with `expected` only when it is that very entity.
    bool Remove(const K& key, const Entity* expected = nullptr) {
        long at = FindSlot(key);
        if (at < 0) return false;
        Slot& slot = slots_[static_cast<size_t>(at)];
        if (expected != nullptr && slot.value.get() != expected) return false;
        --live_;
        if (live_ == 0 && frozen_ == 0) {
            Clear();
            return true;
        }
        slot.value.Reset();
        return true;
    }

    size_t Count() const { return live_; }
    bool Empty() const { return live_ == 0; }

    // Releases every member; keeps the storage.
    void Clear() {
        slots_.clear();
        live_ = 0;
        if (indexed_) {
            std::fill(table_.begin(), table_.end(), 0u);
            indexed_ = false;
        }
    }

    // Slot-wise access for walks that tolerate members being added or removed meanwhile:
    //     for (size_t i = 0; i < map.SlotCount(); ++i) if (Entity* e = map.SlotValue(i)) ...
    size_t SlotCount() const { return slots_.size(); }
    Entity* SlotValue(size_t i) const { return slots_[i].value.get(); }
    const K& SlotKey(size_t i) const { return slots_[i].key; }

    // While frozen, storage is never compacted, so slot positions stay put during a walk.
    void Freeze() { ++frozen_; }
    void Thaw() { --frozen_; }

    class Iterator {
    public:
        Iterator(const EntityMap* map, size_t at) : map_(map), at_(at) { Skip(); }
        Entity* operator*() const { return map_->slots_[at_].value.get(); }
        Iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_ || (Done() && other.Done()); }

    private:
        bool Done() const { return at_ >= map_->slots_.size(); }
        void Skip() {
            while (!Done() && !map_->slots_[at_].value) ++at_;
        }
        const EntityMap* map_;
        size_t at_;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, slots_.size()); }

private:
    struct Slot {
        K key;
        Ref<Entity> value;
    };

    // Ids are handed out one after another, so the keys of one batch of members are neighbours:
    // they keep their low four bits and hash only the rest, so each run of 16 neighbours fills a
    // run of index cells (one cache line) instead of 16 random ones. Pointers hash whole.
    static uint64_t Hash(const K& key) {
        if constexpr (std::is_pointer_v<K>) {
            return Mix(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)));
        } else {
            auto x = static_cast<uint64_t>(key);
            return Mix(x >> 4) << 4 | (x & 15);
        }
    }
    static uint64_t Mix(uint64_t x) {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return x;
    }

    // The slot holding `key`, or -1; on a miss in the index, `hole` (when given) is the empty cell
    // that ended the probe, where IndexInsert would put the key.
    long FindSlot(const K& key, size_t* hole = nullptr) const {
        if (!indexed_) {
            for (size_t i = 0; i < slots_.size(); ++i)
                if (slots_[i].value && slots_[i].key == key) return static_cast<long>(i);
            return -1;
        }
        // Entries of emptied slots stay in the index until the next rebuild; probe past them.
        size_t mask = table_.size() - 1;
        for (size_t h = Hash(key) & mask;; h = (h + 1) & mask) {
            uint32_t entry = table_[h];
            if (entry == 0) {
                if (hole != nullptr) *hole = h;
                return -1;
            }
            const Slot& slot = slots_[entry - 1];
            if (slot.value && slot.key == key) return static_cast<long>(entry - 1);
        }
    }

    void IndexInsert(size_t slot) {
        size_t mask = table_.size() - 1;
        size_t h = Hash(slots_[slot].key) & mask;
        while (table_[h] != 0) h = (h + 1) & mask;
        table_[h] = static_cast<uint32_t>(slot + 1);
    }

    void RebuildIndex() {
        size_t size = 16;
        while (size < 2 * slots_.size()) size *= 2;
        if (table_.size() < size) table_.resize(size);
        std::fill(table_.begin(), table_.end(), 0u);
        indexed_ = true;
        for (size_t i = 0; i < slots_.size(); ++i) IndexInsert(i);
    }

    void Compact() {
        size_t out = 0;
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (!slots_[i].value) continue;
            if (out != i) slots_[out] = std::move(slots_[i]);
            ++out;
        }
        slots_.resize(out);
        if (indexed_) RebuildIndex();
    }

    std::vector<Slot> slots_;
    std::vector<uint32_t> table_;
    size_t live_ = 0;
    int frozen_ = 0;
    bool indexed_ = false;
};

// A saved set (componentsDB, childrenDB): entities in insertion order, each at most once.
class EntitySet {
public:
    bool Add(Entity& e) { return map_.Add(&e, e); }
    bool Remove(const Entity& e) { return map_.Remove(&e); }
    bool Contains(const Entity& e) const { return map_.Contains(&e); }
    size_t Count() const { return map_.Count(); }
    bool Empty() const { return map_.Empty(); }
    void Clear() { map_.Clear(); }

    size_t SlotCount() const { return map_.SlotCount(); }
    Entity* SlotValue(size_t i) const { return map_.SlotValue(i); }
    void Freeze() { map_.Freeze(); }
    void Thaw() { map_.Thaw(); }

    auto begin() const { return map_.begin(); }
    auto end() const { return map_.end(); }

private:
    EntityMap<const Entity*> map_;
};

} // namespace Quarvel

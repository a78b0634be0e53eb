#include "platform/Object.h"

#include <algorithm>
#include <new>
#include <vector>

namespace Platform {

namespace {
int64_t NextInstanceId() {
    static int64_t next = 0;
    return ++next;
}

// The live objects in id order: ids only grow, so a new object goes at the end. A destroyed one
// leaves a hole, swept out once holes are the greater part, so the table stays as long as the
// live objects and allocates only when it grows.
class InstanceTable {
public:
    void Add(int64_t id, Object* object) { entries_.push_back({id, object}); }
    void Remove(int64_t id) {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), id, IdLess);
        if (it == entries_.end() || it->id != id || it->object == nullptr) return;
        it->object = nullptr;
        if (++holes_ > kMinHolesToSweep && holes_ * 2 > entries_.size()) Sweep();
    }
    Object* Find(int64_t id) const {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), id, IdLess);
        return it != entries_.end() && it->id == id ? it->object : nullptr;
    }

private:
    static constexpr size_t kMinHolesToSweep = 64;
    struct Entry {
        int64_t id;
        Object* object;
    };
    static bool IdLess(const Entry& e, int64_t id) { return e.id < id; }
    void Sweep() {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.object == nullptr; }),
                       entries_.end());
        holes_ = 0;
    }

    std::vector<Entry> entries_;
    size_t holes_ = 0;
};

InstanceTable& Instances() {
    static InstanceTable instances;
    return instances;
}

// Every object has a life block, shared with its handles and outliving the object while they
// do. They are many and alike, so they come from slabs of fixed-size blocks; a slab is freed as
// soon as none of its blocks is in use, so nothing is kept once the objects and handles are gone.
class LifeBlocks {
public:
    static constexpr size_t kBlockSize = 32;
    static constexpr size_t kSlabSize = 16384; // a power of two: a block finds its slab by masking

    static void* Allocate(size_t size) {
        if (size > kBlockSize) return ::operator new(size);
        if (open_ == nullptr) open_ = Slab::Make();
        Slab* slab = open_;
        void* block = slab->Take();
        if (slab->Full()) Unlink(slab);
        return block;
    }
    static void Free(void* block, size_t size) {
        if (size > kBlockSize) {
            ::operator delete(block);
            return;
        }
        Slab* slab = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~(kSlabSize - 1));
        const bool wasFull = slab->Full();
        slab->Give(block);
        if (wasFull) Link(slab);
        if (slab->Empty()) {
            Unlink(slab);
            ::operator delete(slab, std::align_val_t{kSlabSize});
        }
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Slab {
        size_t used = 0;
        size_t carved = 0; // blocks handed out at least once; those past it are untouched
        FreeBlock* free = nullptr;
        Slab* prev = nullptr;
        Slab* next = nullptr;

        static constexpr size_t kFirst = (sizeof(size_t) * 2 + sizeof(void*) * 3 + kBlockSize - 1) / kBlockSize;
        static constexpr size_t kBlocks = kSlabSize / kBlockSize - kFirst;

        static Slab* Make() { return new (::operator new(kSlabSize, std::align_val_t{kSlabSize})) Slab(); }
        bool Full() const { return used == kBlocks; }
        bool Empty() const { return used == 0; }
        void* Take() {
            ++used;
            if (free != nullptr) {
                FreeBlock* block = free;
                free = block->next;
                return block;
            }
            return reinterpret_cast<char*>(this) + (kFirst + carved++) * kBlockSize;
        }
        void Give(void* block) {
            --used;
            free = new (block) FreeBlock{free};
        }
    };
    static_assert(sizeof(Slab) <= Slab::kFirst * kBlockSize, "the slab's header overlaps its first block");
    // The slabs with a free block; new blocks come from the first.
    static void Link(Slab* slab) {
        slab->prev = nullptr;
        slab->next = open_;
        if (open_ != nullptr) open_->prev = slab;
        open_ = slab;
    }
    static void Unlink(Slab* slab) {
        if (slab->prev != nullptr) slab->prev->next = slab->next;
        if (slab->next != nullptr) slab->next->prev = slab->prev;
        if (open_ == slab) open_ = slab->next;
        slab->prev = slab->next = nullptr;
    }

    static inline Slab* open_ = nullptr;
};

template <class T>
struct LifeAllocator {
    using value_type = T;
    LifeAllocator() = default;
    template <class U>
    LifeAllocator(const LifeAllocator<U>&) {} // NOLINT
    T* allocate(size_t n) { return static_cast<T*>(LifeBlocks::Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { LifeBlocks::Free(p, n * sizeof(T)); }
    friend bool operator==(const LifeAllocator&, const LifeAllocator&) { return true; }
};
} // namespace

Object::Object()
    : instanceId_(NextInstanceId()), life_(std::allocate_shared<detail::Life>(LifeAllocator<detail::Life>{})) {
    Instances().Add(instanceId_, this);
}

Object::~Object() {
    life_->alive = false;
    Instances().Remove(instanceId_);
}

Object* Object::FindInstance(int64_t instanceId) {
    Object* found = Instances().Find(instanceId);
    return found != nullptr && found->IsAlive() ? found : nullptr;
}

} // namespace Platform

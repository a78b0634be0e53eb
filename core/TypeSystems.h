#pragma once
#include "core/EntityCore.h"
#include "core/Systems.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Quarvel {

class TypeSystems;

// What one entity class has systems for.
class OneTypeSystems {
public:
    // Per queue index: whether the class has systems for that per-frame queue.
    std::array<bool, static_cast<size_t>(InstanceQueueIndex::Max)> QueueFlag{};

    bool HasSystems() const { return groupCount_ != 0; }

private:
    friend class TypeSystems;
    uint32_t firstGroup_ = 0; // its runs of one kind in TypeSystems::groups_
    uint32_t groupCount_ = 0;
    uint32_t byKindAt_ = 0;   // its row in TypeSystems::byKind_
};

// The life-cycle systems by entity class (indexed by the class's TypeId) and kind, filed once from
// the whole list: all of them sit in one array, each class's by kind, each kind's in registration
// order, so filing the game's systems takes a handful of allocations instead of some per class.
class TypeSystems {
public:
    using List = std::span<ISystemType* const>;

    // Files the systems, given in registration order, anew.
    void Build(const std::vector<std::unique_ptr<ISystemType>>& systems);

    // Null when the class has no systems.
    const OneTypeSystems* GetOneTypeSystems(const EntityType& type) const {
        return type.TypeId < byType_.size() && byType_[type.TypeId].HasSystems() ? &byType_[type.TypeId] : nullptr;
    }
    // The systems of that kind for that class; empty when it has none.
    List GetSystems(const EntityType& type, const SystemKind& kind) const {
        const OneTypeSystems* one = GetOneTypeSystems(type);
        if (one == nullptr || kind.Id >= kindCount_) return {};
        const uint16_t group = byKind_[one->byKindAt_ + kind.Id];
        if (group == 0) return {};
        const Group& run = groups_[one->firstGroup_ + group - 1];
        return List(systems_.data() + run.begin, run.count);
    }
    // Whether the class has awake systems of a kind other than `kind`.
    bool HasOtherAwake(const OneTypeSystems& one, const SystemKind& kind) const;

private:
    struct Group {
        const SystemKind* kind;
        uint32_t begin;
        uint32_t count;
    };
    std::vector<ISystemType*> systems_;
    std::vector<Group> groups_;
    std::vector<OneTypeSystems> byType_;
    // Per class with systems, a row of kindCount_ entries: one more than the place of the kind's
    // run among the class's runs (0: none), so that finding an entity's systems of a kind (every
    // awake and destroy) is two indexes.
    std::vector<uint16_t> byKind_;
    uint32_t kindCount_ = 0;
};

} // namespace Quarvel

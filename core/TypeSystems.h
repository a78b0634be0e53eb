#pragma once
#include "core/EntityCore.h"
#include "core/Systems.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Quarvel {

// The systems of one entity class, by kind, in registration order.
class OneTypeSystems {
public:
    using List = std::vector<ISystemType*>;

    // Per queue index: whether the class has systems for that per-frame queue.
    std::array<bool, static_cast<size_t>(InstanceQueueIndex::Max)> QueueFlag{};

    void Add(ISystemType& system);
    // The systems of the kind, or null when the class has none of it.
    const List* Get(const SystemKind& kind) const {
        return kind.Id < byKind_.size() && byKind_[kind.Id] != 0 ? &kinds_[byKind_[kind.Id] - 1].second : nullptr;
    }
    // Whether the class has awake systems of a kind other than `kind`.
    bool HasOtherAwake(const SystemKind& kind) const;

private:
    // A class has systems of a few kinds only: the lists sit side by side in the order their kinds
    // came, without a map node each.
    std::vector<std::pair<const SystemKind*, List>> kinds_;
    // By the kind's dense id, one more than the place of its list in kinds_ (0: none), so that
    // finding an entity's systems of a kind (every awake and destroy) is one index.
    std::vector<uint16_t> byKind_;
};

// The life-cycle systems by entity class, indexed by the class's TypeId.
class TypeSystems {
public:
    OneTypeSystems& GetOrCreateOneTypeSystems(const EntityType& type);
    OneTypeSystems* GetOneTypeSystems(const EntityType& type) const {
        return type.TypeId < typeSystemsMap.size() ? typeSystemsMap[type.TypeId].get() : nullptr;
    }
    // The systems of that kind for that class, or null.
    const OneTypeSystems::List* GetSystems(const EntityType& type, const SystemKind& kind) const {
        OneTypeSystems* one = GetOneTypeSystems(type);
        return one == nullptr ? nullptr : one->Get(kind);
    }

private:
    std::vector<std::unique_ptr<OneTypeSystems>> typeSystemsMap;
};

} // namespace Quarvel

#include "core/TypeSystems.h"

namespace Quarvel {

void OneTypeSystems::Add(ISystemType& system) {
    const SystemKind& kind = system.SystemType();
    if (kind.Id >= byKind_.size()) byKind_.resize(kind.Id + 1, 0);
    if (byKind_[kind.Id] == 0) {
        kinds_.emplace_back(&kind, List());
        byKind_[kind.Id] = static_cast<uint16_t>(kinds_.size());
    }
    kinds_[byKind_[kind.Id] - 1].second.push_back(&system);
    int queue = static_cast<int>(system.GetInstanceQueueIndex());
    if (queue >= 0 && queue < static_cast<int>(InstanceQueueIndex::Max)) QueueFlag[static_cast<size_t>(queue)] = true;
}

bool OneTypeSystems::HasOtherAwake(const SystemKind& kind) const {
    for (const auto& [other, systems] : kinds_)
        if (other->IsAwake && other != &kind && !systems.empty()) return true;
    return false;
}

OneTypeSystems& TypeSystems::GetOrCreateOneTypeSystems(const EntityType& type) {
    if (type.TypeId >= typeSystemsMap.size()) typeSystemsMap.resize(type.TypeId + 1);
    auto& slot = typeSystemsMap[type.TypeId];
    if (!slot) slot = std::make_unique<OneTypeSystems>();
    return *slot;
}

} // namespace Quarvel

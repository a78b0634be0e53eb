/*
 * Turns a flat list of systems into lookup tables: it sorts the list once, then walks it to cut
 * each class's entries into runs of one kind. The walk relies on that order, because a class's
 * row, runs and systems are simply appended to the ends of shared arrays. Queries afterwards read
 * only these tables.
 */
#include "core/TypeSystems.h"

#include <algorithm>
#include <stdexcept>

namespace Quarvel {

namespace {
struct Filed {
    uint32_t typeId;
    uint32_t kindId;
    // Class, kind and place in the list in one number: the sort keeps registration order within
    // a class's kind with one comparison.
    uint64_t key;
    ISystemType* system;
};
} // namespace

// The tables keep bare pointers, so the systems must outlive them, and a rebuild invalidates
// whatever earlier lookups returned.
void TypeSystems::Build(const std::vector<std::unique_ptr<ISystemType>>& systems) {
    *this = TypeSystems();
    std::vector<Filed> filed;
    filed.reserve(systems.size());
    uint32_t typeCount = 0;
    // Place and kind id get 20 bits each in the key; a larger value would spill into the field
    // above and break the order.
    if (systems.size() >= (size_t{1} << 20)) throw std::length_error("too many systems to file");
    for (const std::unique_ptr<ISystemType>& system : systems) {
        const uint32_t typeId = system->Type().TypeId, kindId = system->SystemType().Id;
        if (kindId >= (1u << 20)) throw std::length_error("too many system kinds to file");
        const uint64_t key = (uint64_t{typeId} << 40) | (uint64_t{kindId} << 20) | filed.size();
        filed.push_back({typeId, kindId, key, system.get()});
        typeCount = std::max(typeCount, typeId + 1);
        kindCount_ = std::max(kindCount_, kindId + 1);
    }
    std::sort(filed.begin(), filed.end(), [](const Filed& a, const Filed& b) { return a.key < b.key; });

    size_t classes = 0;
    for (size_t i = 0; i < filed.size(); ++i) classes += i == 0 || filed[i].typeId != filed[i - 1].typeId;
    systems_.reserve(filed.size());
    groups_.reserve(filed.size());
    byType_.resize(typeCount);
    byKind_.reserve(classes * kindCount_);
    uint32_t typeId = 0;
    OneTypeSystems* one = nullptr;
    for (const Filed& entry : filed) {
        if (one == nullptr || entry.typeId != typeId) {
            typeId = entry.typeId;
            one = &byType_[typeId];
            one->firstGroup_ = static_cast<uint32_t>(groups_.size());
            one->byKindAt_ = static_cast<uint32_t>(byKind_.size());
            byKind_.resize(byKind_.size() + kindCount_, 0);
        }
        // If one class registers kinds 1, 0, 1, the sorted order is 0, 1, 1: its row becomes {1,
        // 2} and its runs hold 1 and 2 systems.
        uint16_t& group = byKind_[one->byKindAt_ + entry.kindId];
        if (group == 0) {
            groups_.push_back({&entry.system->SystemType(), static_cast<uint32_t>(systems_.size()), 0});
            group = static_cast<uint16_t>(++one->groupCount_);
        }
        // Sorting keeps a kind's systems adjacent, so the run being filled is the last one.
        ++groups_.back().count;
        systems_.push_back(entry.system);
        const int queue = static_cast<int>(entry.system->GetInstanceQueueIndex());
        if (queue >= 0 && queue < static_cast<int>(InstanceQueueIndex::Max))
            one->QueueFlag[static_cast<size_t>(queue)] = true;
    }
}

bool TypeSystems::HasOtherAwake(const OneTypeSystems& one, const SystemKind& kind) const {
    for (uint32_t i = 0; i < one.groupCount_; ++i) {
        // Kinds are told apart by address, so the caller must pass the same object the systems
        // return.
        const SystemKind* other = groups_[one.firstGroup_ + i].kind;
        if (other->IsAwake && other != &kind) return true;
    }
    return false;
}

} // namespace Quarvel

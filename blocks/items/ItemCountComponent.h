#pragma once
// The size of a stack of props. `max` is the prop row's stated maximum; nothing enforces it.
#include "core/Entity.h"
#include "core/PackHelper.h"

#include <cstdint>

namespace Quarvel {

class ItemCountComponent final : public Entity, public ISerializeToEntity {
    KIV_ENTITY(ItemCountComponent)

public:
    int32_t count = 0;
    int32_t max = 0;

    KIV_SAVED(9054, &ItemCountComponent::componentsDB, &ItemCountComponent::count, &ItemCountComponent::childrenDB,
              &ItemCountComponent::Id, &ItemCountComponent::max)
};

class ItemCountComponentSystem {
public:
    // count += v (saturating at the int range); true when count is then at least max.
    static bool Add(ItemCountComponent& self, int32_t v);
    // count -= v (saturating); true when count is then 0 or less.
    static bool Reduce(ItemCountComponent& self, int32_t v);
    static bool IsMax(const ItemCountComponent& self) { return self.count >= self.max; }
    static bool IsEmpty(const ItemCountComponent& self) { return self.count <= 0; }
};

} // namespace Quarvel

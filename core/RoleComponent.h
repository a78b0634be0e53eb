#pragma once
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

// The role: when the game was last saved (seconds since 1970, client clock).
class RoleComponent final : public Entity, public IAwake<> {
    KIV_ENTITY(RoleComponent)

public:
    int64_t lastLoginTime = 0;

    KIV_SAVED(2001, &RoleComponent::componentsDB, &RoleComponent::childrenDB, &RoleComponent::Id,
              &RoleComponent::lastLoginTime)
};

class RoleComponentSystem {
public:
    // Every save writes the time of its writing.
    static void RefreshLastLoginTime(RoleComponent& self);

    class RoleComponentAwakeSystem final : public AwakeSystem<RoleComponent> {
    protected:
        void Awake(RoleComponent& self) override { RefreshLastLoginTime(self); }
    };
};

} // namespace Quarvel

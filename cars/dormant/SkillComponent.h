#pragma once
// The skills of a unit; the first id it is woken with gives its main skill.
#include "cars/dormant/Skill.h"
#include "cars/Unit.h"
#include "core/Entity.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class SkillComponent final : public Entity, public IAwake<std::vector<int32_t>>, public IDestroy {
    KIV_ENTITY(SkillComponent)
    KIV_COMPONENT_OF(Unit)

public:
    Ref<Skill> mainSkill;
};

class SkillComponentSystem {
public:
    class SkillComponentAwakeSystem final : public AwakeSystem<SkillComponent, std::vector<int32_t>> {
    protected:
        void Awake(SkillComponent& self, std::vector<int32_t> skillIds) override;
    };
    class SkillComponentDestroySystem final : public DestroySystem<SkillComponent> {
    protected:
        void Destroy(SkillComponent& self) override { self.mainSkill = nullptr; }
    };
};

class SkillFactory {
public:
    // Another skill of the component; not made the main skill.
    static Skill* Create(SkillComponent& parent, int32_t configId);
};

class SkillHelper {
public:
    // Action 0 of the main skill of the unit's SkillComponent; false without either.
    static bool CanCastFirstAction(Unit& castUnit);
    static KivTask<> CastFirstAction(Ref<Unit> castUnit);
};

} // namespace Quarvel

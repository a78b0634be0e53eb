#pragma once
// A skill of a unit: its action rows, each carried out by a registered action class. One cast
// runs at a time; a newer cast cancels the older.
#include "cars/dormant/ASkillAction.h"
#include "core/Entity.h"
#include "core/Systems.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace Quarvel {

class SkillComponent;

class Skill final : public Entity, public IAwake<int32_t>, public IDestroy {
    KIV_ENTITY(Skill)

public:
    int32_t configId = 0; // the TbSkill row
    std::shared_ptr<KivCancellationToken> cancellationToken; // of the running cast
    // By action row id.
    std::map<int32_t, std::unique_ptr<ASkillAction>> actions;
};

class SkillSystem {
public:
    // Makes the actions of the row in order. Throws for a skill id without row, an action name
    // without a registered class or no live registry; the actions made before stay.
    static void Load(Skill& self);
    // The action row at that index and its instance (null when it has none); both null past the end.
    static std::pair<const DocSkillAction*, ASkillAction*> GetAction(const Skill& self, int index);
    static bool CanCastAction(Skill& self, Unit& castUnit, int index);
    static bool CanCast(Skill& self, Unit& castUnit, ASkillAction* action, const DocSkillAction* docData);
    // Without an instance at that index it completes at once and the running cast goes on.
    static KivTask<> CastAction(Ref<Skill> self, Ref<Unit> castUnit, int index);
    static void Cancel(Skill& self);

    class SkillAwakeSystem final : public AwakeSystem<Skill, int32_t> {
    protected:
        void Awake(Skill& self, int32_t configId) override;
    };
    class SkillDestroySystem final : public DestroySystem<Skill> {
    protected:
        void Destroy(Skill& self) override;
    };
};

} // namespace Quarvel

#pragma once
// One action of a skill, chosen by the `Name` of its action row. The game has none yet; a class
// is registered under its short class name:
//
//     r.Attribute<SkillActionAttribute, SA_Dash>();
#include "cars/Unit.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "core/TypeRegistry.h"
#include "tables/Tables.h"

#include <memory>

namespace Quarvel {

class Skill;

class SkillActionAttribute : public BaseAttribute {};

class ASkillAction : public Object {
public:
    // 0 when the action can be cast now.
    virtual int Check(Skill& skill, const DocSkillAction& docData, Unit& castUnit) = 0;
    virtual KivTask<> Execute(Ref<Skill> skill, DocSkillAction docData,
                              std::shared_ptr<KivCancellationToken> cancellationToken, Ref<Unit> castUnit) = 0;
};

} // namespace Quarvel

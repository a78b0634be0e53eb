#pragma once
#include "core/Entity.h"
#include "core/PackHelper.h"

#include <cstdint>

namespace Quarvel {

// The player unit's quests: the current quest and whether quests are unlocked. The quests
// themselves come with the guides.
class QuestComponent final : public Entity, public ISerializeToEntity {
    KIV_ENTITY(QuestComponent)

public:
    int32_t curQuestId = 0;
    bool isUnlock = false;

    KIV_SAVED(9021, &QuestComponent::componentsDB, &QuestComponent::curQuestId, &QuestComponent::childrenDB,
              &QuestComponent::Id, &QuestComponent::isUnlock)
};

class QuestComponentSystem {
public:
    // The dialog guide's end opens the quests; true when they were locked until now.
    static bool Activate(QuestComponent& self) {
        if (self.isUnlock) return false;
        self.isUnlock = true;
        return true;
    }
};

} // namespace Quarvel

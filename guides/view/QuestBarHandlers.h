#pragma once
// The quest bar follows the quests once the main screen exists: each progress change its fill and
// text, the unlock the whole bar, a claim the flying icons and the next quest.
#include "core/AEvent.h"
#include "guides/Quest.h"
#include "guides/QuestComponent.h"
#include "guides/QuestEvents.h"

namespace Quarvel {

class TypeRegistry;

class QuestAddProgressEventUIMainRefresh final : public AEvent<QuestAddProgressEvent> {
protected:
    KivTask<> Run(EntityScene& scene, QuestAddProgressEvent a) override;
};
class QuestFeatureActivateEventUIMainRefresh final : public AEvent<QuestAvailableEvent> {
protected:
    KivTask<> Run(EntityScene& scene, QuestAvailableEvent a) override;
};
class QuestFinishEventUIMainRefresh final : public AEvent<QuestFinishEvent> {
protected:
    KivTask<> Run(EntityScene& scene, QuestFinishEvent a) override;
};

void RegisterQuestBarHandlers(TypeRegistry& r);

} // namespace Quarvel

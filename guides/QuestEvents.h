#pragma once
// The quests' events.
#include "core/Ref.h"

namespace Quarvel {

class Quest;
class QuestComponent;

// A progress call changed the current quest.
struct QuestAddProgressEvent {};
// A quest was claimed and paid; published and awaited.
struct QuestFinishEvent {
    Ref<Quest> data;
};
// The quests were unlocked; published once.
struct QuestAvailableEvent {
    Ref<QuestComponent> data;
};

} // namespace Quarvel

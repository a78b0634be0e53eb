/*
 * Declares one event handler class per game event that can move a quest, all of the same shape. A
 * local macro writes the classes, their Run bodies live in the source file, and the register
 * function adds them to the type registry.
 */
#pragma once
// The game events that feed the current quest's progress.
#include "cars/EquipmentEvents.h"
#include "core/AEvent.h"
#include "escape/CityEscapeEvents.h"
#include "guides/GuideComponent.h"
#include "merge/MergeEvents.h"
#include "stages/StageEvents.h"
#include "world/WorldEvents.h"

namespace Quarvel {

class TypeRegistry;

// Each use makes a final class with a protected Run override that takes the event by value. A use
// without a matching Run definition would fail to link.
#define KIV_QUEST_PROGRESS_HANDLER(Name, Event)                \
    class Name final : public AEvent<Event> {                  \
    protected:                                                 \
        KivTask<> Run(EntityScene& scene, Event a) override;   \
    };

// The first argument is the class name that registration uses, the second the event type that
// selects what the class receives.
KIV_QUEST_PROGRESS_HANDLER(DrawItemEventAddProgress, DrawItemEvent)
KIV_QUEST_PROGRESS_HANDLER(MergeItemEventAddProgress, MergeItemEvent)
KIV_QUEST_PROGRESS_HANDLER(MergeGridItemUpgradeEventAddProgress, MergeGridItemUpgradeEvent)
KIV_QUEST_PROGRESS_HANDLER(SlotMergeItemEventAddProgress, EquipmentSlotMergeEvent)
KIV_QUEST_PROGRESS_HANDLER(MergeGridRecycleItemEventAddProgress, MergeGridRecycleItemEvent)
KIV_QUEST_PROGRESS_HANDLER(IdleInComeLevelUpEventAddProgress, IdleInComeLevelUpEvent)
KIV_QUEST_PROGRESS_HANDLER(IdleAddIncomeEventAddProgress, IdleAddIncomeEvent)
KIV_QUEST_PROGRESS_HANDLER(WinStageEventAddProgress, WinStageEvent)
KIV_QUEST_PROGRESS_HANDLER(LoseStageEventAddProgress, LoseStageEvent)
KIV_QUEST_PROGRESS_HANDLER(WinCityEscapeEventAddProgress, WinCityEscapeEvent)
KIV_QUEST_PROGRESS_HANDLER(LoseCityEscapeEventAddProgress, LoseCityEscapeEvent)
// The dialog guide's last line gone: a current "finish the guide" quest is done.
KIV_QUEST_PROGRESS_HANDLER(GuideExecuteEventFinishGuild, GuideExecuteEvent)

#undef KIV_QUEST_PROGRESS_HANDLER

void RegisterQuestProgressHandlers(TypeRegistry& r);

} // namespace Quarvel

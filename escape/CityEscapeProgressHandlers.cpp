/*
 * Raises the chase entry meter by a configured amount when a stage race ends or items merge. Each
 * handler hands Add a pointer to its config field, and wins and losses use the same one.
 */
#include "escape/CityEscapeProgressHandlers.h"

#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeHelper.h"
#include "tables/Tables.h"

namespace Quarvel {

namespace {

// A scene without a chase component is skipped, so the events may fire there harmlessly.
void Add(EntityScene& scene, int32_t DocCityEscapeConfig::*amount) {
    if (CityEscapeComponent* chase = CityEscapeHelper::GetComponent(scene))
        CityEscapeComponentSystem::AddProgress(*chase, CityEscapeHelper::TbCityEscapeConfig().*amount);
}

} // namespace

KivTask<> WinStageEventAddCityEscapeProgress::Run(EntityScene& scene, WinStageEvent) {
    Add(scene, &DocCityEscapeConfig::ClearanceScheduleOneProgress);
    co_return;
}

KivTask<> LoseStageEventAddCityEscapeProgress::Run(EntityScene& scene, LoseStageEvent) {
    Add(scene, &DocCityEscapeConfig::ClearanceScheduleOneProgress);
    co_return;
}

KivTask<> MergeItemEventAddCityEscapeProgress::Run(EntityScene& scene, MergeItemEvent) {
    Add(scene, &DocCityEscapeConfig::MergeProgress);
    co_return;
}

} // namespace Quarvel

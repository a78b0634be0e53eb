/*
 * Formats costs, plays the button sound and supplies a task with no work in it.
 */
#include "ui/ESWidgetHelper.h"

#include "tables/NumberUnitConversion.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/AudioPlayerViewComponent.h"

namespace Quarvel {

std::string ESWidgetHelper::CostAmount(double cost) { return NumberUnitConversion::ToUnit(cost, 1000, 3); }

void ESWidgetHelper::PlayButtonSound() {
    AudioPlayerViewComponent* audio = AudioPlayerViewComponent::Instance;
    // Leaves before the tables are asked for, so a missing audio player never reaches
    // RequireLoaded.
    if (audio == nullptr) return;
    const Tables& tables = *TableConfigHelper::RequireLoaded<>("no tables for the button sound").tables;
    AudioPlayerViewComponentSystem::PlaySound(Ref<AudioPlayerViewComponent>(audio), tables.TbAudioConfig.ButtonSound).Coroutine();
}

// For callers that need a KivTask<> but have nothing to await.
KivTask<> ESWidgetHelper::Done() { co_return; }

} // namespace Quarvel

#include "escape/RegisterEscape.h"

#include "core/PackHelper.h"
#include "core/TimerInvokeType.h"
#include "core/TypeRegistry.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeProgressHandlers.h"
#include "escape/view/ESEscapeSpeedUpBtn.h"
#include "escape/view/UnitEscapeView.h"

namespace Quarvel {

void RegisterEscape(TypeRegistry& r) {
    r.Entity<CityEscapeComponent>();
    r.System<CityEscapeComponentSystem::CityEscapeComponentAwakeSystem>();
    r.System<CityEscapeComponentSystem::CityEscapeComponentDeserializeSystem>();
    r.System<CityEscapeComponentSystem::CityEscapeComponentDestroySystem>();
    r.Entity<CityEscape>();
    r.System<CityEscapeSystem::CityEscapeAwakeSystem>();
    r.System<CityEscapeSystem::CityEscapeDestroySystem>();
    r.Invoke<CityEscapeComponentReappearTimer>(TimerInvokeType::CityEscapeTimer);
    r.Event<WinStageEventAddCityEscapeProgress>();
    r.Event<LoseStageEventAddCityEscapeProgress>();
    r.Event<MergeItemEventAddCityEscapeProgress>();
    r.Entity<UnitEscapeView>();
    r.Entity<ESEscapeSpeedUpBtn>();
    RegisterSaveClasses<CityEscapeComponent, CityEscape>();
}

} // namespace Quarvel

#include "app/ShowWindowEventBeginnerGuideOff.h"

#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/DynamicEventComponent.h"
#include "core/TypeRegistry.h"
#include "guides/BeginnerGuide.h"
#include "guides/BeginnerGuideComponent.h"

#include <cstdlib>
#include <string_view>

namespace Vorlane {

Quarvel::KivTask<> ShowWindowEventBeginnerGuideOff::Run(Quarvel::EntityScene& scene, Quarvel::ShowWindowEvent) {
    Quarvel::Unit* player = Quarvel::UnitHelper::GetMyUnit(scene);
    auto* guides = player != nullptr ? player->GetComponent<Quarvel::BeginnerGuideComponent>() : nullptr;
    if (guides != nullptr)
        for (const auto& [id, guide] : guides->childDict) {
            if (!guide || guide->isComplete || Quarvel::BeginnerGuideSystem::IsRunning(*guide)) continue;
            guide->isComplete = true;
            guide->RemoveComponent<Quarvel::DynamicEventComponent>();
        }
    co_return;
}

bool BeginnerGuideOff() {
    const char* value = std::getenv(BeginnerGuideVariable);
    return value != nullptr && std::string_view(value) == "off";
}

void RegisterBeginnerGuideOff(Quarvel::TypeRegistry& r) { r.Event<ShowWindowEventBeginnerGuideOff>(); }

} // namespace Vorlane

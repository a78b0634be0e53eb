/*
 * Switches a unit's race view on or off and creates its object from the path in the unit's table
 * row. CreateView attaches the component first and fills in its node after the load.
 */
#include "race/view/UnitRaceView.h"

#include "cars/Unit.h"
#include "core/EntitySceneHelper.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"

namespace Quarvel {

void UnitRaceViewHelper::SetUnitRaceViewActive(Entity& unit, bool flag) {
    auto* view = unit.GetComponent<UnitRaceView>();
    Platform::Node* object = view == nullptr ? nullptr : view->templateTransform.Get();
    if (object != nullptr && object->ActiveSelf() != flag) object->SetActive(flag);
}

KivTask<> UnitRaceViewHelper::CreateView(Ref<Unit> unit, Platform::Node* parent) {
    if (unit->GetComponent<UnitRaceView>() != nullptr) co_return;
    // Added before the wait, so a second call during the load finds it and returns.
    auto* view = unit->AddComponent<UnitRaceView>();
    // Held across the wait, so the node is stored only if the component still exists.
    const Ref<UnitRaceView> hold(*view);
    EntityScene* scene = EntitySceneHelper::DomainScene(*unit);
    const std::string key = unit->DocData().RaceTemplatePath;
    if (scene == nullptr || key.empty()) co_return;
    KivTask<Platform::Node*> made = AssetManagementHelper::InstantiateAsync(Ref<EntityScene>(*scene), key, parent, false);
    Platform::Node* object = co_await std::move(made);
    if (!hold->IsDisposed()) hold->templateTransform = object;
}

} // namespace Quarvel

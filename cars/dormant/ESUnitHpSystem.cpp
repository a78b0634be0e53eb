/*
 * Draws a unit's health bar from its current hit points. ShowWindowAsync binds the unit and
 * Refresh does the drawing; nothing here polls, so later changes appear only when Refresh is
 * called again.
 */
#include "cars/dormant/ESUnitHp.h"

#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"

namespace Quarvel {

KivTask<> ESUnitHpSystem::ShowWindowAsync(Ref<ESUnitHp> self, Ref<Entity> contextData) {
    if (auto* unit = dynamic_cast<Unit*>(contextData.get())) {
        self->data = Ref<Unit>(unit);
        Refresh(*self);
    }
    co_return;
}

void ESUnitHpSystem::Refresh(ESUnitHp& self) {
    Unit* unit = self.data.get();
    if (unit == nullptr) return;
    const EntityScene* scene = EntitySceneHelper::DomainScene(*unit);
    // Outside a scene both values are 0, which counts as dead below and hides the bar.
    const int32_t hp = scene == nullptr ? 0 : UnitHelper::GetUnitHp(*scene, unit->Id);
    const int32_t maxHp = scene == nullptr ? 0 : UnitHelper::GetUnitMaxHp(*scene, unit->Id);
    // A unit without maximum hit points has none left.
    const bool dead = UnitHelper::IsUnitDead(unit) || maxHp <= 0;
    // With a living unit, 30 of 100 shows the bar and 100 of 100 hides it.
    SetActive(self, !dead && hp != maxHp);
    auto* view = self.GetComponent<ESUnitHpViewComponent>();
    if (view == nullptr) return;
    if (Platform::Image* fill = view->E_UnitHpImage()) fill->SetFillAmount(UnitHelper::GetUnitHpProgress(*unit));
}

void ESUnitHpSystem::SetActive(ESUnitHp& self, bool flag) {
    auto* view = self.GetComponent<ESUnitHpViewComponent>();
    Platform::Node* node = view == nullptr ? nullptr : view->uiTransform.Get();
    // Touches the node only when its state really changes.
    if (node != nullptr && node->ActiveSelf() != flag) node->SetActive(flag);
}

} // namespace Quarvel

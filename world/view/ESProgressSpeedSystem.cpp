/*
 * Finds the tap component on opening and later turns its progress into the size of the gauge and
 * its number. The search runs from the player's unit through that unit's scene to the world
 * component. The small helpers at the top accept null and pass it on, so a missing view or node
 * means that nothing is scaled.
 */
#include "world/view/ESProgressSpeed.h"

#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "ui/media/TweenWrap.h"
#include "world/WorldComponent.h"

namespace Quarvel {

namespace {

Platform::Node* Root(ESProgressSpeedViewComponent* view) { return view == nullptr ? nullptr : view->uiTransform.Get(); }

// The number is an entity with a view of its own, so its node is reached through two views, either
// of which may be missing.
Platform::Node* NumberNode(ESProgressSpeedViewComponent* view) {
    ESTextWithShadow* number = view == nullptr ? nullptr : view->ESTextWithShadow();
    ESTextWithShadowViewComponent* numberView = number == nullptr ? nullptr : ESTextWithShadowSystem::View(*number);
    return numberView == nullptr ? nullptr : numberView->uiTransform.Get();
}

// One factor goes to all three axes, so the x scale read on opening also decides y and z.
void SetScale(Platform::Node* node, float scale) {
    if (node != nullptr) node->SetLocalScale({scale, scale, scale});
}

} // namespace

KivTask<> ESProgressSpeedSystem::ShowWindowAsync(ESProgressSpeed& self, Entity*) {
    ESProgressSpeedViewComponent* view = View(self);
    // The gauge should be at rest here, because whatever scale the node has now becomes the base
    // for later swells.
    if (Platform::Node* root = Root(view)) self.originScale = root->LocalScale().x;
    if (Platform::Node* number = NumberNode(view)) self.originScaleText = number->LocalScale().x;
    Unit* player = UnitHelper::GetMyUnit(self);
    EntityScene* scene = player == nullptr ? nullptr : EntitySceneHelper::DomainScene(*player);
    WorldComponent* worlds = scene == nullptr ? nullptr : WorldComponentSystem::Of(*scene);
    IdleTapComponent* tap = worlds == nullptr ? nullptr : WorldComponentSystem::GetTap(*worlds);
    // Assigned even when the search fails, so a tap component from an earlier opening is not kept.
    self.data = tap == nullptr ? nullptr : Ref<IdleTapComponent>(*tap);
    co_return;
}

void ESProgressSpeedSystem::SetFillAmount(ESProgressSpeed& self, float value) {
    ESProgressSpeedViewComponent* view = View(self);
    if (Platform::Image* fill = view == nullptr ? nullptr : view->E_ProgressImage()) fill->SetFillAmount(value);
}

KivTask<> ESProgressSpeedSystem::TweenFill(Ref<ESProgressSpeed> self, float value, float duration, KivCancellationTokenRef token) {
    ESProgressSpeedViewComponent* view = View(*self);
    co_await TweenWrap::DoFillAmount(view == nullptr ? nullptr : view->E_ProgressImage(), value, duration, std::move(token));
}

void ESProgressSpeedSystem::RefreshScale(ESProgressSpeed& self) {
    if (!self.data) return;
    // With the default multiplier, a progress of 0.4 gives 1 + 0.4 * 0.35 = 1.14. A progress of 0
    // restores the resting size.
    const float grow = 1 + self.data->progress * self.scaleMul;
    ESProgressSpeedViewComponent* view = View(self);
    SetScale(Root(view), self.originScale * grow);
    SetScale(NumberNode(view), self.originScaleText * grow);
}

} // namespace Quarvel

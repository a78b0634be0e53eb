/*
 * Handlers that turn world events into calls on the two presentation parts, the world view and the
 * income label. Hide, show and income events carry a component and the target is found from it;
 * tap events carry none and look up the scene's current world instead. A missing link ends a
 * handler quietly. The finger-down handler leaves a position in a static field that the click
 * effect reads on a later tap, so the touch has to be handled first for the effect to land under
 * the finger.
 */
#include "world/view/WorldViewEvents.h"

#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "merge/window/UIMerge.h"
#include "platform/Camera.h"
#include "ui/media/ParticleHelper.h"
#include "ui/UIUtil.h"
#include "world/view/IdleInComeComponentView.h"
#include "world/WorldComponent.h"
#include "world/view/WorldView.h"

namespace Quarvel {

namespace {

constexpr const char* ClickVfxKey = "点击特效";

WorldComponent* WorldsOf(const World* world) { return world == nullptr ? nullptr : world->GetParent<WorldComponent>(); }

// Null at any step, from the world list to the income component to its view, comes out as null, so
// callers need one test only.
IdleInComeComponentView* LabelOf(const WorldComponent* worlds) {
    IdleInComeComponent* income = worlds == nullptr ? nullptr : WorldComponentSystem::GetInCome(*worlds);
    return income == nullptr ? nullptr : income->GetComponent<IdleInComeComponentView>();
}

} // namespace

// The event's world serves only to reach its parent; the view hidden is that of the parent's
// current world, which need not be the same one.
KivTask<> HideWorldEventWorldViewHide::Run(EntityScene&, HideWorldEvent a) {
    WorldComponent* worlds = WorldsOf(a.data.get());
    World* current = worlds == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*worlds);
    if (auto* view = current == nullptr ? nullptr : current->GetComponent<WorldView>()) WorldViewSystem::Hide(*view);
    co_return;
}

KivTask<> HideWorldEventIdleIncomeRefresh::Run(EntityScene&, HideWorldEvent a) {
    if (auto* label = LabelOf(WorldsOf(a.data.get()))) ProducerUpgrade3DViewControlSystem::SetActive(*label, false);
    co_return;
}

KivTask<> ShowWorldEventSetIdleIncomeUnit::Run(EntityScene& scene, ShowWorldEvent a) {
    auto* label = LabelOf(WorldsOf(a.data.get()));
    if (label == nullptr) co_return;
    Unit* player = UnitHelper::GetMyUnit(scene);
    auto* spots = player == nullptr ? nullptr : player->GetComponent<GarageSpotComponent>();
    // The car is handed over before the label is switched on. Without a car the label is still
    // shown, with the unit it already had.
    if (Unit* car = spots == nullptr ? nullptr : GarageSpotComponentSystem::GetUnit(*spots))
        ProducerUpgrade3DViewControlSystem::SetUnit(*label, *car);
    ProducerUpgrade3DViewControlSystem::SetActive(*label, true);
}

KivTask<> IdleAddIncomeEventCreatIncomeText::Run(EntityScene&, IdleAddIncomeEvent a) {
    if (auto* label = a.data ? a.data->GetComponent<IdleInComeComponentView>() : nullptr)
        ProducerUpgrade3DViewControlSystem::CreatMoneyText(*label, a.income);
    co_return;
}

KivTask<> IdleOnTapEventRefreshUnitAnimSpeed::Run(EntityScene& scene, IdleOnTapEvent) {
    if (WorldView* view = WorldViewSystem::GetCurrent(scene)) WorldViewSystem::Start(*view, 1.0f);
    co_return;
}

KivTask<> IdleTapFinishEventRefreshUnitAnimSpeed::Run(EntityScene& scene, IdleTapFinishEvent) {
    World* world = WorldComponentSystem::GetCurrent(scene);
    // A hidden world is skipped: Stop would swap the smoke animators and start the slow-down clip,
    // undoing the rest state that Hide leaves.
    if (world == nullptr || !world->isShow) co_return;
    if (auto* view = world->GetComponent<WorldView>()) WorldViewSystem::Stop(*view, true);
}

KivTask<> TouchFingerDownEventSaveClickPosition::Run(EntityScene&, TouchFingerDownEvent a) {
    if (Platform::Camera* camera = UIUtil::UICamera())
        clickPosition = camera->ScreenToWorldPoint({a.screenPosition.x, a.screenPosition.y, 0});
    co_return;
}

KivTask<> IdleOnTapEventShowClickVfx::Run(EntityScene& scene, IdleOnTapEvent a) {
    // A tap without playAnim leaves board null, which runs down through view and root to the early
    // return.
    UIMerge* board = a.playAnim ? UIMergeSystem::Find(scene) : nullptr;
    UIMergeViewComponent* view = board == nullptr ? nullptr : board->View();
    Platform::Node* root = view == nullptr ? nullptr : view->uiTransform.Get();
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(scene);
    if (root == nullptr || client == nullptr) co_return;
    Platform::Vec3 at = TouchFingerDownEventSaveClickPosition::clickPosition;
    // The stored point was made with a screen z of 0, so its depth is replaced by the root's to
    // put the effect in the window's plane.
    at.z = root->Position().z;
    ParticleHelper::PlayAnimVfx(Ref<EntityScene>(*client), ClickVfxKey, root, at).Coroutine();
}

} // namespace Quarvel

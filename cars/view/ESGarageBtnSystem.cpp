/*
 * Drives the button that opens the workshop, from its visibility to the scene switch behind it.
 * Refresh sets visibility from the gate and starts RefreshGuild, which adds or removes the finger
 * hint according to the gate and a saved flag. A press sets that flag, refreshes the hint and
 * starts EnterGarage, which hands ToWorkShop to the screen switch as the change to make. Neither
 * the hint nor the switch is awaited by the code that starts it, so both hold Refs.
 */
#include "cars/view/ESGarageBtn.h"

#include "blocks/values/GameStatsComponent.h"
#include "cars/window/UIRefit.h"
#include "cars/UnitHelper.h"
#include "cars/WorkShop.h"
#include "cars/WorkShopComponent.h"
#include "cars/view/WorkShopView.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityScene.h"
#include "merge/MergeGridComponent.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/ScreenSwitch.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIWindow.h"
#include "merge/window/UIMerge.h"
#include "world/window/UIMain.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <stdexcept>

namespace Quarvel {

namespace {

// A missing scene or a scene without a workshop component counts as a closed gate, so the button
// hides instead of failing.
bool GateOpen(const Entity& anyEntity) {
    EntityScene* current = UnitHelper::GetCurrentScene(anyEntity);
    WorkShopComponent* shops = current == nullptr ? nullptr : WorkShopComponentSystem::Of(*current);
    return shops != nullptr && WorkShopComponentSystem::IsActivate(*shops);
}

// A missing player unit or merge board counts as not busy, so it does not block the press.
bool BoardBusy(const Entity& anyEntity) {
    Unit* player = UnitHelper::GetMyUnit(anyEntity);
    const auto* board = player == nullptr ? nullptr : player->GetComponent<MergeGridComponent>();
    return board != nullptr && board->isBusying > 0;
}

} // namespace

// Under the cover: the idle world goes, the workshop and the page asked for come.
KivTask<bool> ESGarageSpotBtnSystem::ToWorkShop(Ref<Entity> anyEntity, Ref<UIComponent> ui, UIComponentSystem::WindowKey page) {
    UIComponentSystem::HideWindow(*ui, &UIMain::StaticType());
    UIComponentSystem::HideWindow(*ui, &UIMerge::StaticType());
    EntityScene* current = UnitHelper::GetCurrentScene(*anyEntity);
    if (World* world = current == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*current)) WorldSystem::Hide(*world);
    WorkShopComponent* shops = current == nullptr ? nullptr : WorkShopComponentSystem::Of(*current);
    WorkShop* shop = shops == nullptr ? nullptr : WorkShopComponentSystem::GetCurrent(*shops);
    // The view is awaited before the page opens, so the page comes after the workshop is up. A
    // scene without a workshop or view skips this step and still opens the page.
    if (auto* view = shop == nullptr ? nullptr : shop->GetComponent<WorkShopView>()) co_await WorkShopViewSystem::Show(Ref<WorkShopView>(*view));
    co_await UIComponentSystem::ShowWindow(ui, page, nullptr, false);
    // The end of the show call is not taken as success. The result comes from the window's
    // visibility afterwards.
    co_return UIComponentSystem::IsWindowInVisible(*ui, page);
}

void ESGarageSpotBtnSystem::RegisterUIEvent(ESGarageBtn& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    Ref<ESGarageBtn> ref(self);
    // The listener holds a Ref and tests it on each press, because the platform button can still
    // call it after the entity is disposed.
    ESWidgetHelper::ReplaceListener(view->E_GarageButtonButton(), [ref] {
        if (ref && !ref->IsDisposed()) OnGarage(*ref);
    });
}

void ESGarageSpotBtnSystem::Refresh(ESGarageBtn& self) {
    ESWidgetHelper::SetRootActive(View(self), GateOpen(self));
    RefreshGuild(Ref<ESGarageBtn>(self)).Coroutine();
}

void ESGarageSpotBtnSystem::OnGarage(ESGarageBtn& self) {
    // During a drag or while the board is busy the press is dropped whole: no sound, no flag, no
    // switch.
    if (DragDropComponentSystem::OnDrag() || BoardBusy(self)) return;
    UIClickFeedback::VibrateAndSound();
    // The flag must be set before RefreshGuild runs, since that reads it to decide that the finger
    // has to go.
    if (GameStatsComponent* stats = UnitHelper::GetMyGameStats(self)) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasEnterGarage);
    RefreshGuild(Ref<ESGarageBtn>(self)).Coroutine();
    EnterGarage(Ref<ESGarageBtn>(self)).Coroutine();
}

// A client scene without a UIComponent raises a logic_error, as no switch can run without it. The
// bool of the switch is awaited but not used.
KivTask<> ESGarageSpotBtnSystem::EnterGarage(Ref<ESGarageBtn> self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    auto* windows = client == nullptr ? nullptr : client->GetComponent<UIComponent>();
    if (windows == nullptr) throw std::logic_error("ESGarageBtn: no window manager");
    Ref<UIComponent> ui(*windows);
    // A switch that fails returns to the idle world by itself.
    KivTask<bool> switched = ScreenSwitch::Run(ui, [self, ui] { return ToWorkShop(self, ui, &UIRefit::StaticType()); });
    co_await std::move(switched);
}

KivTask<> ESGarageSpotBtnSystem::RefreshGuild(Ref<ESGarageBtn> self) {
    const GameStatsComponent* stats = UnitHelper::GetMyGameStats(*self);
    // The hint needs an open gate, loaded stats and an unset flag. Without stats there is no hint,
    // because it can't be known whether the button was pressed before.
    const bool wanted = GateOpen(*self) && stats != nullptr && !GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasEnterGarage);
    if (!wanted) {
        if (self->beginnerGuideFingerView && !self->beginnerGuideFingerView->IsDisposed()) self->beginnerGuideFingerView->Dispose();
        co_return;
    }
    // A live finger is kept, so repeated refreshes do not stack several of them.
    if (self->beginnerGuideFingerView && !self->beginnerGuideFingerView->IsDisposed()) co_return;
    auto* finger = self->AddChild<BeginnerGuideFingerView>();
    // Stored before the load is awaited, so a second refresh during the load finds this finger and
    // adds no other.
    self->beginnerGuideFingerView = Ref<BeginnerGuideFingerView>(*finger);
    Ref<BeginnerGuideFingerView> ref(*finger);
    auto* view = View(*self);
    Platform::RectTransform* anchor = view == nullptr ? nullptr : view->EG_GuildPos();
    Platform::Node* anchorNode = anchor == nullptr ? nullptr : &anchor->GetNode();
    // Under the merge window's root once the guide's finger can be placed there; until then under
    // the anchor.
    co_await BeginnerGuideFingerViewSystem::Load(ref, anchorNode, nullptr);
    // A press during the load can dispose the finger, so the animation starts only on one that is
    // still alive.
    if (!ref->IsDisposed()) BeginnerGuideFingerViewSystem::PlayAnim(*ref);
}

} // namespace Quarvel

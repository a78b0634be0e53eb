/*
 * Drives the button that opens the lucky turntable window, and the guide finger on it. SetActive
 * decides whether the button is seen, while Refresh only brings the finger up to date; neither
 * calls the other. A click sets the HasOpenSlew stat, which WantsFinger reads, so the RefreshGuide
 * that follows takes the finger away before the window is asked for.
 */
#include "guides/view/ESSlewingBtn.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/LogPrinter.h"
#include "guides/LuckyTurntable.h"
#include "guides/TurntableComponent.h"
#include "guides/window/UILuckyTurntable.h"
#include "tables/Tables.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"

#include <string>

namespace Quarvel {

namespace {

const TurntableComponent* Turntable(const Entity& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    return client == nullptr ? nullptr : TurntableComponentSystem::Of(*client);
}

// Needs the turntable and the stats both present: with either missing there is no finger, and
// RefreshGuide removes one that is already there.
bool WantsFinger(const ESSlewingBtn& self) {
    const TurntableComponent* turntable = Turntable(self);
    const GameStatsComponent* stats = UnitHelper::GetMyGameStats(self);
    return turntable != nullptr && turntable->hasUnlock && stats != nullptr &&
           !GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasOpenSlew);
}

bool HasFinger(const ESSlewingBtn& self) { return self.beginnerGuideFingerView && !self.beginnerGuideFingerView->IsDisposed(); }

} // namespace

void ESSlewingBtnSystem::RegisterUIEvent(ESSlewingBtn& self) {
    ESSlewingBtnViewComponent* view = View(self);
    if (view == nullptr) return;
    Ref<ESSlewingBtn> ref(self);
    ESWidgetHelper::ReplaceListener(view->E_SlewingButtonButton(), [ref] {
        if (ref && !ref->IsDisposed()) OnOpenLuckyTurntable(*ref);
    });
}

void ESSlewingBtnSystem::OnOpenLuckyTurntable(ESSlewingBtn& self) {
    UIClickFeedback::ButtonSound();
    // Set before RefreshGuide runs, or WantsFinger would still answer true and the finger would
    // stay.
    if (GameStatsComponent* stats = UnitHelper::GetMyGameStats(self)) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasOpenSlew);
    RefreshGuide(Ref<ESSlewingBtn>(self)).Coroutine();
    if (UIComponent* windows = UIClickFeedback::WindowManager(self))
        UIComponentSystem::ShowWindow<UILuckyTurntable>(Ref<UIComponent>(*windows)).Coroutine();
}

KivTask<> ESSlewingBtnSystem::RefreshGuide(Ref<ESSlewingBtn> self) {
    if (!WantsFinger(*self)) {
        if (HasFinger(*self)) self->beginnerGuideFingerView->Dispose();
        co_return;
    }
    if (HasFinger(*self)) co_return;
    auto* finger = self->AddChild<BeginnerGuideFingerView>();
    // Stored before the load is awaited, so a call that comes in during the load finds this finger
    // and adds no second one.
    self->beginnerGuideFingerView = Ref<BeginnerGuideFingerView>(*finger);
    Ref<BeginnerGuideFingerView> ref(*finger);
    ESSlewingBtnViewComponent* view = View(*self);
    Platform::RectTransform* anchor = view == nullptr ? nullptr : view->EG_Guild();
    co_await BeginnerGuideFingerViewSystem::Load(ref, anchor == nullptr ? nullptr : &anchor->GetNode(), nullptr);
    // The finger may have been disposed during the load, for example by a click on the button, and
    // then has nothing to play.
    if (!ref->IsDisposed()) BeginnerGuideFingerViewSystem::PlayAnim(*ref);
}

void ESSlewingBtnSystem::SetActive(ESSlewingBtn& self, bool active) {
    // Only showing needs the check; hiding goes straight through.
    if (active) {
        const TurntableComponent* turntable = Turntable(self);
        const LuckyTurntable* wheel = turntable == nullptr ? nullptr : TurntableComponentSystem::GetLuckyTurntable(*turntable);
        // Only a wheel whose id has no row blocks the button. With no turntable or no wheel at
        // all, the caller's wish stands.
        if (wheel != nullptr && ItemHelper::LoadedTables().TbTurntableReward.GetOrDefault(wheel->configId) == nullptr) {
            if (!self.wheelErrorLogged)
                LogPrinter::Error("ESSlewingBtn: the turntable's wheel " + std::to_string(wheel->configId) + " has no row; the button stays hidden");
            self.wheelErrorLogged = true;
            active = false;
        }
    }
    ESSlewingBtnViewComponent* view = View(self);
    if (view != nullptr && view->uiTransform && view->uiTransform->ActiveSelf() != active) view->uiTransform->SetActive(active);
}

void ESSlewingBtnSystem::Refresh(ESSlewingBtn& self) { RefreshGuide(Ref<ESSlewingBtn>(self)).Coroutine(); }

} // namespace Quarvel

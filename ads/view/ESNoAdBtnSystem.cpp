/*
 * Shows or hides the no-ads button from the current ad and store state, and turns a press into a
 * screen switch to the workshop's store window. Visibility is worked out anew at each ShowWindow
 * or Refresh and kept nowhere, so one of them has to run after that state changes. RegisterUIEvent
 * wires the press to OnNoAd, which starts EnterGarage; the entering flag joins these two, set for
 * the length of the switch and read by the next press.
 */
#include "ads/view/ESNoAdBtn.h"

#include "ads/AdComponent.h"
#include "ads/InGameStoreComponent.h"
#include "ads/window/UIInGameStore.h"
#include "cars/UnitHelper.h"
#include "cars/view/ESGarageBtn.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "merge/MergeGridComponent.h"
#include "platform/Controls.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/ScreenSwitch.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIFindHelper.h"

#include <exception>
#include <stdexcept>

namespace Quarvel {

namespace {

// A missing player or a player without a board counts as not busy, so the press goes through.
bool BoardBusy(const Entity& anyEntity) {
    Unit* player = UnitHelper::GetMyUnit(anyEntity);
    const auto* board = player == nullptr ? nullptr : player->GetComponent<MergeGridComponent>();
    return board != nullptr && board->isBusying > 0;
}

KivTask<bool> ToStore(Ref<ESNoAdBtn> self, Ref<UIComponent> ui) {
    return ESGarageSpotBtnSystem::ToWorkShop(Ref<Entity>(*self), std::move(ui), &UIInGameStore::StaticType());
}

} // namespace

void ESNoAdBtnSystem::RegisterUIEvent(ESNoAdBtn& self) {
    Platform::Node* button = self.uiTransform ? UIFindHelper::FindDeepChild(*self.uiTransform, ESNoAdBtn::ButtonPath) : nullptr;
    if (button == nullptr) return;
    Ref<ESNoAdBtn> ref(self);
    ESWidgetHelper::ReplaceListener(button->GetComponent<Platform::Button>(), [ref] {
        if (!ref->IsDisposed()) OnNoAd(*ref);
    });
}

bool ESNoAdBtnSystem::ShouldShow(const ESNoAdBtn& self) {
    // Both conditions fail closed: without an ad component, client scene or store component the
    // button stays hidden.
    if (AdComponent::Instance == nullptr || !AdComponentSystem::IsInterstitialAdEnable(*AdComponent::Instance)) return false;
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    const auto* store = client != nullptr ? client->GetComponent<InGameStoreComponent>() : nullptr;
    return store != nullptr && InGameStoreComponentSystem::IsActivate(*store);
}

void ESNoAdBtnSystem::Refresh(ESNoAdBtn& self) {
    const bool show = ShouldShow(self);
    // Touches the node only on a change, so repeated refreshes cost no reactivation.
    if (self.uiTransform && self.uiTransform->ActiveSelf() != show) self.uiTransform->SetActive(show);
}

void ESNoAdBtnSystem::ShowWindow(ESNoAdBtn& self, Entity*) { Refresh(self); }

void ESNoAdBtnSystem::OnNoAd(ESNoAdBtn& self) {
    // The drag check is global, while the other two depend on this button's own player and flag.
    if (DragDropComponentSystem::OnDrag() || BoardBusy(self) || self.entering) return;
    EnterGarage(Ref<ESNoAdBtn>(self)).Coroutine();
    UIClickFeedback::VibrateAndSound();
}

KivTask<> ESNoAdBtnSystem::EnterGarage(Ref<ESNoAdBtn> self) {
    UIComponent* windows = UIClickFeedback::WindowManager(*self);
    // Checked before entering is set, so this throw cannot leave the button locked.
    if (windows == nullptr) throw std::logic_error("ESNoAdBtn: no window manager");
    Ref<UIComponent> ui(*windows);
    // Has to precede the await: a second press during the switch then finds the flag set and
    // returns.
    self->entering = true;
    std::exception_ptr failure;
    try {
        // A switch that fails returns to the idle world by itself.
        KivTask<bool> switched = ScreenSwitch::Run(ui, [self, ui] { return ToStore(self, ui); });
        co_await std::move(switched);
    } catch (...) {
        // Kept rather than rethrown here, so that success and failure share the one reset of
        // entering below; the caller still gets the error.
        failure = std::current_exception();
    }
    self->entering = false;
    if (failure) std::rethrow_exception(failure);
}

} // namespace Quarvel

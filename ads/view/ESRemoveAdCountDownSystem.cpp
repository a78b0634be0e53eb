/*
 * Binds the running removal for days to the store's countdown widget and writes its remaining
 * time. Refresh decides visibility and is reached both from ShowWindow and from the two ad events,
 * which look up an existing store window first. RefreshTime then runs every frame while isShow is
 * set, but writes the label just when the whole second changes.
 */
#include "ads/view/ESRemoveAdCountDown.h"

#include "ads/window/UIInGameStore.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "ui/TimeFormat.h"
#include "ui/widget/ESWidgetHelper.h"

namespace Quarvel {

namespace {

// A missing store window, view or widget is normal here: the events can come before the store was
// made, and its next ShowWindow binds the current state anyway.
KivTask<> RefreshStoreWidget(const EntityScene& scene) {
    UIInGameStore* store = UIInGameStoreSystem::Find(scene);
    UIInGameStoreViewComponent* view = store != nullptr ? UIInGameStoreSystem::View(*store) : nullptr;
    if (ESRemoveAdCountDown* left = view != nullptr ? view->ESRemoveAdCountDown() : nullptr) ESRemoveAdCountDownSystem::Refresh(*left);
    return ESWidgetHelper::Done();
}

} // namespace

void ESRemoveAdCountDownSystem::ShowWindow(ESRemoveAdCountDown& self, Entity*) {
    // Lets the per-frame update run; the events' Refresh leaves this flag alone, so a closed store
    // does not start ticking.
    self.isShow = true;
    Refresh(self);
}

void ESRemoveAdCountDownSystem::Refresh(ESRemoveAdCountDown& self) {
    RemoveAllAdsForDaysComponent* days = RemoveAdComponentSystem::ForDays(ClientSceneManagerComponentSystem::ClientScene(self));
    if (days != nullptr && days->IsDisposed()) days = nullptr;
    // Rebound at each refresh, and emptied when no live removal exists, which makes RefreshTime
    // return early.
    self.data = days != nullptr ? Ref<RemoveAllAdsForDaysComponent>(*days) : nullptr;
    auto* view = View(self);
    const bool running = days != nullptr && RemoveAllAdsForDaysComponentSystem::HasTimer(*days);
    if (view != nullptr && view->uiTransform && view->uiTransform->ActiveSelf() != running) view->uiTransform->SetActive(running);
    // Clears the cached second so that a newly bound timer is written at once, even if it stands
    // at the same second as the old one.
    self.shownSeconds = -1;
    if (running) RefreshTime(self);
}

void ESRemoveAdCountDownSystem::RefreshTime(ESRemoveAdCountDown& self) {
    // The timer is tested on its own, as the removal can exist without one.
    if (!self.data || self.data->IsDisposed() || !self.data->actionTimer) return;
    auto* view = View(self);
    Platform::TextLabel* label = view != nullptr ? view->E_CDNumText() : nullptr;
    // The text changes with the ticks, once a second: written only then.
    const int64_t seconds = self.data->actionTimer->restTime / 1000;
    if (label == nullptr || seconds == self.shownSeconds) return;
    self.shownSeconds = seconds;
    label->SetText(TimeFormat::Translate(ETimeFormatType::Four, static_cast<double>(seconds)).value_or(std::string()));
}

KivTask<> RemoveAdEventESRemoveAdCountDownRefresh::Run(EntityScene& scene, RemoveAdEvent) { return RefreshStoreWidget(scene); }

KivTask<> EnableAdEventESRemoveAdCountDownRefresh::Run(EntityScene& scene, EnableAdEvent) { return RefreshStoreWidget(scene); }

} // namespace Quarvel

/*
 * Writes the petrol amount and the count-down and opens the petrol window on a click. Refresh is
 * the full pass: it sets the visibility, writes the amount and then calls RefreshTimer. The bar's
 * update system calls RefreshTimer alone, so that path keeps itself cheap by comparing with the
 * state already on screen.
 */
#include "world/view/ESPhysicalStrengthBar.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityScene.h"
#include "stages/ChapterComponent.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIComponent.h"
#include "world/PetrolComponent.h"
#include "world/window/UIGetGas.h"

#include <cstdio>

namespace Quarvel {

void ESPhysicalStrengthSystem::Refresh(ESPhysicalStrengthBar& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    const ChapterComponent* chapters = ChapterHelper::GetChapterComponent(self);
    const bool active = chapters != nullptr && ChapterComponentSystem::IsActive(*chapters);
    // The root is switched before petrol is checked, so a bar that is not yet active gets hidden
    // even when there is no petrol component.
    ESWidgetHelper::SetRootActive(view, active);
    const PetrolComponent* petrol = PetrolComponentSystem::GetMy(self);
    if (!active || petrol == nullptr || view->E_TextText() == nullptr) return;
    view->E_TextText()->SetText(std::to_string(petrol->count) + "/" + std::to_string(petrol->Limit()));
    // Forgetting the last second makes RefreshTimer write the text again even if the second is
    // unchanged.
    self.shownSeconds = -1;
    RefreshTimer(self);
}

void ESPhysicalStrengthSystem::RefreshTimer(ESPhysicalStrengthBar& self) {
    auto* view = View(self);
    Platform::TextLabel* time = view != nullptr ? view->E_TimeText() : nullptr;
    if (time == nullptr) return;
    const PetrolComponent* petrol = PetrolComponentSystem::GetMy(self);
    const bool running = petrol != nullptr && PetrolComponentSystem::HasCoolDown(*petrol);
    // The node's own active state serves as the memory here, so no extra flag is needed.
    if (time->GetNode().ActiveSelf() != running) time->GetNode().SetActive(running);
    if (!running) return;
    // The division drops the started second: 299999 ms gives 299, shown as "04:59".
    const int64_t seconds = PetrolComponentSystem::RestTime(*petrol) / 1000;
    if (seconds == self.shownSeconds) return;
    self.shownSeconds = seconds;
    time->SetText(CountDownText(seconds));
}

void ESPhysicalStrengthSystem::RegisterUIEvent(ESPhysicalStrengthBar& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    // The listener holds a Ref and checks it on each click, so a click after the bar's disposal
    // does not reach OnClick.
    Ref<ESPhysicalStrengthBar> bar(self);
    ESWidgetHelper::ReplaceListener(view->E_AddGemBtnButton(), [bar] {
        if (!bar->IsDisposed()) OnClick(*bar);
    });
}

void ESPhysicalStrengthSystem::OnClick(ESPhysicalStrengthBar& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    // Windows are opened through the client scene's UIComponent. Without that scene or component
    // the click does nothing.
    if (auto* windows = client != nullptr ? client->GetComponent<UIComponent>() : nullptr)
        UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(*windows), &UIGetGas::StaticType(), nullptr).Coroutine();
}

KivTask<> ESPhysicalStrengthSystem::ShowWindowAsync(ESPhysicalStrengthBar& self, Entity*) {
    Refresh(self);
    co_return;
}

std::string ESPhysicalStrengthSystem::CountDownText(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // 3725 seconds give 1 hour, 3725 / 60 % 60 = 2 minutes and 5 seconds, hence "1:02:05".
    const auto hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
    // Even the largest 64-bit count has 16 digits of hours, so with ":MM:SS" and the terminator it
    // needs 23 bytes.
    char text[32];
    if (hours > 0) std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(hours),
                                 static_cast<long long>(minutes), static_cast<long long>(rest));
    else std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(minutes), static_cast<long long>(rest));
    return text;
}

} // namespace Quarvel

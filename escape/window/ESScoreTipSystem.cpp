/*
 * Runs one score popup from its texts to the return of its scene object. Showing it first sets the
 * window's older popups fading, then queues it and waits on a timer that a token can cancel. A
 * wait that runs out asks the window to fade the popup at the front of its queue. Destruction
 * cancels a pending wait and recycles the object.
 */
#include "escape/window/ESScoreTip.h"

#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "escape/window/UICityEscape.h"
#include "platform/Animator.h"
#include "ui/RichTextHelper.h"

namespace Quarvel {

void ESScoreTipSystem::SetTextL10N(ESScoreTip& self, const std::string& key, const std::string& s) {
    ESScoreTipViewComponent* view = View(self);
    if (view == nullptr) return;
    if (Platform::TextLabel* desc = view->E_Desc()) {
        if (key.empty())
            desc->SetText("");
        else
            RichTextHelper::SetTextL10N(desc, key);
    }
    if (Platform::TextLabel* score = view->E_Score()) score->SetText(s);
}

void ESScoreTipSystem::PlayFade(ESScoreTip& self) {
    Platform::Node* object = self.obj.Get();
    if (auto* animator = object == nullptr ? nullptr : object->GetComponent<Platform::Animator>()) animator->Play("Fade");
}

KivTask<> ESScoreTipSystem::ShowWindowAsync(Ref<ESScoreTip> self, Ref<Entity> contextData) {
    auto* window = dynamic_cast<UICityEscape*>(contextData.get());
    if (window == nullptr) co_return;
    self->uiCityEscape = window;
    // Comes before the queue takes this popup, so the fade reaches the older ones and leaves the
    // new one readable.
    UICityEscapeSystem::TryMoveTip(*window);
    window->scoreTipQueue.emplace_back(*self);
    if (self->CancellationToken) self->CancellationToken->Cancel();
    self->CancellationToken = std::make_shared<KivCancellationToken>();
    // The local copy keeps the token alive during the wait, even if the entity drops or replaces
    // its own.
    std::shared_ptr<KivCancellationToken> token = self->CancellationToken;
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    if (time == nullptr || !time->ScaleTimerComponent) co_return;
    KivTask<> wait = ScaleTimerComponentSystem::WaitAsync(time->ScaleTimerComponent, ESScoreTip::ShownMs, KivCancellationTokenRef(token.get()));
    co_await std::move(wait);
    if (self->IsDisposed() || token->IsDispose()) co_return;
    auto* host = dynamic_cast<UICityEscape*>(self->uiCityEscape.Get());
    if (host != nullptr) UICityEscapeSystem::FadeScoreTip(Ref<UICityEscape>(*host)).Coroutine();
}

void ESScoreTipSystem::ESScoreTipDestroySystem::Destroy(ESScoreTip& self) {
    if (self.CancellationToken && !self.CancellationToken->IsDispose()) self.CancellationToken->Cancel();
    if (self.obj && self.pool && !self.pool->IsDisposed()) SceneObjectPoolContainerSystem::Recycle(*self.pool, self.obj.Get());
    // The links are cleared because a pooled entity can be taken again for another popup.
    self.obj = {};
    self.pool = {};
    self.uiCityEscape = {};
}

} // namespace Quarvel

/*
 * Runs the hit flash as a loop that lowers one shader float and writes it to the renderers
 * collected in Awake. Each TakeDamage cancels the token of the flash before it and stores its own,
 * so one loop at a time goes on. The renderer list is read once; renderers added under the node
 * later do not flash. Destroy stops the loop and then puts the materials back to no effect.
 */
#include "cars/view/UnitMatView.h"

#include "core/KivTaskHelper.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Node.h"
#include "ui/assets/SceneObjectComponent.h"

#include <algorithm>

namespace Quarvel {

const int UnitMatViewSystem::HitEffectBlend = Platform::ShaderProperty::PropertyToID("_HitEffectBlend");
const std::string UnitMatViewSystem::HitEffectKeyword = "HITEFFECT_ON";

void UnitMatViewSystem::UnitMatViewAwakeSystem::Awake(UnitMatView& self) {
    self.takeDamageToken = nullptr;
    self.renderers.reset();
    self.propertyBlock.Clear();
    Unit* unit = self.GetParent<Unit>();
    auto* sceneObject = unit == nullptr ? nullptr : unit->GetComponent<SceneObjectComponent>();
    Platform::Node* node = sceneObject == nullptr ? nullptr : sceneObject->Trans.Get();
    // The list stays unset here, which makes TakeDamage and both material setters return at once.
    if (node == nullptr) return;
    self.renderers.emplace();
    for (Platform::MeshRenderer* renderer : node->GetComponentsInChildren<Platform::MeshRenderer>()) self.renderers->emplace_back(renderer);
}

KivTask<> UnitMatViewSystem::TakeDamage(Ref<UnitMatView> self) {
    if (!self->renderers) co_return;
    // The earlier loop holds its own shared pointer to this token, so it still sees the cancel
    // after the field is replaced, and stops.
    if (self->takeDamageToken) self->takeDamageToken->Cancel();
    auto token = std::make_shared<KivCancellationToken>();
    self->takeDamageToken = token;
    float blend = 0.3f;
    const float speed = 10;
    while (!KivTaskHelper::IsCancel(token.get())) {
        TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
        if (timeScale == nullptr || !timeScale->ScaleTimerComponent) co_return;
        const float dt = TimeScaleComponentSystem::GetDeltaTime(*timeScale);
        // Moves a share dt * speed of the way to 0. With dt 0.02 the share is 0.2, so 0.3 becomes
        // 0.24, then 0.192; the first value written is thus already below 0.3.
        blend += (0 - blend) * (dt * speed);
        SetHitMaterialBlend(*self, blend);
        // Whole milliseconds, never 0: a wait of 0 would end at once instead of at the next frame.
        const auto waitMs = std::max<int64_t>(1, static_cast<int64_t>(TimeScaleComponentSystem::GetDeltaTimeMS(*timeScale)));
        Ref<ScaleTimerComponent> clock = timeScale->ScaleTimerComponent;
        co_await ScaleTimerComponentSystem::WaitAsync(clock, waitMs, KivCancellationTokenRef(token.get()));
        // A clock that went (the game's end) ends its waits at once: the flash ends with it.
        if (clock->IsDisposed() || self->IsDisposed()) co_return;
    }
}

void UnitMatViewSystem::SetHitMaterialBlend(UnitMatView& self, float blend) {
    if (!self.renderers) return;
    for (auto& handle : *self.renderers) {
        Platform::MeshRenderer* renderer = handle.Get();
        if (renderer == nullptr) continue;
        // Reads the renderer's present block first, because setting a block replaces the whole of
        // it: other properties set on that renderer are kept, and nothing carries over from the
        // previous one in the shared block.
        renderer->GetPropertyBlock(self.propertyBlock);
        self.propertyBlock.SetFloat(HitEffectBlend, blend);
        renderer->SetPropertyBlock(self.propertyBlock);
    }
}

void UnitMatViewSystem::EnableHitMaterial(UnitMatView& self, bool enable) {
    if (!self.renderers) return;
    for (auto& handle : *self.renderers) {
        Platform::MeshRenderer* renderer = handle.Get();
        if (renderer == nullptr) continue;
        if (enable) renderer->GetMaterial().EnableKeyword(HitEffectKeyword);
        else renderer->GetMaterial().DisableKeyword(HitEffectKeyword);
    }
}

void UnitMatViewSystem::UnitMatViewDestroySystem::Destroy(UnitMatView& self) {
    // Taken out of the field before Cancel, so code resumed by the cancel finds no token on the
    // view.
    std::shared_ptr<KivCancellationToken> token = std::move(self.takeDamageToken);
    self.takeDamageToken = nullptr;
    if (token) token->Cancel();
    // Follows the cancel so that the loop cannot write a higher blend afterwards, and precedes the
    // reset because both calls go through the renderer list.
    SetHitMaterialBlend(self, 0);
    EnableHitMaterial(self, false);
    self.renderers.reset();
}

} // namespace Quarvel

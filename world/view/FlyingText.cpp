/*
 * Takes one pooled label through its whole flight: fetch, reset, move, fade, wait and return. The
 * tweens are started but not awaited; the timer decides when the label goes back. Nodes that must
 * outlast an await are held through handles and tested afterwards.
 */
#include "world/view/FlyingText.h"

#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Graphics.h"
#include "platform/Tweens.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/UIUtil.h"

namespace Quarvel {

namespace {

constexpr float FlySeconds = 2.0f;
constexpr float FadeSeconds = 0.8f;
constexpr float FadeDelay = 0.5f;
// Matches FlySeconds and exceeds the fade's end at 0.5 + 0.8 = 1.3 s. A shorter life would return
// the label while it is still moving.
constexpr int64_t LifeMilliseconds = 2000;

} // namespace

KivTask<> FlyingText::Fly(Ref<SceneObjectPoolContainer> pool, std::string key, Platform::Node* anchor, std::string text,
                          Platform::Vec3 end, Motion motion) {
    // The anchor may be destroyed during the fetch; the label then keeps the position it was
    // fetched with.
    Platform::Handle<Platform::Node> from(anchor);
    Platform::Node* object = co_await SceneObjectPoolContainerSystem::FetchAsync(pool, std::move(key), anchor, false);
    Platform::Handle<Platform::Node> held(object);
    object->SetActive(true);
    auto* label = object->GetComponentInChildren<Platform::TextLabel>(true);
    // A reused label may still be transparent from its last fade.
    if (label != nullptr) label->color.a = 1;
    if (from) object->SetPosition(from->Position());
    if (motion == Motion::World) Platform::Tweens::DoMove(object, end, FlySeconds);
    else Platform::Tweens::DoAnchorPos(object, {end.x, end.y}, FlySeconds);
    if (label != nullptr) {
        label->SetText(std::move(text));
        Platform::Tweens::DoFade(label, 0, FadeSeconds).SetDelay(FadeDelay);
    }
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    if (time == nullptr || !time->ScaleTimerComponent) co_return;
    co_await ScaleTimerComponentSystem::WaitAsync(time->ScaleTimerComponent, LifeMilliseconds);
    // The label may have left this flight during the wait, so it is recycled only if it still
    // counts as out of the pool.
    if (UIUtil::StillOut(held, *pool)) SceneObjectPoolContainerSystem::Recycle(*pool, held.Get());
}

} // namespace Quarvel

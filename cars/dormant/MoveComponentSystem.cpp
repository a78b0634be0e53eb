/*
 * Moves a unit by small steps, each followed by a wait on the scaled clock. Move, MoveAlongAxis
 * and MoveToPos only work out an offset; MoveDirection does the actual stepping and waiting for
 * all of them. MoveToPos repeats this with a freshly measured offset on each pass.
 */
#include "cars/dormant/MoveComponent.h"

#include "cars/UnitHelper.h"
#include "core/EntityScene.h"
#include "core/KivTaskHelper.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"

#include <cmath>

namespace Quarvel {

namespace {

// The unit's world speed from its car: 0 for a unit outside a scene.
float UnitSpeed(const Unit& unit) {
    const auto* scene = dynamic_cast<const EntityScene*>(unit.Domain());
    return scene == nullptr ? 0.0f : UnitHelper::GetUnitSpeed(*scene, unit.Id);
}

} // namespace

KivTask<> MoveComponentSystem::MoveDirection(Ref<MoveComponent> self, Platform::Vec3 direction, Token cancellationToken) {
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    if (timeScale == nullptr) co_return;
    const float dt = TimeScaleComponentSystem::GetDeltaTime(*timeScale);
    Unit* unit = self->GetParent<Unit>();
    const float squared = Platform::Vec3::Dot(direction, direction);
    // Compares squares, 0.01 being 0.1 * 0.1, which spares a square root and keeps near-zero
    // vectors away from Normalized. The direction's length does not affect the speed.
    if (unit != nullptr && squared >= 0.01f) {
        const Platform::Vec3 step = direction.Normalized() * (UnitSpeed(*unit) * dt);
        unit->Position(unit->Position() + step);
    }
    // The clock counts whole milliseconds: the smallest wait that still ends at its next update.
    const auto waitMs = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(dt)));
    Ref<ScaleTimerComponent> clock = timeScale->ScaleTimerComponent;
    // Checked after the step, so without a clock the unit has still moved once.
    if (!clock) co_return;
    co_await ScaleTimerComponentSystem::WaitAsync(clock, waitMs, KivCancellationTokenRef(cancellationToken.get()));
}

KivTask<> MoveComponentSystem::Move(Ref<MoveComponent> self, Platform::Vec3 targetPosition, Token cancellationToken) {
    Unit* unit = self->GetParent<Unit>();
    // The origin is a mere placeholder: without a unit MoveDirection makes no step.
    const Platform::Vec3 from = unit == nullptr ? Platform::Vec3{} : unit->Position();
    co_await MoveDirection(self, targetPosition - from, cancellationToken);
}

KivTask<> MoveComponentSystem::MoveAlongAxis(Ref<MoveComponent> self, Platform::Vec3 targetPosition,
                                             Token cancellationToken) {
    Unit* unit = self->GetParent<Unit>();
    const float y = unit == nullptr ? 0.0f : unit->Position().y;
    co_await MoveDirection(self, Platform::Vec3{0, targetPosition.y - y, 0}, cancellationToken);
}

KivTask<> MoveComponentSystem::MoveToPos(Ref<MoveComponent> self, Platform::Vec3 targetPosition, Token cancellationToken) {
    while (!KivTaskHelper::IsCancel(cancellationToken.get())) {
        // Looked up again on each pass, because the unit or this component may go away during the
        // wait.
        Unit* unit = self->GetParent<Unit>();
        if (unit == nullptr || self->IsDisposed()) co_return;
        const Platform::Vec3 offset = targetPosition - unit->Position();
        Ref<ScaleTimerComponent> clock = TimeScaleComponent::Instance == nullptr ? nullptr : TimeScaleComponent::Instance->ScaleTimerComponent;
        // MoveDirection would return without suspending here, and the loop would spin without ever
        // yielding.
        if (!clock || clock->IsDisposed()) co_return; // no clock to pace the steps
        co_await MoveDirection(self, offset, cancellationToken);
        // Tests the offset measured before the step. At 0.05 MoveDirection makes no step, waits
        // once, and the loop ends here.
        if (KivTaskHelper::IsCancel(cancellationToken.get()) || offset.Length() < 0.1f || clock->IsDisposed()) co_return;
    }
}

} // namespace Quarvel

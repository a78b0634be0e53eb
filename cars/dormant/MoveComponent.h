#pragma once
// Steps its unit toward a direction or a position at the unit's world speed, one scaled frame at
// a time. Every step writes the unit's Position, so each publishes ChangePosition.
#include "cars/Unit.h"
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Math.h"

#include <memory>

namespace Quarvel {

class MoveComponent final : public Entity {
    KIV_ENTITY(MoveComponent)
    KIV_COMPONENT_OF(Unit)
};

class MoveComponentSystem {
public:
    using Token = std::shared_ptr<KivCancellationToken>;

    // One step along the direction (none when it is shorter than 0.1), then a wait for the
    // scaled clock's next update, cut short by the token.
    static KivTask<> MoveDirection(Ref<MoveComponent> self, Platform::Vec3 direction, Token cancellationToken);
    // One step toward the position.
    static KivTask<> Move(Ref<MoveComponent> self, Platform::Vec3 targetPosition, Token cancellationToken);
    // Steps until the offset before a step was below 0.1, or the token is cancelled.
    static KivTask<> MoveToPos(Ref<MoveComponent> self, Platform::Vec3 targetPosition, Token cancellationToken);
    // One step along the vertical axis only.
    static KivTask<> MoveAlongAxis(Ref<MoveComponent> self, Platform::Vec3 targetPosition, Token cancellationToken);
};

} // namespace Quarvel

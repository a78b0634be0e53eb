#pragma once
// A plain on/off flag for an action. Not saved.
#include "core/Entity.h"

namespace Quarvel {

class ActionComponent final : public Entity {
    KIV_ENTITY(ActionComponent)

public:
    bool isAction = false;
};

class ActionComponentSystem {
public:
    static bool IsAction(const ActionComponent& self) { return self.isAction; }
    static void ContinueAction(ActionComponent& self) { self.isAction = true; }
    static void StopAction(ActionComponent& self) { self.isAction = false; }
};

} // namespace Quarvel

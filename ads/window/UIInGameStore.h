#pragma once
// The in-game store window. Comes with the store; until then it is no registered window.
#include "core/Entity.h"

namespace Quarvel {

class UIInGameStore final : public Entity {
    KIV_ENTITY(UIInGameStore)
};

} // namespace Quarvel

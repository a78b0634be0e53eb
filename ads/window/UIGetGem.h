#pragma once
// The gems-for-advert pop-up. Comes with the store; until then it is no registered window.
#include "core/Entity.h"

namespace Quarvel {

class UIGetGem final : public Entity {
    KIV_ENTITY(UIGetGem)
};

} // namespace Quarvel

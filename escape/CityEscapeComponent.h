#pragma once
// The city-escape chase of the current scene. Stand-in until the chase is built: no stage is
// current unless one is set.
#include "core/Entity.h"
#include "core/Ref.h"

#include <cstdint>

namespace Quarvel {

class CityEscape final : public Entity {
    KIV_ENTITY(CityEscape)

public:
    int32_t configId = 0;
    bool isStart = false; // the chase run has started
};

class CityEscapeComponent final : public Entity {
    KIV_ENTITY(CityEscapeComponent)

public:
    Ref<CityEscape> current;
};

// The chase was shown.
struct ShowCityEscapeEvent {};

class CityEscapeComponentSystem {
public:
    // The current chase stage, or null.
    static CityEscape* GetCurrent(const CityEscapeComponent& self);
};

} // namespace Quarvel

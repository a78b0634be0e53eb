#pragma once
// One map of the current scene: a TbMap row whose scene object shows through the main camera.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

struct DocMap;

class Map final : public Entity, public IAwake<int32_t> {
    KIV_ENTITY(Map)

public:
    int32_t configId = 0;

    // Its TbMap row; throws the table's not-found error for an id without one.
    const DocMap& DocData() const;
};

class MapSystem {
public:
    // Makes the map current, then waits for every handler of its entry.
    static KivTask<> Enter(Ref<Map> self);
    // Waits for every handler of its hiding.
    static KivTask<> Hide(Ref<Map> self);

    class MapAwakeSystem final : public AwakeSystem<Map, int32_t> {
    protected:
        void Awake(Map& self, int32_t configId) override { self.configId = configId; }
    };
};

} // namespace Quarvel

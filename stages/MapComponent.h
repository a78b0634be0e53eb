#pragma once
// The maps of the current scene, one per TbMap row, and the one shown. Not saved: every run
// starts on the table's first row, which is never loaded until entered.
#include "blocks/values/OrderedDict.h"
#include "core/Entity.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "stages/Map.h"

#include <cstdint>

namespace Quarvel {

class EntityScene;

class MapComponent final : public Entity, public IAwake<> {
    KIV_ENTITY(MapComponent)

public:
    int32_t currentId = 0;
    OrderedDict<int32_t, Ref<Map>> childDict;
};

class MapComponentSystem {
public:
    static Map* Get(const MapComponent& self, int32_t id);
    static Map* GetCurrent(const MapComponent& self);
    static MapComponent* Of(const EntityScene& scene);

    class MapComponentAwakeSystem final : public AwakeSystem<MapComponent> {
    protected:
        void Awake(MapComponent& self) override;
    };
};

} // namespace Quarvel

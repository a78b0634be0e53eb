#pragma once
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

// The saved root object: a slot index and the root entities to write. The whole save file is
// the encoding of one Save.
class Save final : public Entity, public IAwake<int> {
    KIV_ENTITY(Save)

public:
    int32_t index = 0;
    // The root entities (components of the root scene) written with this save.
    EntitySet entities;

    int32_t Index() const { return index; }

    KIV_SAVED(1, &Save::componentsDB, &Save::index, &Save::childrenDB, &Save::Id, &Save::entities)
};

class SaveSystem {
public:
    static void AddEntity(Save& save, Entity& entity) { save.entities.Add(entity); }

    class SaveAwakeSystem final : public AwakeSystem<Save, int> {
    protected:
        void Awake(Save& self, int index) override { self.index = index; }
    };
};

} // namespace Quarvel

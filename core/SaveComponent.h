#pragma once
#include "core/Entity.h"
#include "core/Ref.h"
#include "core/Save.h"
#include "core/Systems.h"

#include <cstdint>
#include <map>

namespace Quarvel {

// Holds the saves by slot; the one in use is slot `currentIndex`.
class SaveComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(SaveComponent)

public:
    int32_t currentIndex = 0;
    std::map<int32_t, Ref<Save>> saveFiles;
};

class SaveComponentSystem {
public:
    // A new Save child for the slot, entered in saveFiles. A slot that is taken is refused.
    static Save* CreateSave(SaveComponent& self, int32_t index);
    // Attaches a Save read from the file: as a child, in saveFiles, and each of its root entities
    // as a component of the root scene (which runs their deserialize steps). Everything is
    // checked first, so a save that cannot be attached leaves the tree as it was.
    static void Load(SaveComponent& self, Save& save);
    static Save* Get(const SaveComponent& self, int32_t index);
    static Save* GetCurrent(const SaveComponent& self) { return Get(self, self.currentIndex); }

    // The four root entities of a save (the database, the role, the time cycle, the settings):
    // each one the root scene lacks is added and entered into the save, in that order. Returns
    // how many were added. A new save gets all four; a loaded one gets those its file lacks.
    static int AddMissingRootEntities(SaveComponent& self, Save& save);

    class SaveComponentAwakeSystem final : public AwakeSystem<SaveComponent> {
    protected:
        void Awake(SaveComponent& self) override { self.currentIndex = 1; }
    };
    class SaveComponentDestroySystem final : public DestroySystem<SaveComponent> {
    protected:
        void Destroy(SaveComponent& self) override;
    };
};

} // namespace Quarvel

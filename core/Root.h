#pragma once
#include "core/EntityCore.h"
#include "core/InstanceIdTable.h"
#include "core/Ref.h"
#include "core/Singleton.h"

#include <cstdint>

namespace Quarvel {

class EntityScene;

// Holds the root scene "Process" and the table of every live entity by instance id.
class Root final : public Singleton<Root>, public ISingletonAwake {
public:
    Root();
    ~Root() override;

    // Creates the root scene.
    void Awake() override;
    // At quit: saves, then disposes the root scene with everything under it.
    void Dispose() override;

    // Records a registered entity; an instance id already present is an error.
    void Add(Entity& entity);
    void Remove(int64_t instanceId);
    // The live entity, or null.
    Entity* Get(int64_t instanceId) const { return _allEntities.Get(instanceId); }
    const InstanceIdTable& AllEntities() const { return _allEntities; }

    Quarvel::EntityScene* EntityScene() const { return scene_.get(); }

private:
    // The root scene's first components: the entry object's component and the save I/O
    // component are added here once they exist.
    void AddRootSceneComponents();
    // The save at quit through the save I/O component, before the tree goes.
    void SaveBeforeDispose();

    InstanceIdTable _allEntities;
    Ref<Quarvel::EntityScene> scene_;
};

} // namespace Quarvel

#pragma once
// The workshop on screen: the view root on the workshop component adds the current workshop's
// view, whose show switches to the workshop's map, places the car in it and tells the show.
#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Object.h"

namespace Platform {
class Node;
}

namespace Quarvel {

class WorkShop;
class WorkShopComponent;

class WorkShopComponentView final : public Entity {
    KIV_ENTITY(WorkShopComponentView)
    KIV_COMPONENT_OF(WorkShopComponent)
};

class WorkShopView final : public Entity, public IDestroy {
    KIV_ENTITY(WorkShopView)
    KIV_COMPONENT_OF(WorkShop)

public:
    Platform::Handle<Platform::Node> templateObjTransform; // the workshop map's object, once shown
};

class WorkShopComponentViewSystem {
public:
    // Adds the current workshop's view and awaits its load; nothing without a current workshop.
    static KivTask<> Load(Ref<WorkShopComponentView> self);
    // Start-up of a scene: the view root on the scene's workshop component (made once), loaded.
    static KivTask<> LoadOf(Ref<EntityScene> scene);
};

class WorkShopViewSystem {
public:
    static KivTask<> Load(Ref<WorkShopView>) { co_return; }
    // A locked workshop shows nothing. Without a current map after the map change the car view
    // stays where it is.
    static KivTask<> Show(Ref<WorkShopView> self);

    class WorkShopViewDestroySystem final : public DestroySystem<WorkShopView> {
    protected:
        void Destroy(WorkShopView& self) override;
    };
};

} // namespace Quarvel

#pragma once
// The scene objects of the maps: each map's object is made on its first entry, then only shown
// and hidden. A load in flight is shared by every caller; a failed one is tried again next time.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Node.h"
#include "platform/Object.h"

#include <exception>
#include <vector>

namespace Quarvel {

class MapComponent;
class Map;

// On the map component: gives every map its view.
class MapComponentView final : public Entity {
    KIV_ENTITY(MapComponentView)
};

class MapComponentViewSystem {
public:
    static void Load(MapComponentView& self);
};

class MapView final : public Entity, public IDestroy {
    KIV_ENTITY(MapView)

public:
    bool isLoading = false;
    bool hasLoaded = false;
    Platform::Handle<Platform::Node> templateObjTransform;
    // Callers that came while the load was in flight; told when it ends, either way.
    std::vector<KivTaskCompleter<>> loadWaiters;
};

class MapViewSystem {
public:
    static KivTask<> Load(Ref<MapView> self);
    static KivTask<> Show(Ref<MapView> self);
    static void Hide(MapView& self);
    // The end of the load in flight: keeps the object (shown only while its map is current),
    // clears the flag and tells every caller that waited for it.
    static void EndLoad(MapView& self, Platform::Node* object, std::exception_ptr failure);
    // The map this view shows, or null once it went.
    static Map* GetMap(const MapView& self);
    // The object of the scene's current map, or null while it has none.
    static Platform::Node* GetCurrentObject(const EntityScene& scene);

    class MapViewDestroySystem final : public DestroySystem<MapView> {
    protected:
        void Destroy(MapView& self) override;
    };
};

} // namespace Quarvel

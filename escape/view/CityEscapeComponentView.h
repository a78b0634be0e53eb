#pragma once
// The chase entry on the chapter map: the entry node bound on the first visit of the map; and a
// scene view for every chase level.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "escape/view/ESEscapeBtn.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "ui/window/WrapCanvas.h"

namespace Quarvel {

class CityEscapeComponent;
class EntityScene;

class CityEscapeComponentView final : public Entity, public IDestroy {
    KIV_ENTITY(CityEscapeComponentView)

public:
    Platform::Handle<Platform::Node> templateObjTransform; // "逃脱/Escape" in the chapter map
    Platform::Handle<Platform::Node> canvas;               // its "3DCanvas"
    Ref<WrapCanvas> wrapCanvas;
    Ref<ESEscapeBtn> esEscapeBtn;
    bool isLoad = false;                                    // bound; never cleared
};

class CityEscapeComponentViewSystem {
public:
    // The chase component's entry view and the levels' scene views, for the current scene.
    static void LoadOf(EntityScene& currentScene);
    static void Load(CityEscapeComponentView& self);
    // Binds the entry under the chapter map's object on the first call, then refreshes.
    static KivTask<> Show(Ref<CityEscapeComponentView> self, Platform::Node* chapterMap);
    static void Refresh(CityEscapeComponentView& self);
    // The entry button on the wrapped canvas, bound once.
    static KivTask<> LoadBtn(Ref<CityEscapeComponentView> self);

    class CityEscapeComponentViewDestroySystem final : public DestroySystem<CityEscapeComponentView> {
    protected:
        void Destroy(CityEscapeComponentView& self) override;
    };
};

} // namespace Quarvel

#pragma once
// A canvas of a unit or world view; a world-space canvas takes the main camera as its event
// camera.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Canvas.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Quarvel {

class WrapCanvas final : public Entity, public IAwake<Platform::Canvas*>, public IDestroy {
    KIV_ENTITY(WrapCanvas)

public:
    Platform::Handle<Platform::Canvas> canvas;
    Platform::Handle<Platform::Node> transform;
};

class WrapCanvasSystem {
public:
    // Only when the canvas object's own flag differs.
    static void SetActive(WrapCanvas& self, bool active);

    class WrapCanvasAwakeSystem final : public AwakeSystem<WrapCanvas, Platform::Canvas*> {
    protected:
        void Awake(WrapCanvas& self, Platform::Canvas* canvas) override;
    };
    class WrapCanvasDestroySystem final : public DestroySystem<WrapCanvas> {
    protected:
        void Destroy(WrapCanvas& self) override;
    };
};

// Holds a canvas and its wrapper; nothing creates one yet.
class CanvasViewComponent final : public Entity {
    KIV_ENTITY(CanvasViewComponent)

public:
    Platform::Handle<Platform::Canvas> canvas;
};

class CanvasViewComponentSystem {
public:
    static KivTask<> Load(Ref<CanvasViewComponent> self, Platform::Canvas* canvas);
};

} // namespace Quarvel

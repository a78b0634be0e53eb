/*
 * Binds a WrapCanvas to a canvas and its node on awake, and clears both handles on destroy.
 */
#include "ui/window/WrapCanvas.h"

#include "core/EngineExtensions.h"
#include "platform/Camera.h"
#include "ui/UIUtil.h"

namespace Quarvel {

void WrapCanvasSystem::WrapCanvasAwakeSystem::Awake(WrapCanvas& self, Platform::Canvas* canvas) {
    self.canvas = canvas;
    // A null canvas is accepted and leaves both handles empty.
    self.transform = canvas == nullptr ? nullptr : canvas->NodePtr();
    if (canvas != nullptr && canvas->renderMode == Platform::RenderMode::WorldSpace) canvas->worldCamera = UIUtil::MainCamera();
}

void WrapCanvasSystem::WrapCanvasDestroySystem::Destroy(WrapCanvas& self) {
    self.canvas.Reset();
    self.transform.Reset();
}

void WrapCanvasSystem::SetActive(WrapCanvas& self, bool active) { BehaviourExtension::SetActive(self.canvas.Get(), active); }

KivTask<> CanvasViewComponentSystem::Load(Ref<CanvasViewComponent> self, Platform::Canvas* canvas) {
    self->canvas = canvas;
    // The wrapper becomes a child of self, and the canvas is the argument its awake system
    // receives.
    self->AddChild<WrapCanvas>(canvas);
    co_return;
}

} // namespace Quarvel

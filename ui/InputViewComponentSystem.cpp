/*
 * Turns finger notices into published touch events. Awake looks up the InputControl held by Global
 * and adds one listener per notice. Each listener goes through Forward to a TouchOn method, and
 * that to PublishTouch, which publishes the matching event in the component's domain scene.
 */
#include "ui/InputViewComponent.h"

#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "core/Global.h"
#include "core/WeakRef.h"
#include "ui/InputControl.h"
#include "ui/window/TouchEvents.h"

namespace Quarvel {

namespace {
// Only the finger's screen position goes into the event.
template <class E>
void PublishTouch(InputViewComponent& self, const Platform::Finger& finger) {
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(self, "InputViewComponent");
    EntityEventSystem::Instance()->Publish(scene, E{finger.screenPosition});
}

template <void (*Touch)(InputViewComponent&, const Platform::Finger&)>
auto Forward(WeakRef<InputViewComponent> weak) {
    return [weak](const Platform::Finger& finger) {
        if (InputViewComponent* input = weak.Get()) Touch(*input, finger);
    };
}
} // namespace

void InputViewComponentSystem::TouchOnFingerDown(InputViewComponent& self, const Platform::Finger& finger) {
    PublishTouch<TouchFingerDownEvent>(self, finger);
}

void InputViewComponentSystem::TouchOnFingerUp(InputViewComponent& self, const Platform::Finger& finger) {
    PublishTouch<TouchFingerUpEvent>(self, finger);
}

void InputViewComponentSystem::TouchOnFingerMove(InputViewComponent& self, const Platform::Finger& finger) {
    PublishTouch<TouchFingerMoveEvent>(self, finger);
}

void InputViewComponentSystem::InputViewComponentAwakeSystem::Awake(InputViewComponent& self) {
    Global* global = Global::Instance();
    auto* control = global != nullptr ? dynamic_cast<InputControl*>(global->inputControl) : nullptr;
    self.inputControl = control;
    // A missing Global, or an inputControl of another type, ends here with no subscription; Awake
    // does not try again.
    if (control == nullptr) return;
    // Awake keeps nothing to remove the listeners by, so they can outlive the component and must
    // not hold a plain pointer to it.
    WeakRef<InputViewComponent> weak(self);
    control->OnFingerDown.AddListener(Forward<&TouchOnFingerDown>(weak));
    control->OnFingerUp.AddListener(Forward<&TouchOnFingerUp>(weak));
    control->OnFingerMove.AddListener(Forward<&TouchOnFingerMove>(weak));
}

} // namespace Quarvel

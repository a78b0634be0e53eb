/*
 * Declares the count-down widget, its view and the system that keeps its text current. ShowWindow
 * binds a gift and draws once; from then on the update system rewrites the time on frames where
 * Running holds. shownSeconds remembers what is on the label, so most frames end without a write.
 */
#pragma once
// A gift's action-timer count-down: visible exactly while the timer runs, its time left written
// every frame with the hours kept ("01:01:01"). No window places it yet.
#include "ads/FlyingObjectComponent.h"
#include "core/Entity.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>
#include <string>

namespace Quarvel {

class ESFlyingObjectTimerViewComponent;

class ESFlyingObjectTimer final : public Entity, public IUpdate, public IDestroy {
    KIV_ENTITY(ESFlyingObjectTimer)
public:
    using ViewComponent = ESFlyingObjectTimerViewComponent;
    // Empty until ShowWindow receives a FlyingObject, and dropped on destroy. The gift can be
    // disposed while still bound, which Running checks.
    Ref<FlyingObject> data;
    // Starts at -1 so that a first value of 0 seconds is still written.
    int64_t shownSeconds = -1;
};

#define ESFlyingObjectTimerViewComponent_ELEMENTS(X) \
    X(E, Platform::TextLabel, E_TimerTextText, "E_TimerText") \
    X(E, Platform::Image, E_IconImage, "E_Icon")
class ESFlyingObjectTimerViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESFlyingObjectTimerViewComponent)
    KIV_VIEW_ELEMENTS(ESFlyingObjectTimerViewComponent_ELEMENTS)
};

class ESFlyingObjectTimerSystem {
public:
    static ESFlyingObjectTimerViewComponent* View(ESFlyingObjectTimer& self) { return self.GetComponent<ESFlyingObjectTimerViewComponent>(); }
    // Empty because the view has only a label and an icon, with nothing to press.
    static void RegisterUIEvent(ESFlyingObjectTimer&) {}
    static void ShowWindow(ESFlyingObjectTimer& self, Entity* context);
    static void Refresh(ESFlyingObjectTimer& self);
    static void RefreshTimeText(ESFlyingObjectTimer& self);
    // The time left as the widget writes it.
    static std::string TimeText(int64_t restMilliseconds);
    static bool Running(const ESFlyingObjectTimer& self);

    class ESFlyingObjectTimerDestroySystem final : public DestroySystem<ESFlyingObjectTimer> {
    protected:
        void Destroy(ESFlyingObjectTimer& self) override { self.data = {}; }
    };
};

class ESFlyingObjectCountDownUpdateSystem final : public UpdateSystem<ESFlyingObjectTimer> {
protected:
    void Update(ESFlyingObjectTimer& self) override {
        // RefreshTimeText reads through actionTimer without a check of its own, so Running has to
        // be asked first.
        if (ESFlyingObjectTimerSystem::Running(self)) ESFlyingObjectTimerSystem::RefreshTimeText(self);
    }
};

} // namespace Quarvel

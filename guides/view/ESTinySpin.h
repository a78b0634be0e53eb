#pragma once
// The tiny spin: a pointer swings up and down over the angle bands of the designer component on
// the widget's object; stopped, it reads the value of the band under it.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "guides/view/ESTinySpinItem.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "ui/window/UIViewComponent.h"
#include "world/view/PointerSwing.h"

namespace Quarvel {

class ESTinySpinViewComponent;

class ESTinySpin final : public Entity, public IUpdate {
    KIV_ENTITY(ESTinySpin)
public:
    using ViewComponent = ESTinySpinViewComponent;
    Platform::Handle<PointerSwing> tinySpinBehaviour;
    bool isSpin = false;
    float curAngle = 0;
    bool onMax = false; // at the top and swinging down
};

#define ESTinySpinViewComponent_ELEMENTS(X)                                       \
    X(E, Platform::Image, E_PointImage, "E_Point")                                \
    X(ES, ::Quarvel::ESTinySpinItem, ESTinySpinItem1_1, "ES_TinySpinItem1_1")     \
    X(ES, ::Quarvel::ESTinySpinItem, ESTinySpinItem1_2, "ES_TinySpinItem1_2")     \
    X(ES, ::Quarvel::ESTinySpinItem, ESTinySpinItem1_3, "ES_TinySpinItem1_3")     \
    X(ES, ::Quarvel::ESTinySpinItem, ESTinySpinItem1_4, "ES_TinySpinItem1_4")     \
    X(ES, ::Quarvel::ESTinySpinItem, ESTinySpinItem1_5, "ES_TinySpinItem1_5")
class ESTinySpinViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESTinySpinViewComponent)
    KIV_VIEW_ELEMENTS(ESTinySpinViewComponent_ELEMENTS)
};

class ESTinySpinSystem {
public:
    static ESTinySpinViewComponent* View(ESTinySpin& self) { return self.GetComponent<ESTinySpinViewComponent>(); }
    static void RegisterUIEvent(ESTinySpin&) {}
    static KivTask<> ShowWindowAsync(ESTinySpin& self, Entity* context);
    // Refuses (one error) without bands or with the arc's bottom above its top.
    static void StartSpin(ESTinySpin& self);
    static void StopSpin(ESTinySpin& self) { self.isSpin = false; }
    // The value of the first band holding the angle; 0 when none does.
    static float GetCurAngleValue(const ESTinySpin& self);
    // One frame's swing by `deltaTime` seconds.
    static void Swing(ESTinySpin& self, float deltaTime);

    class ESTinySpinUpdateSystem final : public UpdateSystem<ESTinySpin> {
    protected:
        void Update(ESTinySpin& self) override;
    };
};

} // namespace Quarvel

/*
 * Splits the gauge into an entity with its state, a view that gives access to the child nodes, and
 * static functions that work on both. ShowWindowAsync has to run before RefreshScale has any
 * effect: it records the resting scales and finds the tap component whose progress drives the
 * swell. SetFillAmount goes straight to the image and needs none of that state.
 */
#pragma once
// The speed gauge: a fill over the top speed, the speed number, and a swell with the tap progress.
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "world/IdleTapComponent.h"

namespace Quarvel {

class ESProgressSpeedViewComponent;

class ESProgressSpeed final : public Entity, public IDestroy {
    KIV_ENTITY(ESProgressSpeed)
public:
    using ViewComponent = ESProgressSpeedViewComponent;
    // The resting x scales of the root and of the number, taken on opening; 1 stays if a node is
    // missing. RefreshScale multiplies these and not the current scales, so repeated calls do not
    // add up.
    float originScale = 1;
    float originScaleText = 1;
    // Null until ShowWindowAsync finds a tap component, and again after destruction.
    Ref<IdleTapComponent> data;
    // The growth at a progress of 1: the scale becomes 1 + 1 * 0.35 = 1.35 times the resting one,
    // and 1.175 times at 0.5.
    float scaleMul = 0.35f;
};

#define ESProgressSpeedViewComponent_ELEMENTS(X)                                \
    X(E, Platform::Image, E_ProgressBgImage, "E_ProgressBg")                    \
    X(E, Platform::Image, E_ProgressImage, "E_ProgressBg/E_Progress")           \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "ES_TextWithShadow")   \
    X(E, Platform::TextLabel, E_KmText, "E_Km")                                 \
    X(E, Platform::Image, E_CircleImage, "E_Circle")                            \
    X(EG, Platform::RectTransform, EG_FlyTextPos, "EG_FlyTextPos")
class ESProgressSpeedViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESProgressSpeedViewComponent)
    KIV_VIEW_ELEMENTS(ESProgressSpeedViewComponent_ELEMENTS)
};

class ESProgressSpeedSystem {
public:
    static ESProgressSpeedViewComponent* View(ESProgressSpeed& self) { return self.GetComponent<ESProgressSpeedViewComponent>(); }
    static void RegisterUIEvent(ESProgressSpeed&) {}
    static KivTask<> ShowWindowAsync(ESProgressSpeed& self, Entity* context);
    static void SetFillAmount(ESProgressSpeed& self, float value);
    // No caller in the game.
    static KivTask<> TweenFill(Ref<ESProgressSpeed> self, float value, float duration, KivCancellationTokenRef token);
    static void RefreshScale(ESProgressSpeed& self);

    class ESProgressSpeedDestroySystem final : public DestroySystem<ESProgressSpeed> {
    protected:
        void Destroy(ESProgressSpeed& self) override { self.data = nullptr; }
    };
};

} // namespace Quarvel

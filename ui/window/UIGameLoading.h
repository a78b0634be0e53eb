#pragma once
// The cut-out transition between the idle world and the other scenes: a full-screen mask whose
// hole ("_CutoutSize" of the mask's material) shrinks to cover the screen and grows to reveal it.
//
//     show UIGameLoading (awaited), await Close   -> covered, the window stays shown
//     change the windows and views
//     show UIGameLoading (awaited), await Open    -> revealed, then the window hides
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "platform/Tween.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <cstdint>
#include <memory>

namespace Quarvel {

class UIGameLoadingViewComponent;

class UIGameLoading final : public Entity {
    KIV_ENTITY(UIGameLoading)
public:
    static constexpr const char* CutoutProperty = "_CutoutSize";
    Platform::Handle<Platform::Image> cutoutImage;
    // The image again when it carries a material; unset otherwise, and then no size is written.
    Platform::Handle<Platform::Image> cutoutMaterial;
    float animationDuration = 0.8f;
    float maxSize = 5;
    std::unique_ptr<KivCancellationToken> animCancellationToken;
    // Counts the covers and reveals started: a wait that ends finds out whether it is the last.
    uint64_t animGeneration = 0;

    UIGameLoadingViewComponent* View() { return GetComponent<UIGameLoadingViewComponent>(); }
};

#define UIGameLoadingViewComponent_ELEMENTS(X) X(EG, Platform::RectTransform, EG_Mask, "UI_Panel/EG_Mask")
class UIGameLoadingViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIGameLoadingViewComponent)
    KIV_VIEW_ELEMENTS(UIGameLoadingViewComponent_ELEMENTS)
};

class UIGameLoadingSystem {
public:
    // Takes the mask's image and its material.
    static KivTask<> ShowWindowAsync(UIGameLoading& self, Entity* context);
    static void SetCutoutSize(UIGameLoading& self, float size);
    static float GetCutoutSize(const UIGameLoading& self);
    // Reveals from a covered screen, then hides the window; touches pass through meanwhile.
    static KivTask<> Open(Ref<UIGameLoading> self);
    // Covers the screen; the mask swallows touches. The window stays shown (and covered) for
    // the caller to change the views and Open.
    static KivTask<> Close(Ref<UIGameLoading> self);

private:
    // Cancels the running cover or reveal and hands out a token for the new one.
    static KivCancellationTokenRef Restart(UIGameLoading& self);
    static void StartTween(UIGameLoading& self, float end, Platform::Ease ease);
    static KivTask<> Wait(Ref<UIGameLoading> self, KivCancellationTokenRef token);
};

class UIGameLoadingEventHandler final
    : public UIWindowEventHandler<UIGameLoading, UIGameLoadingViewComponent, UIWindowType::Other,
                                  nullptr, &UIGameLoadingSystem::ShowWindowAsync> {};

} // namespace Quarvel

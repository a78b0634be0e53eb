/*
 * Declares a window entity that holds no data of its own, the view component that finds its
 * widgets, and the static functions that act on both. The event handler class ties the four
 * together for the window framework.
 */
#pragma once
// The petrol window: the petrol-for-advert offer and a close button.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESCloseBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"
#include "world/view/ESGetGasItemAd.h"

namespace Quarvel {

class UIGetGasViewComponent;

class UIGetGas final : public Entity {
    KIV_ENTITY(UIGetGas)
public:
    using ViewComponent = UIGetGasViewComponent;
};

// Each row gives the kind, type, accessor name and node path of an element; the path must match
// the window's node tree. The full ::Quarvel:: names are needed because an accessor named like its
// type hides that type inside the class.
#define UIGetGasViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg") \
    X(E, Platform::Image, E_BottonBgImage, "Panel/E_Bg/E_BottonBg") \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "Panel/E_Bg/ES_TextWithShadow") \
    X(EG, Platform::RectTransform, EG_ContentRect, "Panel/EG_Content") \
    X(ES, ::Quarvel::ESGetGasItemAd, ESGetGasItemAd, "Panel/EG_Content/ES_GetGasItemAd") \
    X(ES, ::Quarvel::ESCloseBtn, ESCloseBtn, "Panel/ES_CloseBtn")
class UIGetGasViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIGetGasViewComponent)
    KIV_VIEW_ELEMENTS(UIGetGasViewComponent_ELEMENTS)
};

class UIGetGasSystem {
public:
    // Null when the window has no view component, so callers test it.
    static UIGetGasViewComponent* View(UIGetGas& self) { return self.GetComponent<UIGetGasViewComponent>(); }
    static void RegisterUIEvent(UIGetGas& self);
    static KivTask<> ShowWindowAsync(Ref<UIGetGas> self);
    static void OnClose(UIGetGas& self);
};

// The two functions are template arguments, so a changed signature shows up when compiling.
class UIGetGasEventHandler final
    : public UIWindowEventHandler<UIGetGas, UIGetGasViewComponent, UIWindowType::Normal,
                                  &UIGetGasSystem::RegisterUIEvent, &UIGetGasSystem::ShowWindowAsync> {};

} // namespace Quarvel

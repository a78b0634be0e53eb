#pragma once
// The petrol pop-up: shows an amount; its claim button flies petrol icons to the fuel bar, runs
// the action it was given, if any, and closes. It has no other way out.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <cstdint>
#include <functional>

namespace Quarvel {

class UIGetGasItemViewComponent;

class UIGetGasItem final : public Entity {
    KIV_ENTITY(UIGetGasItem)
public:
    using ViewComponent = UIGetGasItemViewComponent;
    int32_t count = 0;
    std::function<void()> action; // may be empty
};

#define UIGetGasItemViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg") \
    X(E, Platform::Image, E_BottonBgImage, "Panel/E_Bg/E_BottonBg") \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "Panel/E_Bg/ES_TextWithShadow") \
    X(E, Platform::Image, E_LightImage, "Panel/E_Bg/E_Light") \
    X(E, Platform::TextLabel, E_TextText, "Panel/E_Text") \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "Panel/ES_GetBtn")
class UIGetGasItemViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIGetGasItemViewComponent)
    KIV_VIEW_ELEMENTS(UIGetGasItemViewComponent_ELEMENTS)
};

class UIGetGasItemSystem {
public:
    static constexpr int32_t MaxFlyIcons = 5;

    static UIGetGasItemViewComponent* View(UIGetGasItem& self) { return self.GetComponent<UIGetGasItemViewComponent>(); }
    static void RegisterUIEvent(UIGetGasItem& self);
    static void Load(UIGetGasItem& self, int32_t count, std::function<void()> action);
    static void OnGet(UIGetGasItem& self);
};

class UIGetGasItemEventHandler final
    : public UIWindowEventHandler<UIGetGasItem, UIGetGasItemViewComponent, UIWindowType::Other,
                                  &UIGetGasItemSystem::RegisterUIEvent> {};

} // namespace Quarvel

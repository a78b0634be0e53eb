#pragma once
// The gems-for-advert pop-up of the currency bar's "+": the amount and one claim button, the
// advert's while adverts are on, the free one while all adverts are removed. A claim flies the
// gems and closes it; it shows neither the claims left nor the cool-down.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESCloseBtn.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <cstdint>

namespace Quarvel {

class GemTradeAdItem;
class UIGetGemViewComponent;

class UIGetGem final : public Entity {
    KIV_ENTITY(UIGetGem)
public:
    using ViewComponent = UIGetGemViewComponent;
    int32_t shownReward = -1; // the amount the description was last formatted with
};

#define UIGetGemViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg") \
    X(E, Platform::Image, E_BottonBgImage, "Panel/E_Bg/E_BottonBg") \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "Panel/E_Bg/ES_TextWithShadow") \
    X(E, Platform::Image, E_BigImageImage, "Panel/MiddleArea/E_BigImage") \
    X(E, Platform::TextLabel, E_DescText, "Panel/MiddleArea/E_Desc") \
    X(E, Platform::Image, E_BrightImage, "Panel/MiddleArea/E_Bright") \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "Panel/ES_GetBtn") \
    X(ES, ::Quarvel::ESAdGetBtn, ESAdGetBtn, "Panel/ES_AdGetBtn") \
    X(ES, ::Quarvel::ESCloseBtn, ESCloseBtn, "Panel/ES_CloseBtn")
class UIGetGemViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIGetGemViewComponent)
    KIV_VIEW_ELEMENTS(UIGetGemViewComponent_ELEMENTS)
};

class UIGetGemSystem {
public:
    static constexpr int32_t FlyIcons = 10;
    static constexpr const char* DescKey = "获得钻石界面/描述";

    static UIGetGemViewComponent* View(UIGetGem& self) { return self.GetComponent<UIGetGemViewComponent>(); }
    static void RegisterUIEvent(UIGetGem& self);
    static KivTask<> ShowWindowAsync(Ref<UIGetGem> self);
    static void Refresh(UIGetGem& self);
    static void OnAdGet(UIGetGem& self);
    static void OnGet(UIGetGem& self);
    static void FlyParticle(UIGetGem& self);
    // Vibration and sound, then the window hides.
    static void OnClose(UIGetGem& self);
    // The client scene's gem offer, or null.
    static GemTradeAdItem* Offer(const Entity& anyEntity);
};

class UIGetGemEventHandler final
    : public UIWindowEventHandler<UIGetGem, UIGetGemViewComponent, UIWindowType::PopUp, &UIGetGemSystem::RegisterUIEvent,
                                  &UIGetGemSystem::ShowWindowAsync> {};

} // namespace Quarvel

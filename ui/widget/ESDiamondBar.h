#pragma once
// The gem counter of the currency bar, with its add-gems button; flying gems aim at its icon.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESDiamondBarViewComponent;

class ESDiamondBar final : public Entity {
    KIV_ENTITY(ESDiamondBar)
public:
    using ViewComponent = ESDiamondBarViewComponent;
};

#define ESDiamondBarViewComponent_ELEMENTS(X)                                   \
    X(EG, Platform::RectTransform, EG_Content, "EG_Content")                    \
    X(E, Platform::Image, E_BgImage, "EG_Content/E_Bg")                         \
    X(E, Platform::Image, E_DiamondIconImage, "EG_Content/E_DiamondIcon")       \
    X(E, Platform::TextLabel, E_DiamondTextText, "EG_Content/E_DiamondText")    \
    X(E, Platform::Button, E_AddGemBtnButton, "E_AddGemBtn")                    \
    X(E, Platform::TextLabel, E_NumShadowText, "E_AddGemBtn/E_NumShadow")       \
    X(E, Platform::TextLabel, E_NumText, "E_AddGemBtn/E_Num")
class ESDiamondBarViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESDiamondBarViewComponent)
    KIV_VIEW_ELEMENTS(ESDiamondBarViewComponent_ELEMENTS)
};

class ESDiamondBarSystem {
public:
    static ESDiamondBarViewComponent* View(ESDiamondBar& self) { return self.GetComponent<ESDiamondBarViewComponent>(); }
    static void RegisterUIEvent(ESDiamondBar& self);
    // A vibration and the button sound, then the gems-for-advert window opens.
    static void OnAddGem(ESDiamondBar& self);
    // The player's gems, abbreviated; the add button only while the gems-for-advert offer can be
    // claimed and is not cooling down.
    static void Refresh(ESDiamondBar& self);
    static KivTask<> ShowWindowAsync(ESDiamondBar& self, Entity* context);
    // Whether the client scene's store offers gems for an advert now.
    static bool CanOfferGems(const Entity& self);
};

} // namespace Quarvel

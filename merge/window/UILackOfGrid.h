#pragma once
// The full-board window: offers the board's next cell for free, after an advert or, while adverts
// are removed, with a plain Get. It hides after an unlock and is never unloaded during play.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Graphics.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESCloseBtn.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

namespace Quarvel {

class UILackOfGridViewComponent;

class UILackOfGrid final : public Entity {
    KIV_ENTITY(UILackOfGrid)
public:
    using ViewComponent = UILackOfGridViewComponent;
};

#define UILackOfGridViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg") \
    X(E, Platform::Image, E_BottonBgImage, "Panel/E_Bg/E_BottonBg") \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "Panel/E_Bg/ES_TextWithShadow") \
    X(E, Platform::Image, E_IconImage, "Panel/E_Icon") \
    X(E, Platform::TextLabel, E_TextLabel, "Panel/E_Text") \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "Panel/ES_GetBtn") \
    X(ES, ::Quarvel::ESAdGetBtn, ESAdGetBtn, "Panel/ES_AdGetBtn") \
    X(ES, ::Quarvel::ESCloseBtn, ESCloseBtn, "Panel/ES_CloseBtn")
class UILackOfGridViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UILackOfGridViewComponent)
    KIV_VIEW_ELEMENTS(UILackOfGridViewComponent_ELEMENTS)
};

class UILackOfGridSystem {
public:
    static UILackOfGridViewComponent* View(UILackOfGrid& self) { return self.GetComponent<UILackOfGridViewComponent>(); }
    // The buttons neither sound nor vibrate: the window's own listeners only.
    static void RegisterUIEvent(UILackOfGrid& self);
    // The free unlock, then the window hides.
    static void OnGet(UILackOfGrid& self);
    // A rewarded advert whose success is the free unlock; a failed one leaves the window open.
    static void OnAd(UILackOfGrid& self);
    static void OnCloseBtn(UILackOfGrid& self) { OnClose(self); }
    static void OnClose(UILackOfGrid& self);
    static KivTask<> ShowWindowAsync(UILackOfGrid& self, Entity* context);
    // The Get button exactly while adverts are off, the advert button exactly while they are on.
    static void Refresh(UILackOfGrid& self);
    // The player's board unlocks its next cell without paying; the config id of the cell
    // unlocked, or 0 when there was none to unlock.
    static int32_t UnlockNextGrid(const Entity& anyEntity);
};

class UILackOfGridEventHandler final
    : public UIWindowEventHandler<UILackOfGrid, UILackOfGridViewComponent, UIWindowType::Normal,
                                  &UILackOfGridSystem::RegisterUIEvent, &UILackOfGridSystem::ShowWindowAsync> {};

} // namespace Quarvel

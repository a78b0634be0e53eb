#pragma once
// The pop-up of a part just claimed in the parts store: its picture, a line with its name and
// the button that closes it.
#include "core/AEvent.h"
#include "cars/EquipStoreItem.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

namespace Quarvel {

class UIGetStoreItemViewComponent;

class UIGetStoreItem final : public Entity {
    KIV_ENTITY(UIGetStoreItem)
public:
    using ViewComponent = UIGetStoreItemViewComponent;
};

#define UIGetStoreItemViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg") \
    X(E, Platform::Image, E_ImageImage, "Panel/E_Image") \
    X(E, Platform::TextLabel, E_TextText, "Panel/E_Text") \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "Panel/ES_GetBtn") \
    X(E, Platform::Image, E_BottonBgImage, "Panel/E_Bg/E_BottonBg") \
    X(E, Platform::Image, E_LightImage, "Panel/E_Bg/E_Light") \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "Panel/E_Bg/ES_TextWithShadow")
class UIGetStoreItemViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIGetStoreItemViewComponent)
    KIV_VIEW_ELEMENTS(UIGetStoreItemViewComponent_ELEMENTS)
};

class UIGetStoreItemSystem {
public:
    static UIGetStoreItemViewComponent* View(UIGetStoreItem& self) { return self.GetComponent<UIGetStoreItemViewComponent>(); }
    static void RegisterUIEvent(UIGetStoreItem& self);
    // Fills what the rows allow: a store row without a reward or a part without an item row keeps
    // the old picture (logged), so the window can always be closed.
    static KivTask<> ShowWindowAsync(Ref<UIGetStoreItem> self, Ref<Entity> context);
    static void OnClose(UIGetStoreItem& self);
};

class UIGetStoreItemEventHandler final
    : public UIWindowEventHandler<UIGetStoreItem, UIGetStoreItemViewComponent, UIWindowType::Other,
                                  &UIGetStoreItemSystem::RegisterUIEvent, &UIGetStoreItemSystem::ShowWindowAsync> {};

// Every claim presents its part.
class EquipStoreItemClaimEventUIGetStoreItemShow final : public AEvent<EquipStoreItemClaimEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EquipStoreItemClaimEvent a) override;
};

} // namespace Quarvel

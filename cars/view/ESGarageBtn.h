#pragma once
// The main screen's way into the workshop: shown while the workshop gate is open, with a guide
// finger until the first press; a press switches to the workshop scene between two transitions.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESGarageBtnViewComponent;

class ESGarageBtn final : public Entity {
    KIV_ENTITY(ESGarageBtn)
public:
    using ViewComponent = ESGarageBtnViewComponent;
    Ref<BeginnerGuideFingerView> beginnerGuideFingerView;
};

#define ESGarageBtnViewComponent_ELEMENTS(X) \
    X(E, Platform::Button, E_GarageButtonButton, "E_GarageButton") \
    X(E, Platform::Image, E_GarageButtonImage, "E_GarageButton") \
    X(E, Platform::TextLabel, E_Text_1Text, "E_GarageButton/E_Text_1") \
    X(E, Platform::TextLabel, E_TextText, "E_GarageButton/E_Text") \
    X(EG, Platform::RectTransform, EG_GuildPos, "EG_GuildPos")
class ESGarageBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESGarageBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESGarageBtnViewComponent_ELEMENTS)
};

class ESGarageSpotBtnSystem {
public:
    static ESGarageBtnViewComponent* View(ESGarageBtn& self) { return self.GetComponent<ESGarageBtnViewComponent>(); }
    static void RegisterUIEvent(ESGarageBtn& self);
    static KivTask<> ShowWindowAsync(Ref<ESGarageBtn>, Entity*) { co_return; }
    // Shown exactly while the workshop gate is open; the finger follows.
    static void Refresh(ESGarageBtn& self);
    static void OnGarage(ESGarageBtn& self);
    static KivTask<> EnterGarage(Ref<ESGarageBtn> self);
    // The change of the switch into the workshop, landing on `page` (the refit or the store
    // window): false when that window is not shown at its end.
    static KivTask<bool> ToWorkShop(Ref<Entity> anyEntity, Ref<UIComponent> ui, UIComponentSystem::WindowKey page);
    static KivTask<> RefreshGuild(Ref<ESGarageBtn> self);
};

} // namespace Quarvel

/*
 * Ties an entity, its view, its logic and an unlock listener into one window.
 * GarageSpotUnlockEventUIGetCarShow answers an unlock by asking for UIGetCar with the unlocked
 * spot as context, and UIGetCarEventHandler names the UIGetCarSystem functions that hook up the
 * button and fill the window. UIGetCar holds no data of its own: what is drawn is read from the
 * spot and the car at each show.
 */
#pragma once
// The new-car window: the player's car in the body of the spot just unlocked, its idle
// animation and its name, with a button that closes it.
#include "cars/GarageSpotComponent.h"
#include "core/AEvent.h"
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

class UIGetCarViewComponent;

class UIGetCar final : public Entity {
    KIV_ENTITY(UIGetCar)
public:
    using ViewComponent = UIGetCarViewComponent;
};

// A row gives the element's kind, its type, the accessor name and the node path. UIGetCarSystem
// calls the accessors by these names, so renaming one means changing the calls too.
#define UIGetCarViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg") \
    X(E, Platform::Image, E_BottonBgImage, "Panel/E_Bg/E_BottonBg") \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "Panel/E_Bg/ES_TextWithShadow") \
    X(E, Platform::Image, E_LightImage, "Panel/E_Light") \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "Panel/ES_GetBtn") \
    X(EG, Platform::RectTransform, EG_CarSkeletonRect, "Panel/EG_CarSkeleton") \
    X(E, Platform::TextLabel, E_TextText, "Panel/E_Text")
class UIGetCarViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIGetCarViewComponent)
    KIV_VIEW_ELEMENTS(UIGetCarViewComponent_ELEMENTS)
};

class UIGetCarSystem {
public:
    static UIGetCarViewComponent* View(UIGetCar& self) { return self.GetComponent<UIGetCarViewComponent>(); }
    static void RegisterUIEvent(UIGetCar& self);
    // contextData has to be a GarageSpot; with another entity or none the window keeps its
    // contents.
    static KivTask<> ShowWindowAsync(Ref<UIGetCar> self, Ref<Entity> contextData);
    static void OnClose(UIGetCar& self);
};

class UIGetCarEventHandler final
    : public UIWindowEventHandler<UIGetCar, UIGetCarViewComponent, UIWindowType::Other,
                                  &UIGetCarSystem::RegisterUIEvent, &UIGetCarSystem::ShowWindowAsync> {};

class GarageSpotUnlockEventUIGetCarShow final : public AEvent<GarageSpotUnlockEvent> {
protected:
    KivTask<> Run(EntityScene& scene, GarageSpotUnlockEvent a) override;
};

} // namespace Quarvel

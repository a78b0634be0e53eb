#pragma once
// The petrol-for-advert offer: a few claims a day with a cool-down between them, the first of the
// day doubled. A watched advert claims at once; the pop-up then only shows what was added.
#include "ads/PetrolTradeAdItem.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESDiscountDoubleText.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>

namespace Quarvel {

class ESGetGasItemAdViewComponent;

class ESGetGasItemAd final : public Entity, public IUpdate {
    KIV_ENTITY(ESGetGasItemAd)
public:
    using ViewComponent = ESGetGasItemAdViewComponent;
    Ref<PetrolTradeAdItem> data; // the store's offer, set at each show; may be absent
    int64_t shownSeconds = -1;   // the cool-down text on screen
    int64_t shownState = -1;     // what the buttons and amounts show, so an unchanged show rewrites nothing
};

#define ESGetGasItemAdViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_LightImage, "Bg/E_Light") \
    X(E, Platform::TextLabel, E_TextText, "Bg/FirstTimeDouble/E_Text") \
    X(ES, ::Quarvel::ESDiscountDoubleText, ESDiscountDoubleText, "Bg/FirstTimeDouble/ES_DiscountDoubleText") \
    X(EG, Platform::RectTransform, EG_Time_BgRect, "Bg/EG_Time_Bg") \
    X(EG, Platform::RectTransform, EG_TimeCountRect, "Bg/EG_Time_Bg/EG_TimeCount") \
    X(E, Platform::TextLabel, E_TimeTextText, "Bg/EG_Time_Bg/EG_TimeCount/E_TimeText") \
    X(EG, Platform::RectTransform, EG_SoldOutRect, "Bg/EG_SoldOut") \
    X(E, Platform::Image, E_GrayBtnImage, "Bg/EG_SoldOut/E_GrayBtn") \
    X(E, Platform::TextLabel, E_SoldOutTextShadowText, "Bg/EG_SoldOut/E_GrayBtn/E_SoldOutTextShadow") \
    X(E, Platform::TextLabel, E_SoldOutTextText, "Bg/EG_SoldOut/E_GrayBtn/E_SoldOutText") \
    X(ES, ::Quarvel::ESAdGetBtn, ESAdGetBtn, "Bg/ES_AdGetBtn") \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "Bg/ES_GetBtn")
class ESGetGasItemAdViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESGetGasItemAdViewComponent)
    KIV_VIEW_ELEMENTS(ESGetGasItemAdViewComponent_ELEMENTS)
};

class ESGetGasItemAdSystem {
public:
    static ESGetGasItemAdViewComponent* View(ESGetGasItemAd& self) { return self.GetComponent<ESGetGasItemAdViewComponent>(); }
    static void ShowWindow(ESGetGasItemAd& self);
    static void RegisterUIEvent(ESGetGasItemAd& self);
    static void OnPetrolTradeAdItem(ESGetGasItemAd& self);
    // On the advert's success: the claim is made, then the pop-up shows its amount.
    static KivTask<> ClaimReward(Ref<ESGetGasItemAd> self);
    static void Refresh(ESGetGasItemAd& self);
    static void RefreshText(ESGetGasItemAd& self);
    static bool HasReappearTimer(const ESGetGasItemAd& self);
    // The client scene's store offer, or null.
    static PetrolTradeAdItem* StoreOffer(const Entity& anyEntity);
};

class ESGetGasItemAdUpdateSystem final : public UpdateSystem<ESGetGasItemAd> {
protected:
    void Update(ESGetGasItemAd& self) override { ESGetGasItemAdSystem::RefreshText(self); }
};

} // namespace Quarvel

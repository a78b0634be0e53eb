#pragma once
// The store's petrol-for-advert row: the amount (the base beside the doubled one while no claim
// was made today), the watch button with the claims left, the sold-out mark and the cool-down.
// A watched advert pays at once; the petrol pop-up then shows what was paid.
#include "ads/PetrolTradeAdItem.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESDiscountDoubleText.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>

namespace Quarvel {

class ESPetrolTradeAdItemViewComponent;

class ESPetrolTradeAdItem final : public Entity {
    KIV_ENTITY(ESPetrolTradeAdItem)
public:
    using ViewComponent = ESPetrolTradeAdItemViewComponent;
    Ref<PetrolTradeAdItem> data; // set at each show; may be absent
    int64_t shownState = -1;
    int64_t shownSeconds = -1;
};

#define ESPetrolTradeAdItemViewComponent_ELEMENTS(X) \
    X(E, Platform::TextLabel, E_RewardText, "E_Reward") \
    X(ES, ::Quarvel::ESDiscountDoubleText, ESDiscountDoubleText, "ES_DiscountDoubleText") \
    X(ES, ::Quarvel::ESAdGetBtn, ESAdGetBtn, "ES_AdGetBtn") \
    X(EG, Platform::RectTransform, EG_SoldOutRect, "EG_SoldOut") \
    X(E, Platform::Image, E_TouMingDiImage, "EG_SoldOut/E_TouMingDi") \
    X(E, Platform::Image, E_GrayBtnImage, "EG_SoldOut/E_GrayBtn") \
    X(E, Platform::Image, E_SoldOutImageImage, "EG_SoldOut/E_SoldOutImage") \
    X(E, Platform::TextLabel, E_SoldOutTextShadowText, "EG_SoldOut/E_SoldOutImage/E_SoldOutTextShadow") \
    X(E, Platform::TextLabel, E_SoldOutTextText, "EG_SoldOut/E_SoldOutImage/E_SoldOutText") \
    X(EG, Platform::RectTransform, EG_TimeCountRect, "EG_TimeCount") \
    X(E, Platform::TextLabel, E_TimeTextText, "EG_TimeCount/E_TimeText")
class ESPetrolTradeAdItemViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESPetrolTradeAdItemViewComponent)
    KIV_VIEW_ELEMENTS(ESPetrolTradeAdItemViewComponent_ELEMENTS)
};

class ESPetrolTradeAdItemSystem {
public:
    static ESPetrolTradeAdItemViewComponent* View(ESPetrolTradeAdItem& self) { return self.GetComponent<ESPetrolTradeAdItemViewComponent>(); }
    static void RegisterUIEvent(ESPetrolTradeAdItem& self);
    static void ShowWindow(ESPetrolTradeAdItem& self, Entity* context = nullptr);
    static void Refresh(ESPetrolTradeAdItem& self);
    static void RefreshText(ESPetrolTradeAdItem& self);
    static void OnPetrolTradeAdItem(ESPetrolTradeAdItem& self);
    // Started in the advert's success: claims at once (a game killed on the pop-up keeps what the
    // advert earned), sends the analytics, then shows the pop-up with the amount paid.
    static KivTask<> ClaimReward(Ref<ESPetrolTradeAdItem> self);
    // The claim and the redraw; false, logged, with nothing changed when no claim is left.
    static bool OnClaimReward(ESPetrolTradeAdItem& self);
    static bool HasReappearTimer(const ESPetrolTradeAdItem& self);
};

} // namespace Quarvel

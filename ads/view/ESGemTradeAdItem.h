#pragma once
// The store's gems-for-advert row: the amount, the watch button with the claims left, the sold-out
// mark and the cool-down. It redraws at its show, after its own claim and, while the store window
// exists, when its offer's cool-down ends or the day's claims come back.
#include "ads/GemTradeAdItem.h"
#include "core/Entity.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>

namespace Quarvel {

class ESGemTradeAdItemViewComponent;

class ESGemTradeAdItem final : public Entity {
    KIV_ENTITY(ESGemTradeAdItem)
public:
    using ViewComponent = ESGemTradeAdItemViewComponent;
    Ref<GemTradeAdItem> data; // set at each show; may be absent
    int64_t shownState = -1;  // what the row was last drawn from, so an unchanged redraw writes nothing
    int64_t shownSeconds = -1;
};

#define ESGemTradeAdItemViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_ImageImage, "E_Image") \
    X(E, Platform::TextLabel, E_RewardText, "E_Reward") \
    X(ES, ::Quarvel::ESAdGetBtn, ESAdGetBtn, "ES_AdGetBtn") \
    X(EG, Platform::RectTransform, EG_SoldOutRect, "EG_SoldOut") \
    X(E, Platform::Image, E_TouMingDiImage, "EG_SoldOut/E_TouMingDi") \
    X(E, Platform::Image, E_GrayBtnImage, "EG_SoldOut/E_GrayBtn") \
    X(E, Platform::Image, E_SoldOutImageImage, "EG_SoldOut/E_SoldOutImage") \
    X(E, Platform::TextLabel, E_SoldOutTextShadowText, "EG_SoldOut/E_SoldOutImage/E_SoldOutTextShadow") \
    X(E, Platform::TextLabel, E_SoldOutTextText, "EG_SoldOut/E_SoldOutImage/E_SoldOutText") \
    X(EG, Platform::RectTransform, EG_TimeCountRect, "EG_TimeCount") \
    X(E, Platform::TextLabel, E_TimeTextText, "EG_TimeCount/E_TimeText")
class ESGemTradeAdItemViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESGemTradeAdItemViewComponent)
    KIV_VIEW_ELEMENTS(ESGemTradeAdItemViewComponent_ELEMENTS)
};

class ESGemTradeAdItemSystem {
public:
    static constexpr int32_t FlyIcons = 5;

    static ESGemTradeAdItemViewComponent* View(ESGemTradeAdItem& self) { return self.GetComponent<ESGemTradeAdItemViewComponent>(); }
    static void RegisterUIEvent(ESGemTradeAdItem& self);
    // Binds the client scene's gem offer, then redraws.
    static void ShowWindow(ESGemTradeAdItem& self, Entity* context = nullptr);
    static void Refresh(ESGemTradeAdItem& self);
    // The cool-down text alone.
    static void RefreshText(ESGemTradeAdItem& self);
    static void OnGemTradeAdItem(ESGemTradeAdItem& self);
    // The advert's success: the claim, then its analytics, the flying gems and the redraw. A claim
    // refused here (none left) is logged and changes nothing.
    static void OnAdSuccess(ESGemTradeAdItem& self);
    static bool HasReappearTimer(const ESGemTradeAdItem& self);
    // Flies gem icons from `start` to the currency bar's gem icon (or to `start` without the bar).
    static void FlyGems(const Entity& anyEntity, const Platform::Node* start, int32_t icons);
};

} // namespace Quarvel

#pragma once
// The gift window a box opens: the gift's art, title, description and amount, with one get
// button or, when an advert reward is offered, the advert button beside no-thanks. The box's cell
// keeps its mark while the window is open: a claim takes it, and a window hidden any other way
// shows the box again, so a gift is never lost before it is paid.
#include "ads/FlyingObjectComponent.h"
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "merge/MergeGrid.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESNoThanksBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <cstdint>

namespace Quarvel {

class UIFlyingObjectViewComponent;

class UIFlyingObject final : public Entity, public IDestroy {
    KIV_ENTITY(UIFlyingObject)
public:
    using ViewComponent = UIFlyingObjectViewComponent;
    Ref<FlyingObject> data;  // the shown gift; cleared when the window hides
    Ref<MergeGrid> boxGrid;  // the cell whose box opened it, kept marked until the gift is paid
    bool boxGridBound = false; // boxGrid was set for the showing about to run
    bool paid = false;         // the shown gift's box was taken by a claim
};

#define UIFlyingObjectViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg") \
    X(E, Platform::Image, E_BottonBgImage, "Panel/E_Bg/E_BottonBg") \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "Panel/E_Bg/ES_TextWithShadow") \
    X(E, Platform::TextLabel, E_DescText, "Panel/MiddleArea/E_Desc") \
    X(EG, Platform::RectTransform, EG_UIIdex, "Panel/MiddleArea/EG_UIIdex") \
    X(E, Platform::Image, E_StarImage, "Panel/MiddleArea/E_Star") \
    X(EG, Platform::RectTransform, EG_RewardBg, "Panel/MiddleArea/EG_RewardBg") \
    X(E, Platform::TextLabel, E_MoneyTextText, "Panel/MiddleArea/EG_RewardBg/E_MoneyText") \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "Panel/ES_GetBtn") \
    X(ES, ::Quarvel::ESAdGetBtn, ESAdGetBtn, "Panel/ES_AdGetBtn") \
    X(ES, ::Quarvel::ESNoThanksBtn, ESNoThanksBtn, "Panel/ES_NoThanksBtn")
class UIFlyingObjectViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIFlyingObjectViewComponent)
    KIV_VIEW_ELEMENTS(UIFlyingObjectViewComponent_ELEMENTS)
};

class UIFlyingObjectSystem {
public:
    static constexpr int32_t AdFlyIcons = 5;
    static constexpr const char* GemFormat = "字体格式/赛币";
    static constexpr const char* MoneyFormat = "字体格式/金币2";
    static constexpr const char* PartsAdText = "免费按钮/描述";

    static UIFlyingObjectViewComponent* View(UIFlyingObject& self) { return self.GetComponent<UIFlyingObjectViewComponent>(); }
    // Opens the window on the gift of a box on that cell.
    static void Open(const Entity& anyEntity, FlyingObject& gift, MergeGrid* boxGrid);
    static void RegisterUIEvent(UIFlyingObject& self);
    static KivTask<> ShowWindowAsync(Ref<UIFlyingObject> self, Entity* context);
    static void SetUI(UIFlyingObject& self);
    static void Refresh(UIFlyingObject& self);
    static void OnGet(UIFlyingObject& self);
    static void OnNoThanks(UIFlyingObject& self);
    static void OnAd(UIFlyingObject& self);
    static void ClaimReward(UIFlyingObject& self);
    static void ClaimAdReward(UIFlyingObject& self);
    static void FlyCurrency(UIFlyingObject& self, int32_t count);
    static void OnClose(UIFlyingObject& self);
    // Hidden: a box not paid for is shown on its cell again.
    static void OnHide(UIFlyingObject& self);
    // The advert button and no-thanks are offered: adverts on and an advert reward in the row.
    static bool AdOffered(const FlyingObject& gift);

    class UIFlyingObjectDestroySystem final : public DestroySystem<UIFlyingObject> {
    protected:
        void Destroy(UIFlyingObject& self) override {
            self.data = {};
            self.boxGrid = {};
        }
    };

    // The first cell that holds a box of the gift, or null.
    static MergeGrid* FirstBoxCell(const FlyingObject& gift);

private:
    // The claim takes the cell's mark; false when the cell no longer holds this gift's box.
    static bool TakeBox(UIFlyingObject& self);
};

class UIFlyingObjectEventHandler final
    : public UIWindowEventHandler<UIFlyingObject, UIFlyingObjectViewComponent, UIWindowType::Normal, &UIFlyingObjectSystem::RegisterUIEvent,
                                  &UIFlyingObjectSystem::ShowWindowAsync, &UIFlyingObjectSystem::OnHide> {};

// The gift action events have no view to refresh.
class FlyingObjectActionStartEventViewRefresh final : public AEvent<FlyingObjectActionStartEvent> {
protected:
    KivTask<> Run(EntityScene&, FlyingObjectActionStartEvent) override { co_return; }
};
class FlyingObjectActionStopEventVIewRefresh final : public AEvent<FlyingObjectActionStopEvent> {
protected:
    KivTask<> Run(EntityScene&, FlyingObjectActionStopEvent) override { co_return; }
};

} // namespace Quarvel

#pragma once
// One card of the garage window: the player's car in a spot's body, its name and icon, and the
// one action that works for the spot now (its level condition, a price, drive or in use).
#include "cars/GarageSpot.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESGemBtn.h"
#include "ui/widget/ESGemGrayBtn.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESMoneyBtn.h"
#include "ui/widget/ESMoneyGrayBtn.h"
#include "ui/window/UIViewComponent.h"

#include <string>

namespace Platform {
class SkeletonGraphic;
}

namespace Quarvel {

class ESCarItemViewComponent;
class UIGarage;

class ESCarItem final : public Entity, public IDestroy {
    KIV_ENTITY(ESCarItem)
    KIV_CHILD_OF(UIGarage)
public:
    using ViewComponent = ESCarItemViewComponent;
    Ref<GarageSpot> data;
    Platform::Handle<Platform::Node> gameObject; // the pooled card object
    // Whether the shown price was payable at the last refresh; -1 before any priced refresh.
    int affordable = -1;
};

#define ESCarItemViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_BgImage, "Infor/E_Bg") \
    X(E, Platform::TextLabel, E_CarNameText, "Infor/E_CarName") \
    X(EG, Platform::RectTransform, EG_CarSkeletonRect, "Infor/EG_CarSkeleton") \
    X(E, Platform::Image, E_CarSignImage, "Infor/E_CarSign") \
    X(EG, Platform::RectTransform, EG_UnlockRect, "EG_Unlock") \
    X(E, Platform::Button, E_DriveBtnButton, "EG_Unlock/E_DriveBtn") \
    X(E, Platform::TextLabel, E_DriveTextText, "EG_Unlock/E_DriveBtn/E_DriveText") \
    X(E, Platform::TextLabel, E_DriveTextShadowText, "EG_Unlock/E_DriveBtn/E_DriveTextShadow") \
    X(E, Platform::Button, E_InUseButton, "EG_Unlock/E_InUse") \
    X(E, Platform::TextLabel, E_InUseTextText, "EG_Unlock/E_InUse/E_InUseText") \
    X(EG, Platform::RectTransform, EG_LockRect, "EG_Lock") \
    X(E, Platform::Image, E_LockBgImage, "EG_Lock/E_LockBg") \
    X(ES, ::Quarvel::ESMoneyBtn, ESMoneyBtn, "EG_Lock/E_LockBg/ES_MoneyBtn") \
    X(ES, ::Quarvel::ESMoneyGrayBtn, ESMoneyGrayBtn, "EG_Lock/E_LockBg/ES_MoneyGrayBtn") \
    X(ES, ::Quarvel::ESGemBtn, ESGemBtn, "EG_Lock/E_LockBg/ES_GemBtn") \
    X(ES, ::Quarvel::ESGemGrayBtn, ESGemGrayBtn, "EG_Lock/E_LockBg/ES_GemGrayBtn") \
    X(ES, ::Quarvel::ESAdGetBtn, ESAdGetBtn, "EG_Lock/E_LockBg/ES_AdGetBtn") \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "EG_Lock/E_LockBg/ES_GetBtn") \
    X(EG, Platform::RectTransform, EG_LevelConditionRect, "EG_LevelCondition") \
    X(E, Platform::Image, E_GrayLineImage, "EG_LevelCondition/E_GrayLine") \
    X(E, Platform::TextLabel, E_LevelConditionText, "EG_LevelCondition/E_GrayLine/E_LevelCondition") \
    X(E, Platform::Image, E_LockIconImage, "EG_LevelCondition/E_GrayLine/E_LockIcon")
class ESCarItemViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESCarItemViewComponent)
    KIV_VIEW_ELEMENTS(ESCarItemViewComponent_ELEMENTS)
};

// Which of the locked card's buttons shows.
enum class ECarItemButton { None, Ad, Free, Money, MoneyGray, Gem, GemGray };

class ESCarItemSystem {
public:
    static constexpr const char* Key = "ES_CarItem";
    static constexpr const char* LevelConditionKey = "车库界面/等级条件";
    static constexpr const char* DriveEffect = "LightEffect";

    static ESCarItemViewComponent* View(ESCarItem& self) { return self.GetComponent<ESCarItemViewComponent>(); }
    // The card's skeletal graphic under its skeleton group, or null.
    static Platform::SkeletonGraphic* Skeleton(ESCarItem& self);
    static void RegisterUIEvent(ESCarItem& self);
    static KivTask<> ShowWindowAsync(Ref<ESCarItem> self);
    static KivTask<> LoadSkeleton(Ref<ESCarItem> self);
    static void Refresh(ESCarItem& self);
    static void SetAnim(ESCarItem& self);
    // The locked spot's button by its rule, the adverts' state and what the player can pay.
    static ECarItemButton PickButton(const GarageSpot& spot, bool adsEnabled, bool affordable);
    // Whether the spot's price is payable now; false for a spot without a money or gem price.
    static bool CanPay(ESCarItem& self);

    static void OnDrive(ESCarItem& self);
    static void OnMoney(ESCarItem& self);
    static void OnGem(ESCarItem& self);
    static void OnAd(ESCarItem& self);
    static void OnGet(ESCarItem& self);
    static void Cancel(ESCarItem& self);

    // The card's object goes back to the pool it came from.
    class ESCarItemDestroySystem final : public DestroySystem<ESCarItem> {
    protected:
        void Destroy(ESCarItem& self) override;
    };

private:
    static KivTask<> SetSign(Ref<ESCarItem> self, Platform::Image* sign, std::string path);
    static void RefreshLocked(ESCarItem& self, ESCarItemViewComponent& view);
    static void Unlock(ESCarItem& self, bool isAd);
};

} // namespace Quarvel

/*
 * Declares the store card as three parts: an entity with its state, a view component with its
 * screen elements, and a system of static methods that work on both. ShowWindowAsync stores the
 * item and Refresh draws it; button listeners lead to the claim, equip and remove actions. The
 * card can be reused for another item, so the methods read the item from the card's data each time
 * and do not keep one of their own.
 */
#pragma once
// A card of the refit window's store list: one store item with its bonus, its icon and the
// buttons of its state (buy by cost type, equip, remove), and the buy and equip hints.
#include "cars/EquipStoreItem.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESGemBtn.h"
#include "ui/widget/ESGemGrayBtn.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESMoneyBtn.h"
#include "ui/widget/ESMoneyGrayBtn.h"
#include "ui/window/UIViewComponent.h"

#include <string>

namespace Quarvel {

class ESStoreItemViewComponent;
struct DocEquipment;
class Unit;

class ESStoreItem final : public Entity, public IDestroy {
    KIV_ENTITY(ESStoreItem)

public:
    using ViewComponent = ESStoreItemViewComponent;

    // The item on show, set by ShowWindowAsync and dropped on destroy. It can be disposed while
    // the card still refers to it, so the methods test for both null and disposed before use.
    Ref<EquipStoreItem> data;
    // One slot shared by the buy hint and the equip hint, so a card shows at most one finger
    // through it.
    Ref<BeginnerGuideFingerView> beginnerGuideFingerView;
};

// The buy buttons and the lock image lie under EG_BtnTrans, so switching that node off hides them
// together. The equip and remove buttons have groups of their own.
#define ESStoreItemViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_InfoImage, "E_Info") \
    X(E, Platform::Image, E_ItemIconImage, "E_Info/E_ItemIcon") \
    X(E, Platform::TextLabel, E_IncomeDescText, "E_Info/E_IncomeDesc") \
    X(E, Platform::TextLabel, E_SpeedUpDescText, "E_Info/E_SpeedUpDesc") \
    X(E, Platform::TextLabel, E_NoUnlockIncomeDescText, "E_Info/E_NoUnlockIncomeDesc") \
    X(E, Platform::TextLabel, E_NoUnlockSpeedDescText, "E_Info/E_NoUnlockSpeedDesc") \
    X(EG, Platform::RectTransform, EG_BtnTrans, "EG_BtnTrans") \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "EG_BtnTrans/ES_GetBtn") \
    X(ES, ::Quarvel::ESMoneyBtn, ESMoneyBtn, "EG_BtnTrans/ES_MoneyBtn") \
    X(ES, ::Quarvel::ESMoneyGrayBtn, ESMoneyGrayBtn, "EG_BtnTrans/ES_MoneyGrayBtn") \
    X(ES, ::Quarvel::ESGemBtn, ESGemBtn, "EG_BtnTrans/ES_GemBtn") \
    X(ES, ::Quarvel::ESGemGrayBtn, ESGemGrayBtn, "EG_BtnTrans/ES_GemGrayBtn") \
    X(ES, ::Quarvel::ESAdGetBtn, ESAdGetBtn, "EG_BtnTrans/ES_AdGetBtn") \
    X(E, Platform::Image, E_LockImageImage, "EG_BtnTrans/E_LockImage") \
    X(EG, Platform::RectTransform, EG_EquippedBtn, "EG_EquippedBtn") \
    X(E, Platform::Button, E_EquippedButtonButton, "EG_EquippedBtn/E_EquippedButton") \
    X(EG, Platform::RectTransform, EG_RemoveBtn, "EG_RemoveBtn") \
    X(E, Platform::Button, E_RemoveButtonButton, "EG_RemoveBtn/E_RemoveButton") \
    X(E, Platform::TextLabel, E_EquipedTextText, "EG_RemoveBtn/E_RemoveButton/E_EquipedText") \
    X(EG, Platform::RectTransform, EG_BuyGuild, "EG_BuyGuild") \
    X(EG, Platform::RectTransform, EG_EquipGuild, "EG_EquipGuild")
class ESStoreItemViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESStoreItemViewComponent)
    KIV_VIEW_ELEMENTS(ESStoreItemViewComponent_ELEMENTS)
};

class ESStoreItemSystem {
public:
    static ESStoreItemViewComponent* View(ESStoreItem& self) { return self.GetComponent<ESStoreItemViewComponent>(); }
    static void RegisterUIEvent(ESStoreItem& self);
    // A store item context is kept and drawn; any other context does nothing.
    static KivTask<> ShowWindowAsync(Ref<ESStoreItem> self, Entity* context);
    static KivTask<> Refresh(Ref<ESStoreItem> self);
    static KivTask<> RefreshGuild(Ref<ESStoreItem> self);
    // Shared by the get, money, gem and ad buttons; how the item is paid for is left to the item's
    // own claim.
    static void ClaimReward(ESStoreItem& self);
    static void OnGemGray(ESStoreItem& self);
    static void OnEquip(ESStoreItem& self);
    static void OnRemove(ESStoreItem& self);
    // What the affordability of the shown buttons hangs on: the money or gem price can be paid.
    static bool ShowsPayable(ESStoreItem& self);

    class ESStoreItemDestroySystem final : public DestroySystem<ESStoreItem> {
    protected:
        void Destroy(ESStoreItem& self) override;
    };

private:
    // Needs a card that has its view, because the view is used here without a null test.
    static void ShowBuyButtons(ESStoreItem& self, const EquipStoreItem& item);
    // Safe to call with no finger: it then just leaves the slot empty.
    static void DisposeFinger(ESStoreItem& self);
};

} // namespace Quarvel

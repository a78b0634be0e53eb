/*
 * Draws a store card and carries out its buttons. Refresh fills in the texts, waits for two
 * sprites, then picks the button group and starts the hint. Since the card can get a new item
 * during those waits, Refresh compares the item it began with against the card's current one
 * before it goes on. The claim and equip actions also set saved flags, and RefreshGuild reads
 * these to end the buy and equip hints for good.
 */
#include "cars/view/ESStoreItem.h"

#include "ads/AdComponent.h"
#include "blocks/values/GameStatsComponent.h"
#include "blocks/items/ItemFactory.h"
#include "blocks/items/ItemHelper.h"
#include "cars/view/CarFeedback.h"
#include "cars/EquipmentHelper.h"
#include "cars/GarageSpotComponent.h"
#include "cars/view/StoreCardText.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/widget/UIButtonGroupHelper.h"
#include "ui/window/UIShown.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

// Missing stats read as an unset flag, so the hints on this card can appear without stats.
bool HasFlag(const Entity& anyEntity, GameStatsType type) {
    const GameStatsComponent* stats = UnitHelper::GetMyGameStats(anyEntity);
    return stats != nullptr && GameStatsComponentSystem::GetBool(*stats, type);
}
void SetFlag(const Entity& anyEntity, GameStatsType type) {
    if (GameStatsComponent* stats = UnitHelper::GetMyGameStats(anyEntity)) GameStatsComponentSystem::SetBool(*stats, type);
}

// The finger's parent: the root of the window whose view holds the card.
Platform::Node* WindowRoot(ESStoreItem& self) {
    // A card parented to a window's view component uses that window's root. Otherwise the parent
    // of the card's own root node serves, and a card with no view gives null.
    if (auto* owner = dynamic_cast<UIViewComponent*>(self.Parent()); owner != nullptr && owner->uiTransform)
        return owner->uiTransform.Get();
    auto* view = ESStoreItemSystem::View(self);
    return view == nullptr || !view->uiTransform ? nullptr : view->uiTransform->Parent();
}

} // namespace

// Only the references are cleared. The store item is not disposed, as the card merely points to
// it.
void ESStoreItemSystem::ESStoreItemDestroySystem::Destroy(ESStoreItem& self) {
    self.data = nullptr;
    self.beginnerGuideFingerView = nullptr; // a child: it goes with the card
}

void ESStoreItemSystem::RegisterUIEvent(ESStoreItem& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    Ref<ESStoreItem> ref(self);
    // Wraps an action as a listener that looks the card up through a Ref on each press, so a press
    // after the card's disposal does nothing. The action reads the card's data at that time, so
    // the listeners stay right when the card is given another item.
    auto on = [ref](void (*action)(ESStoreItem&)) {
        return [ref, action] {
            if (ref && !ref->IsDisposed()) action(*ref);
        };
    };
    if (auto* b = view->ESGetBtn()) ESGetBtnSystem::AddListener(*b, on(&ClaimReward));
    if (auto* b = view->ESMoneyBtn()) ESMoneyBtnSystem::AddListener(*b, on(&ClaimReward));
    if (auto* b = view->ESGemBtn()) ESGemBtnSystem::AddListener(*b, on(&ClaimReward));
    if (auto* b = view->ESAdGetBtn()) ESAdGetBtnSystem::AddListener(*b, on(&ClaimReward));
    if (auto* b = view->ESGemGrayBtn()) ESGemGrayBtnSystem::AddListener(*b, on(&OnGemGray));
    // The pooled card may carry the listeners of its last item.
    ESWidgetHelper::ReplaceListener(view->E_EquippedButtonButton(), on(&OnEquip));
    ESWidgetHelper::ReplaceListener(view->E_RemoveButtonButton(), on(&OnRemove));
}

KivTask<> ESStoreItemSystem::ShowWindowAsync(Ref<ESStoreItem> self, Entity* context) {
    auto* item = dynamic_cast<EquipStoreItem*>(context);
    if (item == nullptr) co_return;
    // Must be set before Refresh, which takes the item from the card and not from an argument.
    self->data = Ref<EquipStoreItem>(*item);
    co_await Refresh(self);
}

// Works in two stages: labels at once, button groups only after both sprites have loaded. Until
// the second stage the card keeps the button groups of its previous draw.
KivTask<> ESStoreItemSystem::Refresh(Ref<ESStoreItem> self) {
    if (!self->data || self->data->IsDisposed()) co_return;
    // A copy of the Ref, kept to tell after the waits whether the card still shows the item this
    // draw began with.
    Ref<EquipStoreItem> item = self->data;
    const StoreCardFacts facts = StoreCardText::Facts(*item, UnitHelper::GetMyCar(*item));
    const bool bought = EquipStoreItemSystem::HasBuy(*item);
    const bool equipped = EquipmentHelper::CheckHasEquip(*item);
    auto* view = View(*self);
    if (view == nullptr) co_return;
    // Two facts choose among four labels: bought or not, and income or speed. A part with
    // InComeMul above 0 and Speed 0 that is not bought shows only E_NoUnlockIncomeDescText; once
    // bought, it shows E_IncomeDescText instead.
    const bool income = facts.part->InComeMul > 0, speed = facts.part->Speed > 0;
    SetShown(view->E_IncomeDescText(), bought && income);
    SetShown(view->E_SpeedUpDescText(), bought && speed);
    SetShown(view->E_NoUnlockIncomeDescText(), !bought && income);
    SetShown(view->E_NoUnlockSpeedDescText(), !bought && speed);
    if (income) {
        // Both labels of the pair get the same bonus, so whichever one is visible carries the
        // right text.
        StoreCardText::SetBonus(view->E_IncomeDescText(), *facts.part, facts.part->InComeMul);
        StoreCardText::SetBonus(view->E_NoUnlockIncomeDescText(), *facts.part, facts.part->InComeMul);
    } else if (speed) {
        StoreCardText::SetBonus(view->E_SpeedUpDescText(), *facts.part, facts.part->Speed);
        StoreCardText::SetBonus(view->E_NoUnlockSpeedDescText(), *facts.part, facts.part->Speed);
    }
    if (auto* money = view->ESMoneyBtn()) ESMoneyBtnSystem::SetText(*money, item->DocData().Price);
    const bool iconLoaded = co_await StoreCardText::LoadSprite(Ref<Entity>(*self), facts.icon, view->E_ItemIconImage());
    // A load that reports false ends the draw here, and the button groups are left alone.
    if (!iconLoaded) co_return;
    const bool rareLoaded = co_await StoreCardText::LoadSprite(Ref<Entity>(*self), facts.part->RareIcon, View(*self)->E_InfoImage());
    if (!rareLoaded) co_return;
    // Stops a draw that has been overtaken. If the draw of item A is waiting for its icon when the
    // card is given item B, A's draw finds data != item here and leaves the buttons to B's draw.
    if (!item || item->IsDisposed() || self->data != item) co_return;
    // Fetched again because the pointer from before the waits may no longer be valid.
    view = View(*self);
    // As long as a fitted part is also a bought one, just one group shows: buy for a part not
    // bought, equip for one bought but not fitted, remove for one that is fitted.
    SetShown(view->EG_BtnTrans(), !bought);
    SetShown(view->EG_EquippedBtn(), bought && !equipped);
    SetShown(view->EG_RemoveBtn(), equipped);
    ShowBuyButtons(*self, *item);
    // Not awaited, so the draw ends without waiting for the finger to load.
    RefreshGuild(self).Coroutine();
}

// Each known cost type returns from inside the switch, so the code after it runs only for a type
// that has no case.
void ESStoreItemSystem::ShowBuyButtons(ESStoreItem& self, const EquipStoreItem& item) {
    auto* v = View(self);
    const DocEquipStoreItem& row = item.DocData();
    // Matters only to money and gem items, where it is passed on with the normal and gray button
    // pair. Free and ad items ignore it.
    const bool payable = EquipStoreItemSystem::CanBuy(item);
    switch (row.CostType) {
    case EquipStoreCostType::Free:
        return UIButtonGroupHelper::SetGroupPattern(EUIButtonGroupPattern::Get, v->ESGetBtn(), v->ESMoneyBtn(), v->ESMoneyGrayBtn(),
                                                    v->ESGemBtn(), v->ESGemGrayBtn(), v->ESAdGetBtn());
    case EquipStoreCostType::Money:
        UIButtonGroupHelper::SetGroupPattern(EUIButtonGroupPattern::Money, v->ESGetBtn(), v->ESMoneyBtn(), v->ESMoneyGrayBtn(),
                                             v->ESGemBtn(), v->ESGemGrayBtn(), v->ESAdGetBtn());
        // Comes after the group pattern, which sets up the whole row; this call then settles the
        // money pair by affordability and price.
        return UIButtonGroupHelper::SetMoneyBtnActive(v->ESMoneyBtn(), v->ESMoneyGrayBtn(), payable, row.Price);
    case EquipStoreCostType::Gem:
        UIButtonGroupHelper::SetGroupPattern(EUIButtonGroupPattern::Gem, v->ESGetBtn(), v->ESMoneyBtn(), v->ESMoneyGrayBtn(),
                                             v->ESGemBtn(), v->ESGemGrayBtn(), v->ESAdGetBtn());
        return UIButtonGroupHelper::SetGemBtnActive(v->ESGemBtn(), v->ESGemGrayBtn(), payable, row.Price);
    case EquipStoreCostType::Ad:
        // While ads are disabled, an ad item gets the same pattern as a free one, so the card
        // still offers a button.
        return UIButtonGroupHelper::SetGroupPattern(AdComponentSystem::IsAdEnable() ? EUIButtonGroupPattern::Ad : EUIButtonGroupPattern::Get,
                                                    v->ESGetBtn(), v->ESMoneyBtn(), v->ESMoneyGrayBtn(), v->ESGemBtn(),
                                                    v->ESGemGrayBtn(), v->ESAdGetBtn());
    }
    // A cost type the card cannot offer: no way to buy, rather than a half-drawn card.
    if (auto* b = v->ESGetBtn()) ESGetBtnSystem::SetActive(*b, false);
    if (auto* b = v->ESMoneyBtn()) ESMoneyBtnSystem::SetActive(*b, false);
    if (auto* b = v->ESMoneyGrayBtn()) ESMoneyGrayBtnSystem::SetActive(*b, false);
    if (auto* b = v->ESGemBtn()) ESGemBtnSystem::SetActive(*b, false);
    if (auto* b = v->ESGemGrayBtn()) ESGemGrayBtnSystem::SetActive(*b, false);
    if (auto* b = v->ESAdGetBtn()) ESAdGetBtnSystem::SetActive(*b, false);
    // The enum is logged as its number, because the value has no case here that could name it.
    LogPrinter::Error("store card: item " + std::to_string(row.Id) + " has the cost type " +
                      std::to_string(static_cast<int>(row.CostType)) + ", which it cannot offer; no buy button is shown");
}

// Uses the same CanBuy test as ShowBuyButtons, so the answer agrees with the buttons when both are
// asked at the same moment. No item, or a disposed one, counts as not payable.
bool ESStoreItemSystem::ShowsPayable(ESStoreItem& self) {
    return self.data && !self.data->IsDisposed() && EquipStoreItemSystem::CanBuy(*self.data);
}

void ESStoreItemSystem::DisposeFinger(ESStoreItem& self) {
    if (self.beginnerGuideFingerView && !self.beginnerGuideFingerView->IsDisposed()) self.beginnerGuideFingerView->Dispose();
    // The slot must be emptied as well, because the buy hint in RefreshGuild tests only whether it
    // is set, not whether the finger in it is still alive.
    self.beginnerGuideFingerView = nullptr;
}

// Chooses between the buy hint, the equip hint and none. A free item not yet bought, with
// HasBuyRefitItem unset, gets the buy finger. Refreshed after the claim it is bought and that flag
// is set, so the equip finger takes over. After OnEquip sets HasEquipRefitItem, the next refresh
// leaves no finger.
KivTask<> ESStoreItemSystem::RefreshGuild(Ref<ESStoreItem> self) {
    if (!self->data || self->data->IsDisposed()) co_return;
    const EquipStoreItem& item = *self->data;
    const bool bought = EquipStoreItemSystem::HasBuy(item);
    auto* view = View(*self);
    if (!HasFlag(item, GameStatsType::HasBuyRefitItem) && item.DocData().CostType == EquipStoreCostType::Free && !bought) {
        // A finger already in the slot is kept. As the slot is filled before the load is awaited,
        // a refresh during the load stops here too.
        if (self->beginnerGuideFingerView) co_return;
        auto* finger = self->AddChild<BeginnerGuideFingerView>();
        self->beginnerGuideFingerView = Ref<BeginnerGuideFingerView>(*finger);
        Platform::RectTransform* anchor = view == nullptr ? nullptr : view->EG_BuyGuild();
        Ref<BeginnerGuideFingerView> ref(*finger);
        co_await BeginnerGuideFingerViewSystem::Load(ref, WindowRoot(*self), anchor == nullptr ? nullptr : &anchor->GetNode());
        if (!ref->IsDisposed()) BeginnerGuideFingerViewSystem::PlayAnim(*ref);
        co_return;
    }
    // From here on the buy hint no longer applies. An earlier finger of either kind goes, so the
    // equip hint starts from an empty slot.
    DisposeFinger(*self);
    // The equip hint stands on a bought part that is not on the car.
    if (!HasFlag(item, GameStatsType::HasEquipRefitItem) && bought && !EquipmentHelper::CheckHasEquip(item)) {
        auto* finger = self->AddChild<BeginnerGuideFingerView>();
        self->beginnerGuideFingerView = Ref<BeginnerGuideFingerView>(*finger);
        Ref<BeginnerGuideFingerView> ref(*finger);
        co_await BeginnerGuideFingerViewSystem::Load(ref, WindowRoot(*self), nullptr);
        // The finger or the whole card can be disposed during the load, and the lines below need
        // both.
        if (ref->IsDisposed() || self->IsDisposed()) co_return;
        view = View(*self);
        Platform::RectTransform* anchor = view == nullptr ? nullptr : view->EG_EquipGuild();
        // The equip finger gets its target only after the load, from a freshly fetched view,
        // whereas the buy finger hands its anchor to Load.
        BeginnerGuideFingerViewSystem::SetFollow(*ref, anchor == nullptr ? nullptr : &anchor->GetNode());
        BeginnerGuideFingerViewSystem::PlayAnim(*ref);
        co_return;
    }
    DisposeFinger(*self);
}

void ESStoreItemSystem::ClaimReward(ESStoreItem& self) {
    if (!self.data || self.data->IsDisposed()) return;
    // Set before the claim, so a redraw during the claim already finds the buy hint finished.
    SetFlag(*self.data, GameStatsType::HasBuyRefitItem);
    // The analytics event follows the claim itself (its claim event), not the tap.
    EquipStoreItemSystem::ClaimReward(*self.data);
    CarFeedback::Vibrate();
    CarFeedback::PlaySound(T().TbAudioConfig.ButtonSound);
}

// A press on the gray gem button gives only vibration and sound; no item is read and nothing is
// claimed.
void ESStoreItemSystem::OnGemGray(ESStoreItem&) {
    CarFeedback::Vibrate();
    CarFeedback::PlaySound(T().TbAudioConfig.ButtonSound);
}

void ESStoreItemSystem::OnEquip(ESStoreItem& self) {
    if (!self.data || self.data->IsDisposed()) return;
    // A reused card can show its last part's equip button until its redraw ends.
    if (!EquipStoreItemSystem::HasBuy(*self.data)) {
        LogPrinter::Warning("store card: item " + std::to_string(self.data->DocData().Id) + " was not bought; it is not fitted");
        return;
    }
    // Set before the part is fitted, so a redraw that follows the fitting no longer brings up the
    // equip hint.
    SetFlag(*self.data, GameStatsType::HasEquipRefitItem);
    Unit* car = UnitHelper::GetMyCar(*self.data);
    EntityScene* scene = car == nullptr ? nullptr : EntitySceneHelper::DomainScene(*car);
    if (scene != nullptr) {
        // The reward's Param is the id the part is created from, and OnRemove passes the same
        // value to take it off. The part is created in the car's own scene, so without a car or a
        // scene this step is skipped.
        Item* part = ItemFactory::CreateItem(*scene, EquipStoreItemSystem::GetRewardData(*self.data).Param);
        // Not awaited: the feedback below plays at once and does not wait for the slot to finish.
        if (part != nullptr) EquipmentHelper::SlotAddItem(Ref<Unit>(*car), Ref<Item>(*part)).Coroutine();
    }
    CarFeedback::Vibrate();
    CarFeedback::PlaySound(T().TbAudioConfig.ModifySound);
}

// Removes by the reward's Param and needs no item object. Without a car only the feedback happens.
void ESStoreItemSystem::OnRemove(ESStoreItem& self) {
    if (!self.data || self.data->IsDisposed()) return;
    if (Unit* car = UnitHelper::GetMyCar(*self.data)) EquipmentHelper::SlotRemoveItem(*car, EquipStoreItemSystem::GetRewardData(*self.data).Param);
    CarFeedback::Vibrate();
    CarFeedback::PlaySound(T().TbAudioConfig.ButtonSound);
}

} // namespace Quarvel

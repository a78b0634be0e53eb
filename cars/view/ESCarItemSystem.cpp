/*
 * Draws one garage spot as a card and turns presses on its buttons into calls on the
 * GarageSpotComponent that owns the spot. Showing a card sets skin, name and sign first; Refresh
 * then picks one of three faces: level condition, unlocked or locked. The locked face asks CanPay
 * and PickButton which single button to offer. The press handlers change the component and do not
 * call Refresh, so a redraw has to be started from elsewhere. The card gives its node to a pool
 * when destroyed, so code that resumes after a wait must check the card again.
 */
#include "cars/view/ESCarItem.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/unlocks/UnlockHelper.h"
#include "cars/EquipmentComponent.h"
#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "platform/Node.h"
#include "platform/SkeletalView.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/media/ParticleHelper.h"
#include "ui/RichTextHelper.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/media/SkeletonViewHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/VibrationViewComponent.h"
#include "ui/window/UIShown.h"

#include <string>

namespace Quarvel {

namespace {

// Looks the parent up on each call and gives null for a missing or disposed spot. The handlers
// lean on this: when the result is not null, self.data is alive and can be dereferenced without
// another test.
GarageSpotComponent* Spots(const ESCarItem& self) {
    return self.data && !self.data->IsDisposed() ? self.data->GetParent<GarageSpotComponent>() : nullptr;
}

// The result may be null, and the callers differ in how they take it: LoadSkeleton leaves the skin
// as it is, while SetAnim hands the null on to GetUniAnim.
Unit* Car(const ESCarItem& self) {
    GarageSpotComponent* spots = Spots(self);
    return spots != nullptr ? GarageSpotComponentSystem::GetUnit(*spots) : nullptr;
}

// The spot's body only for a final form; any other card wears the car's own parts.
const DocUnit* SkinUnit(const GarageSpot& spot) {
    const DocUnit& row = spot.DocUnit();
    return row.IsFinalForm ? &row : nullptr;
}

// Must run before ShowButton, which only turns a button on. Without it, a card drawn again after
// the player earned enough would show the gray button and the normal one together.
void HideButtons(ESCarItemViewComponent& view) {
    if (auto* w = view.ESMoneyBtn()) ESMoneyBtnSystem::SetActive(*w, false);
    if (auto* w = view.ESMoneyGrayBtn()) ESMoneyGrayBtnSystem::SetActive(*w, false);
    if (auto* w = view.ESGemBtn()) ESGemBtnSystem::SetActive(*w, false);
    if (auto* w = view.ESGemGrayBtn()) ESGemGrayBtnSystem::SetActive(*w, false);
    if (auto* w = view.ESAdGetBtn()) ESAdGetBtnSystem::SetActive(*w, false);
    if (auto* w = view.ESGetBtn()) ESGetBtnSystem::SetActive(*w, false);
}

// None turns nothing on, so after HideButtons the locked face is left without a button.
void ShowButton(ESCarItemViewComponent& view, ECarItemButton button) {
    switch (button) {
    case ECarItemButton::Ad:
        if (auto* w = view.ESAdGetBtn()) ESAdGetBtnSystem::SetActive(*w, true);
        break;
    case ECarItemButton::Free:
        if (auto* w = view.ESGetBtn()) ESGetBtnSystem::SetActive(*w, true);
        break;
    case ECarItemButton::Money:
        if (auto* w = view.ESMoneyBtn()) ESMoneyBtnSystem::SetActive(*w, true);
        break;
    case ECarItemButton::MoneyGray:
        if (auto* w = view.ESMoneyGrayBtn()) ESMoneyGrayBtnSystem::SetActive(*w, true);
        break;
    case ECarItemButton::Gem:
        if (auto* w = view.ESGemBtn()) ESGemBtnSystem::SetActive(*w, true);
        break;
    case ECarItemButton::GemGray:
        if (auto* w = view.ESGemGrayBtn()) ESGemGrayBtnSystem::SetActive(*w, true);
        break;
    case ECarItemButton::None:
        break;
    }
}

// A listener that reaches the card only while it lives.
template <void (*Action)(ESCarItem&)>
ESWidgetHelper::Callback Bind(ESCarItem& self) {
    // The lambda copies this Ref. Capturing self by reference would leave the listener with a
    // dangling reference once the card is freed.
    Ref<ESCarItem> card(self);
    return [card] {
        if (card && !card->IsDisposed()) Action(*card);
    };
}

} // namespace

Platform::SkeletonGraphic* ESCarItemSystem::Skeleton(ESCarItem& self) {
    ESCarItemViewComponent* view = View(self);
    Platform::RectTransform* group = view != nullptr ? view->EG_CarSkeletonRect() : nullptr;
    return group != nullptr ? group->GetNode().GetComponentInChildren<Platform::SkeletonGraphic>(true) : nullptr;
}

// The two gray buttons get no listener, so a press on a price the player cannot pay reaches no
// handler of this card.
void ESCarItemSystem::RegisterUIEvent(ESCarItem& self) {
    ESCarItemViewComponent* view = View(self);
    if (view == nullptr) return;
    ESWidgetHelper::ReplaceListener(view->E_DriveBtnButton(), Bind<&OnDrive>(self));
    ESWidgetHelper::ReplaceListener(view->E_InUseButton(), Bind<&Cancel>(self));
    if (auto* w = view->ESMoneyBtn()) ESMoneyBtnSystem::AddListener(*w, Bind<&OnMoney>(self));
    if (auto* w = view->ESGemBtn()) ESGemBtnSystem::AddListener(*w, Bind<&OnGem>(self));
    if (auto* w = view->ESAdGetBtn()) ESAdGetBtnSystem::AddListener(*w, Bind<&OnAd>(self));
    if (auto* w = view->ESGetBtn()) ESGetBtnSystem::AddListener(*w, Bind<&OnGet>(self));
}

KivTask<> ESCarItemSystem::ShowWindowAsync(Ref<ESCarItem> self) {
    // Refresh starts the animation, so the skin is changed first. The card can be disposed by the
    // time this wait ends, hence the test that follows.
    co_await LoadSkeleton(self);
    if (!self->IsDisposed()) Refresh(*self);
}

// Sets what depends on the car and the spot rather than on the lock state. Nothing in the body is
// awaited: the sign's load is started and left to run by itself.
KivTask<> ESCarItemSystem::LoadSkeleton(Ref<ESCarItem> self) {
    ESCarItemViewComponent* view = View(*self);
    if (view == nullptr || !self->data) co_return;
    const GarageSpot& spot = *self->data;
    Unit* car = Car(*self);
    auto* equipment = car != nullptr ? car->GetComponent<EquipmentComponent>() : nullptr;
    // Needs both the graphic and the car's equipment. When either is absent only the skin is
    // skipped; the name and the sign are still set.
    if (Platform::SkeletonGraphic* graphic = Skeleton(*self); graphic != nullptr && equipment != nullptr)
        SkeletonViewHelper::ChangeSkin(*graphic, EquipmentSlotComponentSystem::GetSkinList(*equipment, SkinUnit(spot), false, true));
    RichTextHelper::SetTextL10N(view->E_CarNameText(), spot.DocData().Name);
    Platform::Image* sign = view->E_CarSignImage();
    // A spot that unlocks by itself shows no sign. The image is hidden rather than emptied, so a
    // sprite set earlier stays in it, out of sight.
    const bool showSign = !spot.DocData().UnlockInfo.AutoUnlock;
    SetShown(sign, showSign);
    // The card does not wait for its sign: a sign that cannot load costs only the sign.
    if (sign != nullptr && showSign && !spot.DocUnit().IconPath.empty()) SetSign(self, sign, spot.DocUnit().IconPath).Coroutine();
    co_return;
}

// The path is taken by value because the caller does not wait: the coroutine needs its own copy
// for as long as the load runs.
KivTask<> ESCarItemSystem::SetSign(Ref<ESCarItem> self, Platform::Image* sign, std::string path) {
    EntityScene* scene = ClientSceneManagerComponentSystem::ClientScene(*self);
    if (scene == nullptr) co_return;
    Platform::Handle<Platform::Image> handle(sign);
    // Remembered to recognise the card after the load. The handle tells whether the image still
    // exists, the id whether the card is still the same instance. If the card had id 7 at the
    // start and reads any other id afterwards, the late sprite is dropped.
    const int64_t instanceId = self->InstanceId();
    Platform::Sprite* sprite = co_await AssetManagementHelper::LoadAssetAsync<Platform::Sprite>(Ref<EntityScene>(*scene), self->Id, path, false);
    if (Platform::Image* image = handle.Get(); image != nullptr && self->InstanceId() == instanceId) image->sprite = sprite;
}

void ESCarItemSystem::SetAnim(ESCarItem& self) {
    Platform::SkeletonGraphic* graphic = Skeleton(self);
    if (graphic == nullptr || !self.data) return;
    // Takes the same SkinUnit that LoadSkeleton used for the skin, so a final form gets its body
    // and its animation names from one row.
    const DocAnim* anim = UnitHelper::GetUniAnim(Car(self), SkinUnit(*self.data), false);
    if (anim == nullptr) return;
    // Evaluated on every Refresh, so a redraw moves the card between the two idles when the driven
    // car has changed. The graphic's present time scale is passed back in and thus kept.
    const std::string& name = GarageSpotSystem::IsDriving(*self.data) ? anim->RaceIdleAnim : anim->Idle2Anim;
    SkeletonViewHelper::UISkeletonPlayAnim(*graphic, name, graphic->TimeScale(), true);
}

// The order of the tests is the priority: level first, then unlocked, then locked. With
// UnlockLimitLevel 12 and reachLevelConditon false, the card shows the text with 12 and no car,
// even if the spot counts as unlocked. Once the flag is true, the car appears with one of the
// other two faces.
void ESCarItemSystem::Refresh(ESCarItem& self) {
    ESCarItemViewComponent* view = View(self);
    if (view == nullptr || !self.data || self.data->IsDisposed()) return;
    SetAnim(self);
    const GarageSpot& spot = *self.data;
    // All four groups are hidden first, so each branch turns on only what it needs and an early
    // return leaves nothing from the previous face.
    SetShown(view->EG_LevelConditionRect(), false);
    SetShown(view->EG_LockRect(), false);
    SetShown(view->EG_UnlockRect(), false);
    SetShown(view->EG_CarSkeletonRect(), false);
    if (!spot.reachLevelConditon) {
        SetShown(view->EG_LevelConditionRect(), true);
        RichTextHelper::SetTextL10N(view->E_LevelConditionText(), LevelConditionKey, {std::to_string(spot.DocData().UnlockLimitLevel)});
        return;
    }
    SetShown(view->EG_CarSkeletonRect(), true);
    if (GarageSpotSystem::IsUnlock(spot)) {
        SetShown(view->EG_UnlockRect(), true);
        const bool driven = GarageSpotSystem::IsDriving(spot);
        // One of the two buttons shows at a time: the first selects this car, the second appears
        // on the driven car and leads to Cancel.
        SetShown(view->E_DriveBtnButton(), !driven);
        SetShown(view->E_InUseButton(), driven);
        return;
    }
    RefreshLocked(self, *view);
}

// Relies on Refresh having found self.data set and alive; it is not tested again here.
void ESCarItemSystem::RefreshLocked(ESCarItem& self, ESCarItemViewComponent& view) {
    SetShown(view.EG_LockRect(), true);
    HideButtons(view);
    // If New returns by value, binding this reference to a data member keeps the whole temporary
    // alive until the method ends.
    const CurrencyInfo& cost = UnlockHelper::New(self.data->DocData().UnlockInfo).CurrencyInfo;
    // The price goes to the normal button and its gray twin alike, because the choice between them
    // is made further down. Money reads doubleValue and gems read value, so the pair of the other
    // currency also gets a text but stays hidden.
    if (auto* w = view.ESMoneyBtn()) ESMoneyBtnSystem::SetText(*w, cost.doubleValue);
    if (auto* w = view.ESMoneyGrayBtn()) ESMoneyGrayBtnSystem::SetText(*w, cost.doubleValue);
    if (auto* w = view.ESGemBtn()) ESGemBtnSystem::SetText(*w, cost.value);
    if (auto* w = view.ESGemGrayBtn()) ESGemGrayBtnSystem::SetText(*w, cost.value);
    const bool affordable = CanPay(self);
    // Stored as 1 or 0, both distinct from the -1 that Destroy writes.
    self.affordable = affordable ? 1 : 0;
    ShowButton(view, PickButton(*self.data, AdComponentSystem::IsAdEnable(), affordable));
}

// An ad rule comes before a free rule, and both come before any price, so affordable matters only
// for the last. An ad spot with adsEnabled false gives Free even when affordable is false.
ECarItemButton ESCarItemSystem::PickButton(const GarageSpot& spot, bool adsEnabled, bool affordable) {
    const DocUnlock& rule = spot.DocData().UnlockInfo;
    if (rule.IsAd) return adsEnabled ? ECarItemButton::Ad : ECarItemButton::Free;
    // A free rule unlocks without paying, so its card offers the free button.
    if (rule.IsFree) return ECarItemButton::Free;
    // A gem price the player cannot pay gives GemGray. A currency other than these two gives None,
    // in line with CanPay, which answers false for it.
    const CurrencyType type = UnlockHelper::New(rule).CurrencyInfo.type;
    if (type == CurrencyType::Money) return affordable ? ECarItemButton::Money : ECarItemButton::MoneyGray;
    if (type == CurrencyType::Gem) return affordable ? ECarItemButton::Gem : ECarItemButton::GemGray;
    return ECarItemButton::None;
}

bool ESCarItemSystem::CanPay(ESCarItem& self) {
    if (!self.data || self.data->IsDisposed()) return false;
    const CurrencyInfo cost = UnlockHelper::New(self.data->DocData().UnlockInfo).CurrencyInfo;
    if (cost.type != CurrencyType::Money && cost.type != CurrencyType::Gem) return false;
    EntityScene* scene = ClientSceneManagerComponentSystem::ClientScene(self);
    // Without a client scene there is nothing to ask, so the answer is false and a priced card
    // shows its gray button.
    return scene != nullptr && NumericHelper::CanCurrencyCost(*scene, cost);
}

// The effect is started and not awaited, and it needs both a scene and the button's position. The
// sound and the selection do not depend on it.
void ESCarItemSystem::OnDrive(ESCarItem& self) {
    ESCarItemViewComponent* view = View(self);
    EntityScene* scene = ClientSceneManagerComponentSystem::ClientScene(self);
    Platform::Button* drive = view != nullptr ? view->E_DriveBtnButton() : nullptr;
    if (scene != nullptr && drive != nullptr)
        ParticleHelper::PlayOnce(Ref<EntityScene>(*scene), DriveEffect, drive->GetNode().Position()).Coroutine();
    UIClickFeedback::ButtonSound();
    GarageSpotComponent* spots = Spots(self);
    if (spots != nullptr) GarageSpotComponentSystem::SetCurrentSelect(*spots, *self.data);
}

// The common end of the four unlock buttons. No price is checked or taken here; the flag goes on
// to UnlockChild, false from the two price buttons and true from the ad and free ones.
void ESCarItemSystem::Unlock(ESCarItem& self, bool isAd) {
    GarageSpotComponent* spots = Spots(self);
    if (spots != nullptr) GarageSpotComponentSystem::UnlockChild(*spots, *self.data, isAd);
}

void ESCarItemSystem::OnMoney(ESCarItem& self) {
    UIClickFeedback::ButtonSound();
    Unlock(self, false);
}

void ESCarItemSystem::OnGem(ESCarItem& self) {
    UIClickFeedback::ButtonSound();
    Unlock(self, false);
}

// PickButton offers this button for free rules and for ad spots while ads are off. Both pass true,
// the same value as a watched ad.
void ESCarItemSystem::OnGet(ESCarItem& self) {
    UIClickFeedback::ButtonSound();
    Unlock(self, true);
}

// The unlock sits in the callback given to ShowRewarded and not after the call, so the press alone
// unlocks nothing. Without a current ad view only the click sound is heard.
void ESCarItemSystem::OnAd(ESCarItem& self) {
    UIClickFeedback::ButtonSound();
    AdViewComponent* ads = AdViewComponentSystem::Current();
    if (ads == nullptr) return;
    Ref<ESCarItem> card(self);
    AdViewComponentSystem::ShowRewarded(*ads, ItemHelper::LoadedTables().TbAdEventConfig.UnlockGarageSpotAdReward, [card] {
        // The event tells of the spot once it is unlocked.
        if (card && !card->IsDisposed()) Unlock(*card, true);
        ADSdkWrapper::TrackCustomEvent(ItemHelper::LoadedTables().TbDesignEventConfig.UnlockGarageSpotAd);
        VibrationViewComponentSystem::Play(nullptr);
        UIClickFeedback::ButtonSound();
    }, nullptr, true);
}

// Names no spot: the whole garage component is put back to its default, whichever card was
// pressed.
void ESCarItemSystem::Cancel(ESCarItem& self) {
    UIClickFeedback::ButtonSound();
    if (GarageSpotComponent* spots = Spots(self)) GarageSpotComponentSystem::SetDefault(*spots);
}

void ESCarItemSystem::ESCarItemDestroySystem::Destroy(ESCarItem& self) {
    // Read before the handle is cleared, since Recycle needs the node at the end. The fields are
    // reset ahead of the early return, so the card ends up empty even when it had no node.
    Platform::Node* object = self.gameObject.Get();
    self.gameObject = nullptr;
    self.data = nullptr;
    self.affordable = -1;
    if (object == nullptr) return;
    EntityScene* scene = ClientSceneManagerComponentSystem::ClientScene(self);
    auto* pool = scene != nullptr ? scene->GetComponent<SceneObjectPoolContainer>() : nullptr;
    if (pool != nullptr && !pool->IsDisposed()) SceneObjectPoolContainerSystem::Recycle(*pool, object);
}

} // namespace Quarvel

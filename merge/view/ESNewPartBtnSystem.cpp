/*
 * Builds the main screen's new-part buttons, answers their taps and releases them. Load makes the
 * object, wires the tap and fills in icon, level and finger; OnClick opens the new-level window,
 * hands it the part id and removes the button. One flag in the player's stats, set by the first
 * tap, decides the finger for all the buttons. RestoreSaved makes the missing buttons again from
 * the ids kept on the board. A button can be disposed during an await, so ids and Refs are taken
 * before it and checked after it.
 */
#include "merge/view/ESNewPartBtn.h"

#include "blocks/values/GameStatsComponent.h"
#include "blocks/items/ItemHelper.h"
#include "cars/view/StoreCardText.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeLevelRewardComponent.h"
#include "merge/window/UIMergeNewLevel.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"
#include "world/window/UIMain.h"

#include <exception>
#include <string>

namespace Quarvel {

namespace {

// Missing stats count as not clicked, so the finger still shows.
bool HasClicked(const Entity& entity) {
    const GameStatsComponent* stats = UnitHelper::GetMyGameStats(entity);
    return stats != nullptr && GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasClickMergeReward);
}

MergeLevelRewardComponent* RewardOf(const Entity& entity) {
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(entity);
    return board != nullptr ? board->GetComponent<MergeLevelRewardComponent>() : nullptr;
}

// A button of that part on the main screen, also one still loading.
bool HasButton(const UIMain& main, int32_t itemId) {
    const ChildMap* children = main.ChildrenOrNull();
    if (children == nullptr) return false;
    for (Entity* child : *children)
        if (const auto* button = dynamic_cast<const ESNewPartBtn*>(child); button != nullptr && button->itemId == itemId) return true;
    return false;
}

// The finger goes from every button once one was tapped.
void RefreshGuilds(UIMain& main) {
    // A copy, so the loop stays valid if the main screen's list changes while the fingers are
    // refreshed.
    const std::vector<Ref<ESNewPartBtn>> buttons = main.esNewPartBtnList;
    for (const Ref<ESNewPartBtn>& button : buttons)
        if (!button->IsDisposed()) ESNewPartBtnSystem::RefreshGuild(button).Coroutine();
}

// A button whose window has shown: it neither answers a tap nor stays on the main screen.
void Remove(ESNewPartBtn& self, UIMain* main) {
    if (ESNewPartBtnViewComponent* view = ESNewPartBtnSystem::View(self))
        if (Platform::Button* button = view->E_ButtonButton()) button->onClick.RemoveAllListeners();
    // The entry is erased before Dispose, so the list is not left with a disposed button.
    if (main != nullptr && !main->IsDisposed()) std::erase(main->esNewPartBtnList, Ref<ESNewPartBtn>(self));
    self.Dispose();
}

} // namespace

KivTask<> ESNewPartBtnSystem::Load(Ref<ESNewPartBtn> self, int32_t itemId, Platform::Node* parent) {
    // Set before the first await, so HasButton finds a button that is still loading and
    // RestoreSaved makes no second one for the part.
    self->itemId = itemId;
    const int64_t instanceId = self->InstanceId();
    // Held separately because a disposed button can no longer supply the scene needed to release
    // the object.
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "ESNewPartBtnSystem.Load"));
    KivTask<Platform::Node*> made = AssetManagementHelper::InstantiateAsync(scene, ESNewPartBtn::Key, parent, false);
    Platform::Node* object = co_await std::move(made);
    if (self->InstanceId() != instanceId) {
        // The button went while its object was made.
        if (object != nullptr) AssetManagementHelper::ReleaseInstance(*scene, object);
        co_return;
    }
    auto* view = self->AddComponent<ESNewPartBtnViewComponent>(object);
    // From here on Destroy releases the object; until this line Load has to do it, as above.
    self->obj = object;
    // Wired before the icon loads, so a tap already works while the picture is on its way.
    RegisterUIEvent(*self);
    const DocItem* item = ItemHelper::GetItemDoc(itemId);
    KivTask<bool> loaded = StoreCardText::LoadSprite(Ref<Entity>(*self), item != nullptr ? item->Icon : std::string(), view->E_IconImage());
    const bool set = co_await std::move(loaded);
    // Without its picture the button gets neither level text nor finger, but it keeps its
    // listener.
    if (!set) co_return;
    const DocEquipment* part = ItemHelper::GetItemEquipmentDoc(itemId);
    if (ESTextWithShadow* level = view->ESNum()) ESTextWithShadowSystem::SetText(*level, part != nullptr ? std::to_string(part->Level) : "");
    RefreshGuild(self).Coroutine();
}

void ESNewPartBtnSystem::RegisterUIEvent(ESNewPartBtn& self) {
    ESNewPartBtnViewComponent* view = View(self);
    if (view == nullptr) return;
    Ref<ESNewPartBtn> button(self);
    ESWidgetHelper::ReplaceListener(view->E_ButtonButton(), [button] {
        if (!button->IsDisposed()) OnClick(button).Coroutine();
    });
}

KivTask<> ESNewPartBtnSystem::OnClick(Ref<ESNewPartBtn> self) {
    // One opening at a time: a second tap while the window opens does nothing.
    if (self->isOpening) co_return;
    self->isOpening = true;
    // Set before the window opens, so the tap counts and the fingers go even if the window fails
    // to show.
    if (GameStatsComponent* stats = UnitHelper::GetMyGameStats(*self)) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasClickMergeReward);
    UIClickFeedback::VibrateAndSound();
    // Copied before the await because Destroy resets the field to 0, and the window would then be
    // given part 0.
    const int32_t itemId = self->itemId;
    Ref<UIMain> main(self->GetParent<UIMain>());
    UIComponent* windows = UIClickFeedback::WindowManager(*self);
    UIMergeNewLevel* newLevel = nullptr;
    std::exception_ptr failure;
    if (windows != nullptr) {
        try {
            KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow<UIMergeNewLevel>(Ref<UIComponent>(*windows));
            UIWindow* window = co_await std::move(shown);
            newLevel = window != nullptr && !window->IsDisposed() ? window->GetComponent<UIMergeNewLevel>() : nullptr;
        } catch (...) {
            // Kept until isOpening is reset and the fingers are refreshed; thrown on directly, it
            // would leave the button deaf to later taps.
            failure = std::current_exception();
        }
    }
    self->isOpening = false;
    if (main && !main->IsDisposed()) RefreshGuilds(*main);
    if (failure) std::rethrow_exception(failure);
    // A window that did not show leaves the button as it was, for another tap.
    if (newLevel == nullptr) co_return;
    Ref<UIMergeNewLevel> window(*newLevel);
    window->itemId = itemId;
    // The part id is already in the window, so the button can go before the window is filled.
    if (!self->IsDisposed()) Remove(*self, main.get());
    KivTask<> filled = UIMergeNewLevelSystem::Refresh(window);
    co_await std::move(filled);
}

KivTask<> ESNewPartBtnSystem::RefreshGuild(Ref<ESNewPartBtn> self) {
    // After the first tap the finger is removed; before it, a button that already has one keeps it
    // and one without gets a new one.
    if (HasClicked(*self)) {
        if (self->beginnerGuideFingerView) self->beginnerGuideFingerView->Dispose();
        self->beginnerGuideFingerView = nullptr;
        co_return;
    }
    ESNewPartBtnViewComponent* view = View(*self);
    if (self->beginnerGuideFingerView || view == nullptr) co_return;
    Platform::RectTransform* anchor = view->EG_Guild();
    Ref<BeginnerGuideFingerView> finger(*self->AddChild<BeginnerGuideFingerView>());
    // Stored before the await, so a second call during loading sees it and adds no other finger.
    self->beginnerGuideFingerView = finger;
    KivTask<> loaded = BeginnerGuideFingerViewSystem::Load(finger, anchor != nullptr ? &anchor->GetNode() : nullptr, nullptr);
    co_await std::move(loaded);
    // A tap during loading disposes the finger and clears the field, hence the local Ref and this
    // test.
    if (!finger->IsDisposed()) BeginnerGuideFingerViewSystem::PlayAnim(*finger);
}

void ESNewPartBtnSystem::RestoreSaved(const Entity& anyEntity) {
    UIMain* main = UIMainSystem::Find(anyEntity);
    MergeLevelRewardComponent* reward = RewardOf(anyEntity);
    if (main == nullptr || reward == nullptr) return;
    // With 12 and 15 saved and a button for 12 present, only 15 gets a new one. The copy keeps the
    // loop valid if the saved list changes meanwhile.
    const std::vector<int32_t> saved = reward->newPartIds;
    for (int32_t itemId : saved)
        if (!HasButton(*main, itemId)) UIMainSystem::CreateNewPartBtn(*main, itemId);
}

void ESNewPartBtnSystem::ESNewPartBtnDestroySystem::Destroy(ESNewPartBtn& self) {
    if (self.beginnerGuideFingerView) self.beginnerGuideFingerView->Dispose();
    self.beginnerGuideFingerView = nullptr;
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    // A button disposed before its object was made has no obj; Load then releases the object when
    // it arrives.
    if (self.obj && scene != nullptr) AssetManagementHelper::ReleaseInstance(*scene, self.obj.Get());
    self.obj = nullptr;
    self.itemId = 0;
    self.isOpening = false;
}

} // namespace Quarvel

/*
 * Runs the main-screen button for a new part, from loading its object to the tap that uses it up.
 * Load builds the view and wires the tap; OnClick marks the hint as seen, takes the part off the
 * saved list, shows the new-level window and disposes the button. RefreshGuild adds or removes the
 * pointing finger according to a player flag that the buttons share. RestoreSaved creates buttons
 * again from the part ids kept in the board's reward component.
 */
#include "merge/ESNewPartBtn.h"

#include "blocks/GameStatsComponent.h"
#include "blocks/ItemHelper.h"
#include "cars/StoreCardText.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeLevelRewardComponent.h"
#include "merge/UIMergeNewLevel.h"
#include "tables/Tables.h"
#include "ui/AssetManagementHelper.h"
#include "ui/UIClickFeedback.h"
#include "ui/UIComponent.h"
#include "world/UIMain.h"

#include <string>

namespace Quarvel {

namespace {

GameStatsComponent* Stats(const Entity& entity) {
    Unit* player = UnitHelper::GetMyUnit(entity);
    return player != nullptr ? player->GetComponent<GameStatsComponent>() : nullptr;
}

bool HasClicked(const Entity& entity) {
    const GameStatsComponent* stats = Stats(entity);
    return stats != nullptr && GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasClickMergeReward);
}

// The reward component hangs on the board, which hangs on the player; null when one of these links
// is missing.
MergeLevelRewardComponent* RewardOf(const Entity& entity) {
    Unit* player = UnitHelper::GetMyUnit(entity);
    auto* board = player != nullptr ? player->GetComponent<MergeGridComponent>() : nullptr;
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

} // namespace

KivTask<> ESNewPartBtnSystem::Load(Ref<ESNewPartBtn> self, int32_t itemId, Platform::Node* parent) {
    // Set before the first await, so HasButton already finds a button whose object is still being
    // made.
    self->itemId = itemId;
    // The id is kept to tell after the await whether this is still the same live button. Destroy
    // cannot release an object that has not yet reached self->obj, so the branch below does it.
    const int64_t instanceId = self->InstanceId();
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "ESNewPartBtnSystem.Load"));
    KivTask<Platform::Node*> made = AssetManagementHelper::InstantiateAsync(scene, ESNewPartBtn::Key, parent, false);
    Platform::Node* object = co_await std::move(made);
    if (self->InstanceId() != instanceId) {
        // The button went while its object was made.
        if (object != nullptr) AssetManagementHelper::ReleaseInstance(*scene, object);
        co_return;
    }
    auto* view = self->AddComponent<ESNewPartBtnViewComponent>(object);
    // From here on the Destroy system releases the object.
    self->obj = object;
    RegisterUIEvent(*self);
    const DocItem* item = ItemHelper::GetItemDoc(itemId);
    KivTask<bool> loaded = StoreCardText::LoadSprite(Ref<Entity>(*self), item != nullptr ? item->Icon : std::string(), view->E_IconImage());
    const bool spriteLoaded = co_await std::move(loaded);
    if (!spriteLoaded) co_return;
    const DocEquipment* part = ItemHelper::GetItemEquipmentDoc(itemId);
    if (ESTextWithShadow* level = view->ESNum()) ESTextWithShadowSystem::SetText(*level, part != nullptr ? std::to_string(part->Level) : "");
    RefreshGuild(self).Coroutine();
}

void ESNewPartBtnSystem::RegisterUIEvent(ESNewPartBtn& self) {
    ESNewPartBtnViewComponent* view = View(self);
    if (view == nullptr) return;
    // The listener holds a Ref and not the reference, because it can outlive this call, and it
    // checks for disposal before it starts OnClick.
    Ref<ESNewPartBtn> button(self);
    ESWidgetHelper::ReplaceListener(view->E_ButtonButton(), [button] {
        if (!button->IsDisposed()) OnClick(button).Coroutine();
    });
}

KivTask<> ESNewPartBtnSystem::OnClick(Ref<ESNewPartBtn> self) {
    // The window opens once per button: a second tap while it opens does nothing.
    if (ESNewPartBtnViewComponent* view = View(*self))
        if (Platform::Button* button = view->E_ButtonButton()) button->onClick.RemoveAllListeners();
    // Must come before the RefreshGuild loop below, which reads this flag to remove the fingers.
    if (GameStatsComponent* stats = Stats(*self)) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasClickMergeReward);
    UIClickFeedback::VibrateAndSound();
    // Off the saved list first, so no restart brings a used button back.
    const int32_t itemId = self->itemId;
    // itemId is a local copy because Destroy sets the field to 0, and the window needs the value
    // after an await.
    if (MergeLevelRewardComponent* reward = RewardOf(*self)) MergeLevelRewardComponentSystem::TakeNewPart(*reward, itemId);
    Ref<UIMain> main(self->GetParent<UIMain>());
    UIComponent* windows = UIClickFeedback::WindowManager(*self);
    if (windows != nullptr) {
        KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow<UIMergeNewLevel>(Ref<UIComponent>(*windows));
        UIWindow* window = co_await std::move(shown);
        UIMergeNewLevel* newLevel = window != nullptr ? window->GetComponent<UIMergeNewLevel>() : nullptr;
        if (newLevel != nullptr) {
            newLevel->itemId = itemId;
            KivTask<> filled = UIMergeNewLevelSystem::Refresh(Ref<UIMergeNewLevel>(*newLevel));
            co_await std::move(filled);
        }
    }
    if (main && !main->IsDisposed()) {
        // A copy is walked, so changes to the list during the loop cannot invalidate it. This
        // button is still in it and loses its finger as well.
        std::vector<Ref<ESNewPartBtn>> buttons = main->esNewPartBtnList;
        for (Ref<ESNewPartBtn>& button : buttons)
            if (!button->IsDisposed()) RefreshGuild(button).Coroutine();
        std::erase(main->esNewPartBtnList, self);
    }
    self->Dispose();
}

KivTask<> ESNewPartBtnSystem::RefreshGuild(Ref<ESNewPartBtn> self) {
    if (HasClicked(*self)) {
        // A finger that is still loading is disposed too; the check at the end of this method then
        // skips its animation.
        if (self->beginnerGuideFingerView) self->beginnerGuideFingerView->Dispose();
        self->beginnerGuideFingerView = nullptr;
        co_return;
    }
    ESNewPartBtnViewComponent* view = View(*self);
    if (self->beginnerGuideFingerView || view == nullptr) co_return;
    Platform::RectTransform* anchor = view->EG_Guild();
    Ref<BeginnerGuideFingerView> finger(*self->AddChild<BeginnerGuideFingerView>());
    // Stored before the await, so a second call meanwhile stops at the check above and adds no
    // second finger.
    self->beginnerGuideFingerView = finger;
    KivTask<> loaded = BeginnerGuideFingerViewSystem::Load(finger, anchor != nullptr ? &anchor->GetNode() : nullptr, nullptr);
    co_await std::move(loaded);
    if (!finger->IsDisposed()) BeginnerGuideFingerViewSystem::PlayAnim(*finger);
}

void ESNewPartBtnSystem::RestoreSaved(const Entity& anyEntity) {
    UIMain* main = UIMainSystem::Find(anyEntity);
    MergeLevelRewardComponent* reward = RewardOf(anyEntity);
    if (main == nullptr || reward == nullptr) return;
    // A copy is walked, so a change to the saved list while buttons are created cannot invalidate
    // the loop.
    const std::vector<int32_t> saved = reward->newPartIds;
    for (int32_t itemId : saved)
        if (!HasButton(*main, itemId)) UIMainSystem::CreateNewPartBtn(*main, itemId);
}

void ESNewPartBtnSystem::ESNewPartBtnDestroySystem::Destroy(ESNewPartBtn& self) {
    if (self.beginnerGuideFingerView) self.beginnerGuideFingerView->Dispose();
    self.beginnerGuideFingerView = nullptr;
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    if (self.obj && scene != nullptr) AssetManagementHelper::ReleaseInstance(*scene, self.obj.Get());
    self.obj = nullptr;
    self.itemId = 0;
}

} // namespace Quarvel

/*
 * Shows the current quest on the bar and lets the player claim it. Refresh picks the quest, waits
 * for the reward picture and goes on to RefreshCount; the end of the fill animation there calls
 * RefreshProgress, which swaps the progress bar for the claim button and brings the finger up to
 * date. A click passes through ClickFinish to QuestHelper, and OnFinish then starts the next
 * Refresh. The steps share the bar's weak quest reference, so each looks it up anew and copes with
 * a quest that is gone.
 */
#include "guides/view/ESQuestBar.h"

#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "guides/QuestHelper.h"
#include "guides/view/QuestBarText.h"
#include "platform/Asset.h"
#include "race/window/ResultFlyTargets.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/media/ParticleHelper.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIShown.h"

#include <exception>
#include <string>
#include <utility>

namespace Quarvel {

namespace {

bool HasFinger(const ESQuestBar& self) { return self.beginnerGuideFingerView && !self.beginnerGuideFingerView->IsDisposed(); }

// Touches the node only when its state differs, so repeated refreshes do not switch it again.
void SetRoot(ESQuestBar& self, bool shown) {
    if (self.uiTransform && self.uiTransform->ActiveSelf() != shown) self.uiTransform->SetActive(shown);
}

// Missing stats count as "not claimed yet", so the finger may still show then.
bool HasClaimedOnce(const ESQuestBar& self) {
    const GameStatsComponent* stats = UnitHelper::GetMyGameStats(self);
    return stats != nullptr && GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasFinishQuest);
}

// The reward's picture on the reward icon; a picture that cannot be loaded leaves the icon as it
// was and the rest of the bar is still shown.
KivTask<> LoadRewardIcon(Ref<ESQuestBar> self, std::string path) {
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "ESQuestBarSystem.Refresh"));
    Platform::Sprite* sprite = nullptr;
    try {
        KivTask<Platform::Sprite*> load = AssetManagementHelper::LoadAssetAsync<Platform::Sprite>(scene, self->Id, path, false);
        sprite = co_await std::move(load);
    } catch (const std::exception& e) {
        LogPrinter::Error(std::string("ESQuestBar: the reward picture \"") + path + "\" cannot be loaded: " + e.what());
    }
    // The load may outlast the bar, so the view is looked up only now, after the wait, and not at
    // all on a disposed bar.
    ESQuestBarViewComponent* view = self->IsDisposed() ? nullptr : ESQuestBarSystem::View(*self);
    Platform::Image* icon = view == nullptr ? nullptr : view->E_RewardIconImage();
    if (icon != nullptr && sprite != nullptr) icon->sprite = sprite;
}

void Fly(ESQuestBar& self, const DocReward& reward) {
    const bool money = reward.Type == ERewardType::Money;
    // Rewards other than money and gems have no flight.
    if (!money && reward.Type != ERewardType::Gem) return;
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    ESQuestBarViewComponent* view = ESQuestBarSystem::View(self);
    Platform::Image* icon = view == nullptr ? nullptr : view->E_RewardIconImage();
    if (client == nullptr || icon == nullptr) return;
    const Platform::Vec3 start = icon->GetNode().Position();
    const Platform::Vec3 end = money ? ResultFlyTargets::Money(*client, start) : ResultFlyTargets::Gem(*client, start);
    // Started without waiting, so the claim goes on to the next quest while the icons are in the
    // air.
    ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), start, end, ESQuestBarSystem::FlyIcons,
                                    money ? CurrencyType::Money : CurrencyType::Gem)
        .Coroutine();
}

} // namespace

void ESQuestBarSystem::RegisterUIEvent(ESQuestBar& self) {
    ESQuestBarViewComponent* view = View(self);
    if (view == nullptr) return;
    // The listener holds the bar weakly: a click after the bar is gone finds null and does
    // nothing.
    WeakRef<ESQuestBar> bar(self);
    ESWidgetHelper::ReplaceListener(view->E_ButtonButton(), [bar] {
        if (ESQuestBar* live = bar.Get()) ClickFinish(*live);
    });
}

void ESQuestBarSystem::ShowWindow(ESQuestBar& self, Entity*) { Refresh(Ref<ESQuestBar>(self)).Coroutine(); }

KivTask<> ESQuestBarSystem::Refresh(Ref<ESQuestBar> self) {
    // Each run takes its own number. If run 1 is still loading its picture when run 2 starts, the
    // counter stands at 2; run 1 resumes, compares its 1 with 2 and stops, so an old reward cannot
    // overwrite the newer one.
    const uint32_t refresh = ++self->refreshes;
    const int64_t instanceId = self->InstanceId();
    EntityScene* scene = EntitySceneHelper::DomainScene(*self);
    Quest* current = scene == nullptr ? nullptr : QuestHelper::GetCurQuest(*scene);
    const DocQuest* row = current == nullptr ? nullptr : current->DocData();
    // The counter has already moved on here, so an older refresh that is still loading stops too
    // and does not fill in the hidden bar.
    if (row == nullptr) {
        SetRoot(*self, false);
        co_return;
    }
    self->quest = WeakRef<Quest>(*current);
    SetRoot(*self, true);
    // A copy, because the reward is needed again after the wait and should not depend on the row
    // pointer.
    const DocReward reward = row->Reward;
    KivTask<> icon = LoadRewardIcon(self, reward.Image);
    co_await std::move(icon);
    // A newer refresh, or the bar gone meanwhile, has the last word.
    if (self->InstanceId() != instanceId || self->refreshes != refresh) co_return;
    ESQuestBarViewComponent* view = View(*self);
    ESTextWithShadow* amount = view == nullptr ? nullptr : view->ESRewardNum();
    // Looked up again, since the pointer from before the wait may be out of date.
    scene = EntitySceneHelper::DomainScene(*self);
    if (amount != nullptr && scene != nullptr) ESTextWithShadowSystem::SetText(*amount, QuestBarText::RewardAmount(*scene, reward));
    RefreshCount(*self);
}

void ESQuestBarSystem::RefreshCount(ESQuestBar& self) {
    Quest* quest = GetQuest(self);
    const DocQuest* row = quest == nullptr ? nullptr : quest->DocData();
    ESQuestBarViewComponent* view = View(self);
    if (row == nullptr || view == nullptr) return;
    if (ESProgressBar* bar = view->ESProgressBar()) {
        WeakRef<ESQuestBar> weak(self);
        // The callback captures no quest: RefreshProgress asks for the bar's quest when the fill
        // ends, so it judges the one shown by then. The description below does not wait for the
        // animation.
        ESProgressBarSystem::SetFillAmountAnim(*bar, QuestSystem::GetProgressPercentage(*quest), [weak] {
            if (ESQuestBar* live = weak.Get()) RefreshProgress(*live);
        });
    }
    if (ESTextWithShadow* desc = view->ESQuestDesc()) {
        const std::vector<std::string> args = QuestBarText::DescriptionArgs(*quest);
        FormatArgs formatArgs(args.begin(), args.end());
        ESTextWithShadowSystem::SetTextL10N(*desc, row->Info, formatArgs);
    }
}

void ESQuestBarSystem::RefreshProgress(ESQuestBar& self) {
    Quest* quest = GetQuest(self);
    ESQuestBarViewComponent* view = View(self);
    if (view == nullptr) return;
    // Without a quest this is false, which leaves the progress bar on and the button off; the two
    // are always set to opposite states.
    const bool claimable = quest != nullptr && QuestSystem::CanFinish(*quest);
    SetShown(view->E_FinishBgImage(), claimable);
    SetShown(view->EG_XingXing(), claimable);
    SetShown(view->E_ButtonButton(), claimable);
    if (ESProgressBar* bar = view->ESProgressBar()) ESProgressBarSystem::SetActive(*bar, !claimable);
    RefreshGuide(Ref<ESQuestBar>(self)).Coroutine();
}

KivTask<> ESQuestBarSystem::RefreshGuide(Ref<ESQuestBar> self) {
    Quest* quest = GetQuest(*self);
    if (quest == nullptr) co_return;
    // The finger goes as soon as either condition for it fails: a first claim has been made, or
    // the quest cannot be claimed.
    if (HasClaimedOnce(*self) || !QuestSystem::CanFinish(*quest)) {
        if (HasFinger(*self)) self->beginnerGuideFingerView->Dispose();
        co_return;
    }
    if (HasFinger(*self)) co_return;
    auto* finger = self->AddChild<BeginnerGuideFingerView>();
    // Stored before the load is awaited, so a second call during the load sees a finger through
    // HasFinger and does not add another.
    self->beginnerGuideFingerView = Ref<BeginnerGuideFingerView>(*finger);
    // The local reference keeps hold of this finger across the wait, whatever the field refers to
    // by then.
    Ref<BeginnerGuideFingerView> ref(*finger);
    ESQuestBarViewComponent* view = View(*self);
    Platform::RectTransform* anchor = view == nullptr ? nullptr : view->EG_Guide();
    KivTask<> load = BeginnerGuideFingerViewSystem::Load(ref, anchor == nullptr ? nullptr : &anchor->GetNode(), nullptr);
    co_await std::move(load);
    if (!ref->IsDisposed()) BeginnerGuideFingerViewSystem::PlayAnim(*ref);
}

void ESQuestBarSystem::ClickFinish(ESQuestBar& self) {
    Quest* quest = GetQuest(self);
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    // Checked again at the click, because the button's state dates from the last RefreshProgress
    // and the quest may have changed since.
    if (quest == nullptr || scene == nullptr || !QuestSystem::CanFinish(*quest)) return;
    QuestHelper::GetQuestReward(*scene, quest->configId);
}

void ESQuestBarSystem::OnFinish(ESQuestBar& self, const Quest& quest) {
    // Must come before RefreshGuide, which reads this stat to decide whether the finger goes.
    if (GameStatsComponent* stats = UnitHelper::GetMyGameStats(self)) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasFinishQuest);
    // Runs before Refresh, as the flight starts from the reward icon's position while the bar
    // still shows the claimed quest.
    if (const DocQuest* row = quest.DocData()) Fly(self, row->Reward);
    Ref<ESQuestBar> ref(self);
    RefreshGuide(ref).Coroutine();
    Refresh(ref).Coroutine();
}

} // namespace Quarvel

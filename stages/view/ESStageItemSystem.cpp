/*
 * Fills the stage card and takes the player from Go into the race. ShowWindowAsync binds the
 * chapter's current stage, loads its pictures and ends in Refresh, which offers Go or the advert
 * button depending on the stage's cool-down timer. While the card is shown, Update keeps the
 * advert caption in step with that timer. OnGo pays, shows the spent fuel for a moment and runs
 * IntoRace inside the screen switch; isGo blocks further taps from the payment until a failed
 * entry or a new show. The coroutines recheck their entities after waiting, since these may be
 * disposed meanwhile.
 */
#include "stages/view/ESStageItem.h"

#include "ads/ADSdkWrapper.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "merge/window/UIMerge.h"
#include "platform/Asset.h"
#include "core/StringFormat.h"
#include "stages/Chapter.h"
#include "stages/MapHelper.h"
#include "stages/SubStage.h"
#include "stages/view/StageCardLine.h"
#include "race/window/UISecondaryPlay.h"
#include "stages/view/StageTimeText.h"
#include "stages/view/SubStageView.h"
#include "stages/window/UIStage.h"
#include "stages/window/UIStageSelect.h"
#include "tables/NumberUnitConversion.h"
#include "tables/Tables.h"
#include "ui/RichTextHelper.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/ScreenSwitch.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UICurrencyBar.h"
#include "world/PetrolComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"
#include "world/window/UIGetGas.h"
#include "world/window/UIMain.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

// A disposed stage counts as none, so the button handlers and refreshes can test one pointer.
Stage* StageOf(const ESStageItem& self) { return self.stage && !self.stage->IsDisposed() ? self.stage.get() : nullptr; }

void Show(Platform::Image* image, bool shown) {
    if (image != nullptr && image->GetNode().ActiveSelf() != shown) image->GetNode().SetActive(shown);
}
void Show(Platform::TextLabel* label, bool shown) {
    if (label != nullptr && label->GetNode().ActiveSelf() != shown) label->GetNode().SetActive(shown);
}

// Children of a group switched by their index; how many are shown.
template <class Rule>
int SwitchChildren(Platform::Node* group, Rule shown) {
    // A missing group counts as no children shown, and the texts built from the count then say 0.
    if (group == nullptr) return 0;
    int count = 0;
    for (size_t i = 0; i < group->ChildCount(); ++i) {
        Platform::Node* child = group->Child(i);
        const bool on = shown(static_cast<int>(i));
        if (child->ActiveSelf() != on) child->SetActive(on);
        // Counts what the rule accepts among the children that exist, so the result cannot exceed
        // the child count even if the rule would accept more.
        count += on ? 1 : 0;
    }
    return count;
}

// Loads one picture into the card and tells the caller whether it may go on. The key is taken by
// value, so the coroutine owns its text across the wait. An empty key leaves the image as it is
// and still counts as success while the card lives.
KivTask<bool> LoadSprite(Ref<ESStageItem> card, std::string key, Platform::Image* image) {
    if (key.empty()) co_return !card->IsDisposed();
    const int64_t instance = card->InstanceId();
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*card, "ESStageItem.LoadSprite"));
    Platform::Sprite* sprite = co_await AssetManagementHelper::LoadAssetAsync<Platform::Sprite>(scene, card->Id, key, false);
    // The instance id from before the load is compared as well, so a sprite requested for one life
    // of the card is not put into a later one. The raw image pointer is touched only after this
    // check.
    if (card->IsDisposed() || card->InstanceId() != instance) co_return false;
    if (image != nullptr) image->sprite = sprite;
    co_return true;
}

GameStatsComponent* Stats(const Entity& anyEntity) {
    Unit* player = UnitHelper::GetMyUnit(anyEntity);
    return player == nullptr ? nullptr : player->GetComponent<GameStatsComponent>();
}

// Switches on the one label that matches the type and the other three off; a type outside the
// table leaves all four off.
void SetTypeLabels(ESStageItemViewComponent& view, StageType type) {
    const std::pair<ESTextWithShadow*, StageType> labels[] = {{view.ESStageTypeNameNovice(), StageType::Novice},
                                                              {view.ESStageTypeNamePro(), StageType::Pro},
                                                              {view.ESStageTypeNameElite(), StageType::Elite},
                                                              {view.ESStageTypeNameInferno(), StageType::Inferno}};
    for (const auto& [label, labelType] : labels)
        if (label != nullptr) ESTextWithShadowSystem::SetActive(*label, labelType == type);
}

void SetValue(ESTextWithShadow* widget, const std::string& text) {
    if (widget != nullptr) ESTextWithShadowSystem::SetText(*widget, text);
}

// The texts and switches of the card that need no asset.
void FillTexts(ESStageItemViewComponent& view, const Chapter& chapter, Stage& stage) {
    if (ESTextWithShadow* name = view.ESStageName()) ESTextWithShadowSystem::SetTextL10N(*name, chapter.DocData().Name);
    SubStage* sub = StageSystem::GetCurrent(stage);
    // The rest of the card is read from the sub-stage, so a stage without one is an error and not
    // an empty card.
    if (sub == nullptr) throw std::logic_error("stage " + std::to_string(stage.configId) + " has no current sub-stage");
    const int32_t intensity = SubStageSystem::GetLevel(*sub);
    Platform::Node* stars = view.EG_Star() == nullptr ? nullptr : &view.EG_Star()->GetNode();
    // With intensity 2 the rule accepts indexes 0 to 6, which is seven stars; with 0 it accepts 0
    // to 4, the five basic ones.
    const int shownStars = SwitchChildren(stars, [intensity](int i) { return ESStageItemSystem::StarShown(i, intensity); });
    StageCardLine::Set(stars, "stars " + std::to_string(shownStars));
    SetValue(view.ESMoneyValue(), RichTextHelper::GetMoneyFormat2(NumberUnitConversion::ToUnit(SubStageSystem::GetMoneyReward(*sub), 1000, 3)));
    const auto& rewards = sub->DocData().WinRewards;
    // Only the first win reward is shown as coins; an empty list shows 0.
    const double coins = rewards.empty() ? 0 : rewards.front().Count;
    SetValue(view.ESGemValue(), RichTextHelper::GetGemFormat(NumberUnitConversion::ToUnit(coins, 1000, 3)));
    if (Platform::TextLabel* fuel = view.E_PhysicalValueText()) fuel->SetText(std::to_string(StageSystem::GetCost(stage)));
    const int completed = static_cast<int>(stage.completedChildDict.size());
    Platform::Node* marks = view.E_LevelProgressBgImage() == nullptr ? nullptr : &view.E_LevelProgressBgImage()->GetNode();
    // Marks fill from the left: two completed sub-stages light children 0 and 1, and with four in
    // childDict the line reads "progress 2 of 4".
    const int shownMarks = SwitchChildren(marks, [completed](int i) { return i < completed; });
    StageCardLine::Set(marks, "progress " + std::to_string(shownMarks) + " of " + std::to_string(stage.childDict.size()));
    SetValue(view.ESSpeed(), StringFormat::Format("{0}", {SubStageSystem::GetAISpeed(*sub)}));
    SetTypeLabels(view, sub->DocData().StageType);
}

UIComponent* Windows(const Entity& anyEntity) { return UIClickFeedback::WindowManager(anyEntity); }

// Returns the fuel of a failed entry. A cost of zero or less adds nothing, and without a petrol
// component there is nowhere to put it.
void GiveBack(const Entity& anyEntity, int32_t cost) {
    if (cost <= 0) return;
    if (PetrolComponent* petrol = PetrolComponentSystem::GetMy(anyEntity)) PetrolComponentSystem::AddPetrol(*petrol, cost);
}

// The race scene's steps after the switch has covered the screen.
KivTask<bool> IntoRace(Ref<UIComponent> ui, Ref<Stage> stage) {
    // The idle world's windows and the two stage windows are all closed before the race appears.
    // The exceptions below come after this, so they rely on the screen switch to restore the
    // world.
    for (UIComponentSystem::WindowKey id : {&UIMain::StaticType(), &UIMerge::StaticType(), &UICurrencyBar::StaticType(),
                                            &UIStageSelect::StaticType(), &UIStage::StaticType()})
        UIComponentSystem::HideWindow(*ui, id);
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(*stage, "ESStageItem.EnterRace");
    World* world = WorldComponentSystem::GetCurrent(scene);
    if (world == nullptr) throw std::logic_error("EnterRace: no current world");
    WorldSystem::Hide(*world);
    SubStage* sub = StageSystem::GetCurrent(*stage);
    if (sub == nullptr) throw std::logic_error("EnterRace: stage " + std::to_string(stage->configId) + " has no current sub-stage");
    // Held as a Ref because each wait below is followed by a check whether this sub-stage was
    // disposed.
    Ref<SubStage> race(*sub);
    // Comes before either way of showing the race, so both the view and the plain map path start
    // from an initialised sub-stage.
    SubStageSystem::InitRace(*race);
    // The race scene: the sub-stage's view enters the stage's map, finds the track, loads the
    // units and readies the race manager; a tree without views only enters the map.
    SubStageView* view = race->GetComponent<SubStageView>();
    if (view != nullptr) {
        KivTask<> shown = SubStageViewSystem::Show(Ref<SubStageView>(*view), false);
        co_await std::move(shown);
    } else {
        KivTask<> entered = MapHelper::EnterMap(Ref<EntityScene>(scene), stage->DocData().MapId);
        co_await std::move(entered);
        // Checked here as well as below, because SubStageSystem::Show uses the sub-stage straight
        // after the wait.
        if (race->IsDisposed()) co_return false;
        SubStageSystem::Show(*race);
    }
    if (race->IsDisposed()) co_return false;
    KivTask<> opened = UIComponentSystem::ShowWindowVoid(ui, &UISecondaryPlay::StaticType(), nullptr);
    co_await std::move(opened);
    if (race->IsDisposed()) co_return false;
    // Looked up again, since the view component may have gone during the waits and the earlier
    // pointer would be stale.
    view = race->GetComponent<SubStageView>();
    if (view != nullptr) SubStageViewSystem::StartRace(*view);
    // Set last, after the race window is open and the view has started, so the flag is not raised
    // on an entry that stopped earlier.
    race->isStart = true;
    co_return true;
}

} // namespace

void ESStageItemSystem::RegisterUIEvent(ESStageItem& self) {
    ESStageItemViewComponent* view = View(self);
    if (view == nullptr) return;
    // The listeners hold a Ref and ask whether the card was disposed, because a tap can arrive
    // after the card has gone.
    Ref<ESStageItem> card(self);
    if (ESGetBtn* go = view->ESGetBtn())
        ESGetBtnSystem::AddListener(*go, [card] {
            if (!card->IsDisposed()) OnGo(card).Coroutine();
        });
    if (ESAdGetBtn* ad = view->ESAdGetBtn())
        ESAdGetBtnSystem::AddListener(*ad, [card] {
            if (!card->IsDisposed()) OnAd(*card);
        });
}

KivTask<> ESStageItemSystem::ShowWindowAsync(Ref<ESStageItem> self, Entity* context) {
    auto* chapter = dynamic_cast<Chapter*>(context);
    if (chapter == nullptr) co_return;
    Ref<Chapter> shown(*chapter);
    // Shown from here on, before the pictures arrive, so Update may already write the advert
    // caption while they load.
    self->isShow = true;
    // A new show lifts the tap block that a successful entry leaves in place.
    self->isGo = false;
    self->shownRestSeconds = -1;
    Stage* stage = ChapterSystem::GetCurrent(*shown);
    // A chapter without a current stage clears the old one, so the buttons cannot act on the stage
    // of an earlier chapter.
    self->stage = stage == nullptr ? Ref<Stage>() : Ref<Stage>(*stage);
    ESStageItemViewComponent* view = View(*self);
    if (stage == nullptr || view == nullptr) co_return;
    // The stage and chapter are kept as Refs across the loads, since the raw pointers alone could
    // not tell whether they were disposed.
    Ref<Stage> kept(*stage);
    // A false result means the card was disposed or reborn, and then view must not be used. The
    // texts wait for this first picture but not for the weather and background ones.
    const bool loaded = co_await LoadSprite(self, kept->DocData().MapIcon, view->E_MapImage());
    if (!loaded || kept->IsDisposed() || shown->IsDisposed()) co_return;
    FillTexts(*view, *shown, *kept);
    const DocMap* map = T().TbMap.GetOrDefault(kept->DocData().MapId);
    // Without a map row the two map pictures are skipped and the card is still finished.
    if (map != nullptr) {
        const bool weather = co_await LoadSprite(self, map->WeatherIcon, view->E_WeatherIconImage());
        if (!weather) co_return;
        const bool background = co_await LoadSprite(self, map->StageBg, view->E_MapBgImage());
        if (!background) co_return;
    }
    // Runs after the waits, so the choice of button follows the timer as it is now and not as it
    // was when the card opened.
    Refresh(*self);
    RefreshGuide(*self);
}

void ESStageItemSystem::Refresh(ESStageItem& self) {
    if (!self.isShow) return;
    ESStageItemViewComponent* view = View(self);
    Stage* stage = StageOf(self);
    if (view == nullptr || stage == nullptr) return;
    const bool cooling = StageSystem::HasTimer(*stage);
    if (ESAdGetBtn* ad = view->ESAdGetBtn()) ESAdGetBtnSystem::SetActive(*ad, cooling);
    if (ESGetBtn* go = view->ESGetBtn()) ESGetBtnSystem::SetActive(*go, !cooling);
    // The fuel price goes with Go, since nothing is paid while the stage cools down.
    Show(view->E_PhysicalStrengthImage(), !cooling);
    // Forgetting the shown second makes the caption be written again at once, even when the time
    // left has not changed since the last write.
    self.shownRestSeconds = -1;
    if (cooling) RefreshTimeText(self);
}

void ESStageItemSystem::RefreshTimeText(ESStageItem& self) {
    Stage* stage = StageOf(self);
    ESStageItemViewComponent* view = View(self);
    if (stage == nullptr || view == nullptr) return;
    // No timer counts as 0 milliseconds left.
    const int64_t rest = StageSystem::HasTimer(*stage) ? StageSystem::GetRestTime(*stage) : 0;
    // The caption only changes with its whole seconds; an unchanged one is not formatted again.
    const int64_t seconds = rest / 1000;
    // A rest of 5900 and one of 5100 both give 5, so the caption is written at the first and again
    // only when the rest falls below 5000.
    if (seconds == self.shownRestSeconds) return;
    self.shownRestSeconds = seconds;
    if (ESAdGetBtn* ad = view->ESAdGetBtn()) ESAdGetBtnSystem::SetText(*ad, StageTimeText::Remaining(rest));
}

void ESStageItemSystem::RefreshGuide(ESStageItem& self) {
    GameStatsComponent* stats = Stats(self);
    // Missing stats count as having gone already, which leaves the finger out.
    const bool went = stats == nullptr || GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasGoStage);
    Stage* stage = StageOf(self);
    // The finger points at Go only when the fuel suffices; once it does not, the code below
    // removes a finger shown earlier.
    if (!went && stage != nullptr && StageSystem::CanCost(*stage)) {
        if (self.beginnerGuideFingerView && !self.beginnerGuideFingerView->IsDisposed()) return;
        ESStageItemViewComponent* view = View(self);
        Platform::RectTransform* anchor = view == nullptr ? nullptr : view->EG_Guild();
        BeginnerGuideFingerView* finger = self.AddChild<BeginnerGuideFingerView>();
        // Stored before loading starts, so a second call finds the live finger and adds none.
        self.beginnerGuideFingerView = Ref<BeginnerGuideFingerView>(*finger);
        BeginnerGuideFingerViewSystem::Load(Ref<BeginnerGuideFingerView>(*finger), anchor == nullptr ? nullptr : &anchor->GetNode(), nullptr)
            .Coroutine();
        return;
    }
    if (self.beginnerGuideFingerView && !self.beginnerGuideFingerView->IsDisposed()) self.beginnerGuideFingerView->Dispose();
    self.beginnerGuideFingerView = {};
}

KivTask<> ESStageItemSystem::OnGo(Ref<ESStageItem> self) {
    // A tap during the fuel text or the switch stops here, so one entry is paid for once.
    if (self->isGo) co_return;
    Stage* stage = StageOf(*self);
    if (stage == nullptr) co_return;
    // Read once before paying, so the text and a later refund use the same amount.
    const int32_t cost = StageSystem::GetCost(*stage);
    // A failed payment opens the fuel window and leaves isGo false, so Go works again as soon as
    // there is fuel.
    if (!StageSystem::Cost(*stage)) {
        if (UIComponent* ui = Windows(*self)) UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(*ui), &UIGetGas::StaticType(), nullptr).Coroutine();
        co_return;
    }
    // Set before the first wait, because further taps can arrive while the coroutine is suspended.
    self->isGo = true;
    UIClickFeedback::VibrateAndSound();
    if (GameStatsComponent* stats = Stats(*self)) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasGoStage);
    ESStageItemViewComponent* view = View(*self);
    if (Platform::TextLabel* paid = view == nullptr ? nullptr : view->E_GasTextText()) {
        paid->SetText(RichTextHelper::GetGasFormat("-" + std::to_string(cost)));
        Show(paid, true);
    }
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    // Leaves the spent fuel readable for GasTextMs, 500 milliseconds, before the screen is
    // covered; without a timer component the entry starts at once.
    if (time != nullptr && time->ScaleTimerComponent) co_await ScaleTimerComponentSystem::WaitAsync(time->ScaleTimerComponent, GasTextMs);
    if (self->IsDisposed()) co_return;
    // Fetched again, because the earlier pointer dates from before the wait.
    view = View(*self);
    if (view != nullptr) Show(view->E_GasTextText(), false);
    KivTask<bool> entry = EnterRace(self);
    const bool entered = co_await std::move(entry);
    if (entered || self->IsDisposed()) co_return;
    // The entry failed and the switch put the player back in the world: the fuel comes back and
    // Go can be pressed again.
    GiveBack(*self, cost);
    // Reached only after a failed entry; after a successful one the flag stays set until the card
    // is shown again.
    self->isGo = false;
}

KivTask<bool> ESStageItemSystem::EnterRace(Ref<ESStageItem> self) {
    UIComponent* ui = Windows(*self);
    Stage* stage = StageOf(*self);
    // Returning false here counts as a failed entry, so OnGo gives the fuel back just as it does
    // when the switch fails.
    if (ui == nullptr || stage == nullptr) co_return false;
    Ref<UIComponent> windows(*ui);
    Ref<Stage> raced(*stage);
    // IntoRace receives its own copies of both Refs, so it does not need the lambda's captures
    // once it has been started.
    KivTask<bool> switched = ScreenSwitch::Run(windows, [windows, raced] { return IntoRace(windows, raced); });
    const bool entered = co_await std::move(switched);
    co_return entered;
}

void ESStageItemSystem::OnAd(ESStageItem& self) {
    AdViewComponent* ads = AdViewComponentSystem::Current();
    Ref<ESStageItem> card(self);
    if (ads != nullptr)
        AdViewComponentSystem::ShowRewarded(*ads, T().TbAdEventConfig.SkipRaceCoolDownAdReward, [card] {
            // The advert can outlast the card, and in that case the cool-down is left as it is.
            if (card->IsDisposed()) return;
            if (Stage* stage = StageOf(*card)) StageSystem::FinishCoolDown(*stage);
            // Follows FinishCoolDown, because Refresh reads the timer to decide whether Go
            // replaces the advert button.
            Refresh(*card);
            ADSdkWrapper::TrackCustomEvent(T().TbDesignEventConfig.UnlockMergeGridAd);
        }, nullptr, true);
    UIClickFeedback::VibrateAndSound();
}

void ESStageItemSystem::ESStageItemUpdateSystem::Update(ESStageItem& self) {
    if (!self.isShow) return;
    Stage* stage = StageOf(self);
    // Only the caption is updated here; swapping the advert button for Go is left to Refresh.
    if (stage != nullptr && StageSystem::HasTimer(*stage)) RefreshTimeText(self);
}

} // namespace Quarvel

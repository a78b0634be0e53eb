/*
 * Runs the window for a newly reached part, from choosing the cells to paying the reward. Showing
 * it sets the buttons by advert state and fills mergeGrids, while Refresh draws the icon, pending
 * rewards and no-thanks amount for itemId, which must be set first. The advert and plain claims
 * both end in ClaimAdReward, and no-thanks pays the small reward instead; each then plays the
 * money flight and closes. Hiding resets itemId and clears the cell lists, which is also how
 * widgets still loading learn that they are no longer wanted.
 */
#include "merge/window/UIMergeNewLevel.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/rewards/RewardHelper.h"
#include "cars/view/StoreCardText.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntitySceneHelper.h"
#include "core/TypeRegistry.h"
#include "merge/view/ESNewPartBtn.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "merge/MergeLevelRewardComponent.h"
#include "merge/window/NewMergeItemEventEventShowNewItemWindow.h"
#include "tables/NumberUnitConversion.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/media/ParticleHelper.h"
#include "ui/widget/RewardGridFactory.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIShown.h"
#include "ui/window/UIViewAttribute.h"
#include "ui/window/UIWindowClose.h"
#include "world/view/CurrencyBarFlyTarget.h"

#include <algorithm>
#include <string>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

// Goes through the client scene, since the board is looked up there. Null when there is no client
// scene or no board.
MergeGridComponent* Board(const Entity& entity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(entity);
    return client != nullptr ? MergeGridComponentSystem::GetMy(*client) : nullptr;
}

} // namespace

void UIMergeNewLevelSystem::RegisterUIEvent(UIMergeNewLevel& self) {
    UIMergeNewLevelViewComponent* view = View(self);
    if (view == nullptr) return;
    // Each listener holds a Ref and checks it, as a click can arrive after the window is disposed.
    Ref<UIMergeNewLevel> window(self);
    if (ESAdGetBtn* ad = view->ESAdGetBtn()) ESAdGetBtnSystem::AddListener(*ad, [window] {
        if (!window->IsDisposed()) GetAdReward(*window);
    });
    if (ESGetBtn* get = view->ESGetBtn()) ESGetBtnSystem::AddListener(*get, [window] {
        if (!window->IsDisposed()) GetReward(*window);
    });
    // Straight on the button: this no-thanks does not count toward the interstitial pacing.
    ESNoThanksBtn* noThanks = view->ESNoThanksBtn();
    ESNoThanksBtnViewComponent* noThanksView = noThanks != nullptr ? ESNoThanksBtnSystem::View(*noThanks) : nullptr;
    if (noThanksView != nullptr) ESWidgetHelper::ReplaceListener(noThanksView->E_NothanksButtonButton(), [window] {
        if (!window->IsDisposed()) OnNoThanks(*window);
    });
}

KivTask<> UIMergeNewLevelSystem::ShowWindowAsync(Ref<UIMergeNewLevel> self, Entity* context) {
    UIMergeNewLevelViewComponent* view = View(*self);
    if (view == nullptr) co_return;
    const bool adsOn = AdComponentSystem::IsAdEnable();
    // Both areas are shown again at every opening, because BeginnerGuideShow may have hidden the
    // extra rewards the time before.
    SetShown(view->EG_DownArea(), true);
    SetShown(view->EG_ExtraReward(), true);
    if (ESNoThanksBtn* noThanks = view->ESNoThanksBtn()) {
        ESNoThanksBtnSystem::SetActive(*noThanks, adsOn);
        ESNoThanksBtnSystem::ShowWindow(*noThanks, context);
    }
    if (ESAdGetBtn* ad = view->ESAdGetBtn()) ESAdGetBtnSystem::SetActive(*ad, adsOn);
    // Opposite of the advert button, so a normal opening offers exactly one main claim.
    if (ESGetBtn* get = view->ESGetBtn()) ESGetBtnSystem::SetActive(*get, !adsOn);
    LoadReward(*self);
}

// Appends to mergeGrids and does not empty it first, so the previous opening must have been
// cleared by HideWindow. Without a board the window opens with no upgrade cells.
void UIMergeNewLevelSystem::LoadReward(UIMergeNewLevel& self) {
    MergeGridComponent* board = Board(self);
    if (board == nullptr) return;
    const std::vector<MergeGrid*> chosen = MergeGridComponentSystem::GetSomeLowestLevelGrid(*board, T().TbMergeConfig.NewLevelItemRewardCount);
    for (MergeGrid* grid : chosen) {
        // Kept at once: the claim works on every chosen cell, also one whose widget still loads.
        self.mergeGrids.emplace_back(*grid);
        // Not awaited: the widgets load side by side and the window does not wait for them.
        NewGrid(Ref<UIMergeNewLevel>(self), Ref<MergeGrid>(*grid)).Coroutine();
    }
}

KivTask<> UIMergeNewLevelSystem::NewGrid(Ref<UIMergeNewLevel> self, Ref<MergeGrid> grid) {
    UIMergeNewLevelViewComponent* view = View(*self);
    Platform::RectTransform* row = view != nullptr ? view->EG_RewardsGrid() : nullptr;
    if (row == nullptr) co_return;
    // Held from before the load, because the instance has to be released through the scene even if
    // the window is gone by then.
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "UIMergeNewLevelSystem.NewGrid"));
    KivTask<Platform::Node*> made = AssetManagementHelper::InstantiateAsync(scene, ESEquipRewardGrid::Key, &row->GetNode(), false);
    Platform::Node* object = co_await std::move(made);
    // ClearCells empties mergeGrids, so a load that ends after hiding no longer finds its cell
    // here. The disposed test comes first, as the list may only be read on a live window.
    const bool stillChosen = !self->IsDisposed() && std::find(self->mergeGrids.begin(), self->mergeGrids.end(), grid) != self->mergeGrids.end();
    if (!stillChosen) {
        // Hidden while the object was made.
        if (object != nullptr) AssetManagementHelper::ReleaseInstance(*scene, object);
        co_return;
    }
    Ref<ESEquipRewardGrid> cell(*self->AddChild<ESEquipRewardGrid>());
    // The view component is attached before ShowWindowAsync, so the cell has its view when it
    // starts to show.
    cell->AddComponent<ESEquipRewardGridViewComponent>(object);
    cell->data = grid;
    cell->obj = object;
    ESEquipRewardGridSystem::ShowWindowAsync(cell, nullptr).Coroutine();
    // Listed so that ClearCells disposes the widget together with the others.
    self->esEquipRewardGrids.push_back(cell);
}

KivTask<> UIMergeNewLevelSystem::Refresh(Ref<UIMergeNewLevel> self) {
    UIMergeNewLevelViewComponent* view = View(*self);
    if (self->itemId == 0 || view == nullptr) co_return;
    // Remembered to tell, after each reward cell is built, whether the window still shows the same
    // part. Hiding sets itemId to 0 and a later opening may set another part, and either one stops
    // the loop.
    const int64_t instanceId = self->InstanceId();
    const int32_t itemId = self->itemId;
    const DocItem* item = ItemHelper::GetItemDoc(itemId);
    std::string icon = item != nullptr ? item->Icon : std::string();
    KivTask<bool> loaded = StoreCardText::LoadSprite(Ref<Entity>(*self), std::move(icon), view->E_MergeBeforeImage());
    const bool set = co_await std::move(loaded);
    if (!set) co_return;
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(*self, "UIMergeNewLevelSystem.Refresh");
    // Read once before the loop, so all income-based cells of one refresh use the same rate.
    const double income = NumericHelper::GetPerSecondIncome(scene);
    MergeGridComponent* board = Board(*self);
    auto* reward = board != nullptr ? board->GetComponent<MergeLevelRewardComponent>() : nullptr;
    Platform::RectTransform* row = view->EG_RewardsGrid();
    const std::vector<DocReward> pending =
        reward != nullptr ? MergeLevelRewardComponentSystem::PendingRewards(*reward, itemId) : std::vector<DocReward>{};
    for (const DocReward& data : pending) {
        // Without a row the reward cells are left out, but the no-thanks amount below is still
        // set.
        if (row == nullptr) break;
        Ref<ESRewardGrid> cell(*self->AddChild<ESRewardGrid>());
        // Listed before it is built, so hiding the window in the middle of the build still
        // disposes this cell.
        self->esRewardGrids.push_back(cell);
        KivTask<> built = RewardGridFactory::NewRewardGrid(cell, RewardGridFactory::Key, &row->GetNode(), data);
        co_await std::move(built);
        // Stops before touching the cell, which ClearCells may already have disposed.
        if (self->InstanceId() != instanceId || self->itemId != itemId) co_return;
        // Count is a number of seconds for this type, so the text is replaced by the money it is
        // worth: an income of 50 and a Count of 120 show 6000.
        if (data.Type == ERewardType::MoneyPerSecond && !cell->IsDisposed())
            ESRewardGridSystem::SetText(*cell, income * static_cast<double>(data.Count));
    }
    if (Platform::TextLabel* money = view->E_MoneyTextText()) money->SetText(NumberUnitConversion::ToUnit(NoThanksAmount(*self), 1000, 3));
}

// An income of 50 per second and a Count of 60 give 3000. Without a client scene the income counts
// as 0, and so does the amount.
double UIMergeNewLevelSystem::NoThanksAmount(const Entity& anyEntity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(anyEntity);
    const double income = client != nullptr ? NumericHelper::GetPerSecondIncome(*client) : 0;
    return income * static_cast<double>(T().TbMergeConfig.MergeLevelReward.Count);
}

void UIMergeNewLevelSystem::GetAdReward(UIMergeNewLevel& self) {
    UIClickFeedback::VibrateAndSound();
    AdViewComponent* ads = AdViewComponentSystem::Current();
    if (ads == nullptr) return;
    Ref<UIMergeNewLevel> window(self);
    // The part of this opening, whatever the window shows when the advert ends.
    const int32_t itemId = self.itemId;
    // Everything in the callback runs only once the reward is granted. Until then nothing is paid
    // and the window stays open. The claim comes before OnClose, because hiding empties the list
    // of cells it works on.
    AdViewComponentSystem::ShowRewarded(*ads, T().TbAdEventConfig.NewMergeItemAdReward, [window, itemId] {
        if (window->IsDisposed()) return;
        ClaimAdReward(*window, itemId);
        ADSdkWrapper::TrackCustomEvent(T().TbDesignEventConfig.MergeNewLevelRewardAd);
        OnClose(*window);
    }, nullptr, true);
}

// Claims first and hides second: HideWindow sets itemId to 0 and drops the chosen cells, which
// would leave nothing to claim.
void UIMergeNewLevelSystem::GetReward(UIMergeNewLevel& self) {
    UIClickFeedback::VibrateAndSound();
    // No analytics event: nothing was watched.
    ClaimAdReward(self, self.itemId);
    BeginnerGuideHide(self);
}

void UIMergeNewLevelSystem::BeginnerGuideHide(UIMergeNewLevel& self) {
    UIClickFeedback::VibrateAndSound();
    UIMergeNewLevelViewComponent* view = View(self);
    // The claim button is switched off before the window is hidden. The next ShowWindowAsync sets
    // it again by the advert state.
    if (ESGetBtn* get = view != nullptr ? view->ESGetBtn() : nullptr) ESGetBtnSystem::SetActive(*get, false);
    OnClose(self);
}

void UIMergeNewLevelSystem::OnNoThanks(UIMergeNewLevel& self) {
    UIClickFeedback::VibrateAndSound();
    if (EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self)) {
        // The part's reward is declined for the small one: it leaves the saved list, or every
        // restart would bring its button back to pay the small reward again.
        MergeGridComponent* board = MergeGridComponentSystem::GetMy(*client);
        auto* reward = board != nullptr ? board->GetComponent<MergeLevelRewardComponent>() : nullptr;
        // Has to run before OnClose, which resets the itemId used here. The chosen cells are not
        // upgraded on this path.
        if (reward != nullptr) MergeLevelRewardComponentSystem::TakeNewPart(*reward, self.itemId);
        RewardHelper::GetReward(*client, T().TbMergeConfig.MergeLevelReward, 1);
    }
    // Outside the block above, though FlyMoney looks for the client scene itself and does nothing
    // without one.
    FlyMoney(self);
    OnClose(self);
}

// Takes the part as a parameter, since an advert claim must use the part remembered at the click
// rather than the window's current one.
void UIMergeNewLevelSystem::ClaimAdReward(UIMergeNewLevel& self, int32_t itemId) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    if (client == nullptr) return;
    // A copy, so the claim keeps its full list even if the window is hidden and ClearCells empties
    // the member while it runs.
    const std::vector<Ref<MergeGrid>> grids = self.mergeGrids;
    // Its part stays saved until now, so a game that ends with the window open keeps the reward.
    MergeHelper::ClaimUpgrade(*client, grids, itemId);
    FlyMoney(self);
}

// Only the visual flight: the money is paid by the callers beforehand, so returning early here
// costs the player nothing.
void UIMergeNewLevelSystem::FlyMoney(UIMergeNewLevel& self) {
    UIMergeNewLevelViewComponent* view = View(self);
    ESGetBtn* get = view != nullptr ? view->ESGetBtn() : nullptr;
    ESGetBtnViewComponent* getView = get != nullptr ? ESGetBtnSystem::View(*get) : nullptr;
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    if (getView == nullptr || !getView->uiTransform || client == nullptr) return;
    // Starts at the plain claim button on every path, even when that button is hidden because
    // adverts are on.
    const Platform::Vec3 start = getView->uiTransform->Position();
    const Platform::Vec3 end = CurrencyBarFlyTarget::Money(*client, start);
    // Runs on without being awaited and holds the scene, not the window, so the callers can close
    // the window straight away.
    ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), start, end, FlyMoneyCount, CurrencyType::Money).Coroutine();
}

void UIMergeNewLevelSystem::OnClose(UIMergeNewLevel& self) {
    HideOwnWindow(self);
}

// Called by the window handler on hiding. The 0 makes a later Refresh return at once and stops one
// that is building reward cells.
void UIMergeNewLevelSystem::HideWindow(UIMergeNewLevel& self) {
    self.itemId = 0;
    ClearCells(self);
}

// Shared by hiding and destroying. A second call finds empty lists and does nothing, so hiding and
// then destroying is fine.
void UIMergeNewLevelSystem::ClearCells(UIMergeNewLevel& self) {
    // The lists are moved out and the members emptied before anything is disposed, so code that
    // runs during Dispose sees no half-cleared lists.
    const std::vector<Ref<ESRewardGrid>> rewards = std::move(self.esRewardGrids);
    const std::vector<Ref<ESEquipRewardGrid>> cells = std::move(self.esEquipRewardGrids);
    self.esRewardGrids.clear();
    self.esEquipRewardGrids.clear();
    self.mergeGrids.clear();
    for (const Ref<ESRewardGrid>& reward : rewards) reward->Dispose();
    for (const Ref<ESEquipRewardGrid>& cell : cells) cell->Dispose();
}

// Changes only what is visible, and must come after ShowWindowAsync, which would set the buttons
// by the advert state again. The chosen cells stay, so the guide's claim upgrades them as usual.
void UIMergeNewLevelSystem::BeginnerGuideShow(UIMergeNewLevel& self) {
    UIMergeNewLevelViewComponent* view = View(self);
    if (view == nullptr) return;
    // The lower area holds the claim button, so it stays; only the other ways out go.
    SetShown(view->EG_ExtraReward(), false);
    SetShown(view->EG_DownArea(), true);
    if (ESAdGetBtn* ad = view->ESAdGetBtn()) ESAdGetBtnSystem::SetActive(*ad, false);
    if (ESNoThanksBtn* noThanks = view->ESNoThanksBtn()) ESNoThanksBtnSystem::SetActive(*noThanks, false);
    if (ESGetBtn* get = view->ESGetBtn()) ESGetBtnSystem::SetActive(*get, true);
}

// Covers a window destroyed without being hidden first, whose cells would otherwise still be
// listed.
void UIMergeNewLevelSystem::UIMergeNewLevelDestroySystem::Destroy(UIMergeNewLevel& self) { ClearCells(self); }

KivTask<> UIMergeNewLevelEventHandler::OnShowWindowAsync(Ref<UIWindow> window, Ref<Entity>) {
    // The window itself is handed on as the context, which reaches the no-thanks button; the
    // caller's own context is not used.
    if (auto* self = window->GetComponent<UIMergeNewLevel>())
        co_await UIMergeNewLevelSystem::ShowWindowAsync(Ref<UIMergeNewLevel>(*self), window.get());
}

// Must run before the window is first opened, since the view and its handler are tied to the
// window's name here. The view and the handler have to be given the same name.
void RegisterMergeNewLevel(TypeRegistry& r) {
    r.Entity<UIMergeNewLevel>();
    r.System<UIMergeNewLevelSystem::UIMergeNewLevelDestroySystem>();
    RegisterWindowView<UIMergeNewLevelViewComponent>(r, "UI_MergeNewLevel");
    r.Attribute<AUIEventAttribute, UIMergeNewLevelEventHandler>(UIMergeNewLevel::StaticType(), "UI_MergeNewLevel");
    RegisterWidgetView<ESEquipRewardGrid, ESEquipRewardGridViewComponent>(r, "ui/objects/ES_EquipRewardGrid");
    r.System<ESEquipRewardGridSystem::ESEquipRewardGridDestroySystem>();
    RegisterWidgetView<ESNewPartBtn, ESNewPartBtnViewComponent>(r, "ui/objects/ES_NewPartBtn");
    r.System<ESNewPartBtnSystem::ESNewPartBtnDestroySystem>();
    r.Event<NewMergeItemEventEventShowNewItemWindow>();
}

} // namespace Quarvel

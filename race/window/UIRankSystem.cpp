/*
 * Fills and runs the leaderboard window from the moment it is shown until the player goes back to
 * the world. ShowWindowAsync raises `showing`, dresses the podium and starts SetData, which builds
 * the rows, plays the player's change of rank and ends in Refresh. Refresh and OnChest then start
 * each other, one chest a round, until none is due and Close appears; Close leads through
 * EnterDriftWorld to LeaveRace. The longer coroutines keep the value `showing` had at their start
 * and compare it through Live, so an old one ends once the window is shown again.
 */
#include "race/window/UIRank.h"
#include "race/window/UISecondaryPlay.h"

#include "blocks/values/NumericHelper.h"
#include "cars/EquipmentComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntitySceneHelper.h"
#include "core/KivQuit.h"
#include "core/LogPrinter.h"
#include "platform/Node.h"
#include "platform/Tweens.h"
#include "race/RankingComponent.h"
#include "tables/rows/ItemRows.h"
#include "race/window/ResultFlyTargets.h"
#include "race/window/UIGameOver.h"
#include "ui/UIUtil.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/media/ParticleHelper.h"
#include "ui/media/SkeletonViewHelper.h"
#include "ui/window/ScreenSwitch.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UICurrencyBar.h"

#include <exception>

namespace Quarvel {

namespace {

// Only how many icons fly: the gems are added separately in OnChest, so this number does not
// change the pay.
constexpr int FlyIcons = 5;
constexpr int64_t ChestHideDelayMs = 1000;

// Disposal is tested first, so `showing` is not read from a window that is gone. A differing
// number means a newer show has taken over the rows and the chest bar.
bool Live(const Ref<UIRank>& self, uint64_t showing) { return !self->IsDisposed() && self->showing == showing; }

UIComponent* WindowsOf(const Entity& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    return client != nullptr ? client->GetComponent<UIComponent>() : nullptr;
}

// Null when the row has no view or no transform; SetY, GetY and MoveY accept that null, so their
// callers need no test.
Platform::RectTransform* RectOf(ESRank& row) {
    ESRankViewComponent* view = ESRankSystem::View(row);
    return view != nullptr && view->uiTransform ? view->uiTransform->Rect() : nullptr;
}

void SetY(Platform::RectTransform* rect, float y) {
    if (rect == nullptr) return;
    const Platform::Vec2 at = rect->anchoredPosition;
    rect->anchoredPosition = Platform::Vec2{at.x, y};
}

float GetY(Platform::RectTransform* rect) { return rect != nullptr ? static_cast<const Platform::Vec2&>(rect->anchoredPosition).y : 0; }

// Moves to an absolute y and keeps x. A duration of zero or less sets the place at once, which
// MoveList uses to shift rows before the climb is seen.
void MoveY(Platform::RectTransform* rect, float y, float duration) {
    if (rect == nullptr) return;
    if (duration <= 0) return SetY(rect, y);
    const Platform::Vec2 at = rect->anchoredPosition;
    Platform::Tweens::DoAnchorPos(&rect->GetNode(), {at.x, y}, duration).SetEase(Platform::Ease::OutQuad).SetLink(&rect->GetNode());
}

// Call it only from inside a catch block: it rethrows the exception being handled to read its
// text, and there is none to rethrow elsewhere. For a type outside std::exception only `what` is
// logged.
void LogStopped(const char* what) {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        LogPrinter::Error(std::string(what) + e.what());
    } catch (...) {
        LogPrinter::Error(what);
    }
}

// The in-place change starts once the rows have been read.
KivTask<> ChangeLater(Ref<ESRank> row) {
    // Rows come from a pool, so after the wait the same object may be serving another entry. The
    // saved id tells the two apart, which IsDisposed alone could not.
    const int64_t instance = row->InstanceId();
    co_await UIUtil::WaitUnscaled(UIRank::ChangeDelayMs);
    if (!row->IsDisposed() && row->InstanceId() == instance) ESRankSystem::PlayChange(row).Coroutine();
}

} // namespace

// The search for the player's rank starts from the SubStage when there is one, otherwise from the
// window itself.
Rank* UIRankSystem::PlayerRank(UIRank& self) { return RankHelper::GetPlayerRank(self.data ? static_cast<const Entity&>(*self.data) : self); }

void UIRankSystem::RegisterUIEvent(UIRank& self) {
    UIRankViewComponent* view = View(self);
    ESCloseBtn* close = view != nullptr ? view->ES_CloseBtn() : nullptr;
    if (close == nullptr) return;
    Ref<UIRank> window(self);
    // The listener can outlive the window, so it holds a Ref and tests it at each press.
    ESCloseBtnSystem::AddListener(*close, [window] {
        if (!window->IsDisposed()) OnClose(*window);
    });
}

KivTask<> UIRankSystem::ShowWindowAsync(Ref<UIRank> self, Ref<Entity> context) {
    // A context that is not a SubStage leaves the `data` of the previous show in place.
    if (auto* sub = dynamic_cast<SubStage*>(context.get())) self->data = Ref<SubStage>(*sub);
    // Must come before SetData starts, because SetData copies the number on its first line and
    // would otherwise count as a part of the previous show.
    ++self->showing;
    self->leaving = false;
    LoadSkeleton(*self);
    self->first = true;
    // Not awaited: the show returns at once while the rows are still being built.
    SetData(self).Coroutine();
    co_return;
}

// Leaves the current parts in `nextSkins` as a side effect. The lists are compared in order, so
// the same parts in another order count as a change; with no equipment the answer is true and the
// car is tried again at the next show.
bool UIRankSystem::PlayerSkinsChanged(UIRank& self) {
    Unit* car = UnitHelper::GetMyCar(self.data ? static_cast<const Entity&>(*self.data) : self);
    auto* equipment = car != nullptr ? car->GetComponent<EquipmentComponent>() : nullptr;
    if (equipment == nullptr) return true;
    EquipmentSlotComponentSystem::GetSkinList(*equipment, nullptr, true, false, self.nextSkins);
    return self.nextSkins != self.skins;
}

void UIRankSystem::LoadSkeleton(UIRank& self) {
    UIRankViewComponent* view = View(self);
    RankingComponent* board = RankHelper::GetRankingComponent(self.data ? static_cast<const Entity&>(*self.data) : self);
    if (view == nullptr || board == nullptr) return;
    Platform::RectTransform* podium[] = {view->EG_FirstCarSkeletonRect(), view->EG_SecondCarSkeletonRect(), view->EG_ThirdCarSkeletonRect()};
    for (int place = 1; place <= 3; ++place) {
        Rank* rank = board->rankDict.Find(place);
        Platform::RectTransform* group = podium[place - 1];
        auto* graphic = group != nullptr ? group->GetNode().GetComponentInChildren<Platform::SkeletonGraphic>(true) : nullptr;
        if (rank == nullptr || graphic == nullptr) continue;
        int32_t& dressed = self.podium[static_cast<size_t>(place - 1)];
        const int32_t wanted = RankSystem::IsPlayer(*rank) ? UIRank::PlayerCar : rank->DocData().UnitId;
        // For a rival the unit row alone decides: a step last dressed as unit 7 is skipped when 7
        // stands there again and redone for unit 9. For the player the id is always PlayerCar, so
        // the parts have to be compared as well.
        if (dressed == wanted && (wanted != UIRank::PlayerCar || !PlayerSkinsChanged(self))) continue;
        LoadSkeleton(self, *rank, *graphic);
        dressed = wanted;
    }
}

void UIRankSystem::LoadSkeleton(UIRank& self, Rank& rank, Platform::SkeletonGraphic& graphic) {
    if (!RankSystem::IsPlayer(rank)) return SkeletonViewHelper::LoadSkinByUnitId(graphic, rank.DocData().UnitId);
    Unit* car = UnitHelper::GetMyCar(self.data ? static_cast<const Entity&>(*self.data) : self);
    auto* equipment = car != nullptr ? car->GetComponent<EquipmentComponent>() : nullptr;
    // Leaves before anything is changed, so the graphic and `skins` keep what they had.
    if (equipment == nullptr) return;
    // The arguments have to match those in PlayerSkinsChanged, or the two lists would differ at
    // each show and the car would be dressed again every time.
    EquipmentSlotComponentSystem::GetSkinList(*equipment, nullptr, true, false, self.nextSkins);
    SkeletonViewHelper::ChangeSkin(graphic, self.nextSkins);
    // `skins` now records what the podium car wears, and the old list's storage goes to
    // `nextSkins` for the next comparison.
    std::swap(self.skins, self.nextSkins);
    if (const DocAnim* anim = UnitHelper::GetUniAnim(car, &car->DocData(), true))
        SkeletonViewHelper::UISkeletonPlayAnim(graphic, anim->IdleAnimation, 1, true);
}

void UIRankSystem::SetCloseShown(UIRank& self, bool shown) {
    UIRankViewComponent* view = View(self);
    if (ESCloseBtn* close = view != nullptr ? view->ES_CloseBtn() : nullptr) ESWidgetHelper::SetRootActive(ESCloseBtnSystem::View(*close), shown);
}

KivTask<> UIRankSystem::SetData(Ref<UIRank> self) {
    const uint64_t showing = self->showing;
    UIRankViewComponent* view = View(*self);
    if (view == nullptr) co_return;
    // The bottom bar stays away until the rows and any climb are done. Close is hidden on its own
    // too, because the bar returns before Refresh has decided whether a chest is due.
    if (Platform::RectTransform* bottom = view->EG_BottomRect()) bottom->GetNode().SetActive(false);
    SetCloseShown(*self, false);
    co_await UIUtil::WaitUnscaled(UIRank::BuildDelayMs);
    if (!Live(self, showing)) co_return;
    auto rows = RankHelper::GetShowRanks(self->data ? static_cast<const Entity&>(*self->data) : *self);
    Rank* player = PlayerRank(*self);
    size_t playerIndex = 0;
    Platform::RectTransform* top = view->EG_TopRankingListRect();
    // The top three use nodes already in the layout, one child each, instead of pooled ones. They
    // are added first so that an index in `esRanks` equals the index in `rows`.
    for (size_t i = 0; i < 3 && i < rows->size() && top != nullptr && i < top->GetNode().ChildCount(); ++i) {
        ESRank* row = self->AddChild<ESRank>(FromPool);
        row->AddComponent<ESRankViewComponent>(FromPool, top->GetNode().Child(i));
        row->data = (*rows)[i];
        ESRankSystem::ShowWindowAsync(*row, nullptr).Coroutine();
        self->esRanks.emplace_back(*row);
        if ((*rows)[i].get() == player) playerIndex = i;
    }
    // Rows are awaited one by one, which keeps them in board order. The scrolling list starts at
    // the fourth row, so row 5 goes to slot 2, at y -360.
    for (size_t i = 3; i < rows->size(); ++i) {
        KivTask<Ref<ESRank>> added = AddRank(self, (*rows)[i]);
        Ref<ESRank> row = co_await std::move(added);
        if (!Live(self, showing)) co_return;
        SetPosition(*row, static_cast<int>(i) - 3);
        if ((*rows)[i].get() == player) playerIndex = i;
    }
    // The climb needs a rank below eighth, a gain of at least two places, and a sixth row, since
    // PlayChangeAnim reads `esRanks[5]`. From 20 to 12 it plays (13 < 20); from 13 to 12 it does
    // not (13 < 13), and the row changes in place.
    if (player != nullptr && player->rank > 8 && player->rank + 1 < player->oldRank && self->esRanks.size() > 5) {
        KivTask<> climbed = PlayChangeAnim(self);
        co_await std::move(climbed);
        if (!Live(self, showing)) co_return;
    } else if (playerIndex < self->esRanks.size()) {
        Ref<ESRank> row = self->esRanks[playerIndex];
        // The old rank is put on the row now, so that the change has something to start from when
        // ChangeLater plays it. That wait does not hold up the bottom bar.
        ESRankSystem::SetOldValue(*row);
        ChangeLater(row).Coroutine();
    }
    if (Platform::RectTransform* bottom = view->EG_BottomRect()) bottom->GetNode().SetActive(true);
    KivTask<> refreshed = Refresh(self);
    co_await std::move(refreshed);
}

KivTask<Ref<ESRank>> UIRankSystem::AddRank(Ref<UIRank> self, Ref<Rank> rank) {
    UIRankViewComponent* view = View(*self);
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    auto* pool = client != nullptr ? client->GetComponent<SceneObjectPoolContainer>() : nullptr;
    Platform::RectTransform* list = view != nullptr ? view->EG_RankingListRect() : nullptr;
    // Throws instead of returning an empty row, because SetData uses the result without a test.
    if (pool == nullptr || list == nullptr) throw std::logic_error("the leaderboard has no row pool or list");
    Ref<SceneObjectPoolContainer> held(*pool);
    Platform::Node* object = co_await SceneObjectPoolContainerSystem::FetchAsync(held, UIRank::RowKey, &list->GetNode(), false);
    ESRank* row = self->AddChild<ESRank>(FromPool);
    row->AddComponent<ESRankViewComponent>(FromPool, object);
    row->sceneObject = Platform::Handle<Platform::Node>(object);
    row->pool = held;
    row->data = rank;
    ESRankSystem::ShowWindowAsync(*row, nullptr).Coroutine();
    self->esRanks.emplace_back(*row);
    // Only rows of the scrolling list lose this icon; the top three are built in SetData and do
    // not pass here.
    if (ESRankViewComponent* rowView = ESRankSystem::View(*row))
        if (auto* icon = rowView->E_RankICONImage()) icon->GetNode().SetActive(false);
    co_return Ref<ESRank>(*row);
}

// Slot 0 is at y 0 and each further slot lies 180 lower, so slot 10 is at -1800. The value is
// returned even when the row has no rect to move.
float UIRankSystem::SetPosition(ESRank& row, int index) {
    const float y = -UIRank::ItemHeight * static_cast<float>(index);
    if (Platform::RectTransform* rect = RectOf(row)) rect->anchoredPosition = Platform::Vec2{0, y};
    return y;
}

float UIRankSystem::GetViewHeight(UIRank& self) {
    UIRankViewComponent* view = View(self);
    Platform::RectTransform* list = view != nullptr ? view->EG_RankingListRect() : nullptr;
    return list != nullptr ? list->GetRect().height : 0;
}

// Puts the target row's top edge at half the viewport height, limited to the ends of the list. For
// the last of 11 rows and a height of 900: 10 * 180 - 450 = 1350, cut to 11 * 180 - 900 = 1080.
float UIRankSystem::CalculateScrollYPosition(int targetIndex, int totalItems, float itemHeight, float viewportHeight) {
    if (totalItems <= 1) return 0;
    const float y = static_cast<float>(targetIndex) * itemHeight - viewportHeight * 0.5f;
    if (y < 0) return 0;
    return std::min(y, static_cast<float>(totalItems) * itemHeight - viewportHeight);
}

// Both indices are child positions under the list and inclusive; an end past the last child is cut
// off. The offset is added to where each row stands at the call.
void UIRankSystem::MoveList(UIRank& self, int startIndex, int endIndex, float offset, float duration) {
    UIRankViewComponent* view = View(self);
    Platform::RectTransform* list = view != nullptr ? view->EG_RankingListRect() : nullptr;
    if (endIndex < startIndex || list == nullptr) return;
    Platform::Node& node = list->GetNode();
    for (int i = startIndex; i < static_cast<int>(node.ChildCount()) && i <= endIndex; ++i) {
        Platform::RectTransform* rect = node.Child(static_cast<size_t>(i))->Rect();
        MoveY(rect, GetY(rect) + offset, duration);
    }
}

// Shows the player's row at its old place first, then scrolls the list back while the row rises,
// and last opens a gap for it. Each wait covers the tweens started before it, so the steps do not
// overlap.
KivTask<> UIRankSystem::PlayChangeAnim(Ref<UIRank> self) {
    const uint64_t showing = self->showing;
    UIRankViewComponent* view = View(*self);
    Rank* player = PlayerRank(*self);
    Platform::RectTransform* list = view != nullptr ? view->EG_RankingListRect() : nullptr;
    Platform::RectTransform* viewport = view != nullptr ? view->EG_ViewportRect() : nullptr;
    if (player == nullptr || list == nullptr || viewport == nullptr) co_return;
    Ref<ESRank> row = self->esRanks[5];
    Platform::RectTransform* rowRect = RectOf(*row);
    // The slots the climb spans, counting the player's own and the two above it. From 20 to 12
    // this is 11: the row starts in slot 10 and ends in slot 2, eight places higher.
    const int count = player->oldRank - player->rank + 3;
    const float viewHeight = GetViewHeight(*self);
    const float scrollY = CalculateScrollYPosition(count - 1, count, UIRank::ItemHeight, viewHeight);
    SetY(list, scrollY);
    // Has to be read before SetPosition moves the row down, as it is the height the row returns
    // to.
    const float originY = GetY(rowRect);
    const float endY = SetPosition(*row, count - 1);
    ESRankSystem::SetOldValue(*row);
    // Closes the gap the player's row left at slot 2: the rows behind it move up one slot at once.
    MoveList(*self, 3, count - 1, UIRank::ItemHeight, 0);
    // Under the viewport the row no longer scrolls with the list, so its own move below has to
    // allow for the scroll. It also leaves the list's children, and those after it drop by one
    // index.
    if (rowRect != nullptr) rowRect->GetNode().SetParent(&viewport->GetNode(), true);
    co_await UIUtil::WaitUnscaled(2000);
    if (!Live(self, showing)) co_return;
    ESRankSystem::PlayChange(row).Coroutine();
    if (rowRect != nullptr) Platform::Tweens::DoScale(&rowRect->GetNode(), 1.1f, 0.5f).SetLink(&rowRect->GetNode());
    co_await UIUtil::WaitUnscaled(600);
    if (!Live(self, showing)) co_return;
    // With more than four rows in view the list ends at its top; otherwise it stays scrolled by
    // one row. A height of 900 gives 5 rows and 0, while 720 gives exactly 4 and 180.
    const float endValue = viewHeight / UIRank::ItemHeight > 4 ? 0 : UIRank::ItemHeight;
    // The climb less what the list's scroll already accounts for. From slot 10 to 2 with a height
    // of 900: 1440 - (1080 - 0) = 360 up.
    MoveY(rowRect, GetY(rowRect) + (originY - endY) - (scrollY - endValue), 1);
    MoveY(list, endValue, 1);
    co_await UIUtil::WaitUnscaled(1000);
    if (!Live(self, showing)) co_return;
    // Starts at 2, not 3, because the player's row has left the list. Moving these rows back down
    // opens slot 2 for it.
    MoveList(*self, 2, count - 1, -UIRank::ItemHeight, 0.5f);
    if (rowRect != nullptr) Platform::Tweens::DoScale(&rowRect->GetNode(), 1.f, 0.5f).SetLink(&rowRect->GetNode());
    co_await UIUtil::WaitUnscaled(1000);
}

KivTask<> UIRankSystem::Refresh(Ref<UIRank> self) {
    const uint64_t showing = self->showing;
    bool due = false;
    try {
        UIRankViewComponent* view = View(*self);
        ESRankRewardProgress* progress = view != nullptr ? view->ES_RankRewardProgress() : nullptr;
        Rank* player = PlayerRank(*self);
        if (progress != nullptr && player != nullptr) {
            if (auto* progressView = ESRankRewardProgressSystem::View(*progress))
                if (auto* stars = progressView->EG_XingXingTeXiaoRect()) stars->GetNode().SetActive(false);
            KivTask<> filled = ESRankRewardProgressSystem::SetFillAmount(Ref<ESRankRewardProgress>(*progress), Ref<Rank>(*player), self->first);
            co_await std::move(filled);
        }
        if (!Live(self, showing)) co_return;
        self->first = false;
        // Looked up again, since the rank may have been replaced while the bar was filling.
        player = PlayerRank(*self);
        due = player != nullptr && RankSystem::CanOpenBox(*player);
    } catch (...) {
        // Cancellation has to pass through so that quitting ends the coroutine. Any other failure
        // is only logged; `due` is then still false, so Close appears and the player can leave.
        if (KivQuit::IsCancelled(std::current_exception())) throw;
        LogStopped("the leaderboard's chest bar stopped: ");
    }
    if (!Live(self, showing)) co_return;
    // Close shows exactly while no chest is due, whatever the bar did.
    SetCloseShown(*self, !due);
    if (due) OnChest(self).Coroutine();
}

KivTask<> UIRankSystem::OnChest(Ref<UIRank> self) {
    const uint64_t showing = self->showing;
    Rank* player = PlayerRank(*self);
    EntityScene* scene = self->data ? EntitySceneHelper::DomainScene(*self->data) : nullptr;
    // Tested again because this runs as a separate coroutine; without it a second call could claim
    // with nothing due.
    if (player == nullptr || !RankSystem::CanOpenBox(*player)) co_return;
    // Claimed and paid together, before anything can stop: a chest is paid once.
    RankSystem::ClaimReward(*player);
    if (scene != nullptr) NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Gem, 0, RankSystem::RewardCount(*player)});
    UIComponent* ui = WindowsOf(*self);
    // Only the display is inside the try: if the currency bar or the flight fails, the gems are
    // already paid and the flow goes on to Refresh.
    try {
        EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
        UIRankViewComponent* view = View(*self);
        if (ui != nullptr && client != nullptr && view != nullptr) {
            KivTask<UIWindow*> bar = UIComponentSystem::ShowWindow(Ref<UIComponent>(*ui), &UICurrencyBar::StaticType());
            co_await std::move(bar);
            ESRankRewardProgress* progress = view->ES_RankRewardProgress();
            auto* progressView = progress != nullptr ? ESRankRewardProgressSystem::View(*progress) : nullptr;
            const Platform::Vec3 start = progressView != nullptr && progressView->uiTransform ? progressView->uiTransform->Position() : Platform::Vec3{};
            KivTask<> flown = ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), start, ResultFlyTargets::Gem(*client, start), FlyIcons,
                                                              CurrencyType::Gem);
            co_await std::move(flown);
        }
    } catch (...) {
        if (KivQuit::IsCancelled(std::current_exception())) throw;
        LogStopped("the chest's flight stopped: ");
    }
    if (!Live(self, showing)) co_return;
    // Started before the bar's delay, so the next chest or Close does not wait for the bar to go
    // away.
    Refresh(self).Coroutine();
    co_await UIUtil::WaitUnscaled(ChestHideDelayMs);
    if (ui != nullptr && Live(self, showing)) UIComponentSystem::HideWindow(*ui, &UICurrencyBar::StaticType());
}

void UIRankSystem::OnClose(UIRank& self) {
    self.leaving = true;
    EnterDriftWorld(Ref<UIRank>(self)).Coroutine();
}

namespace {

// Takes the window component and not UIRank, because UIRank is itself hidden here before the
// switch to the world is awaited.
KivTask<bool> LeaveRace(Ref<UIComponent> ui) {
    UIComponentSystem::HideWindow(*ui, &UISecondaryPlay::StaticType());
    UIComponentSystem::HideWindow(*ui, &UIGameOver::StaticType());
    UIComponentSystem::HideWindow(*ui, &UIRank::StaticType());
    KivTask<bool> shown = ScreenSwitch::ToIdleWorld(ui);
    const bool ok = co_await std::move(shown);
    co_return ok;
}

} // namespace

KivTask<> UIRankSystem::EnterDriftWorld(Ref<UIRank> self) {
    UIComponent* ui = WindowsOf(*self);
    if (ui == nullptr) co_return;
    // Without a SubStage there is no race to leave, so the window is just hidden and no screen
    // switch runs.
    if (!self->data) {
        UIComponentSystem::HideWindow(*ui, &UIRank::StaticType());
        co_return;
    }
    SubStageSystem::Hide(*self->data);
    Ref<UIComponent> windows(*ui);
    KivTask<bool> switched = ScreenSwitch::Run(windows, [windows] { return LeaveRace(windows); });
    const bool ok = co_await std::move(switched);
    (void)ok;
}

// Clearing matters as much as disposing: SetData appends, and old entries would shift
// `playerIndex` and the fixed index 5 at the next show.
void UIRankSystem::OnHide(UIRank& self) {
    for (Ref<ESRank>& row : self.esRanks)
        if (!row->IsDisposed()) row->Dispose();
    self.esRanks.clear();
}

} // namespace Quarvel

/*
 * Fills the garage window with cards while it is shown and keeps them up to date. Each show starts
 * one load task per garage spot, and a task adds its card to the list only if the same show is
 * still running. Hiding empties the list and disposes its cards. Events about spots refresh the
 * cards directly, while money changes are filtered and spaced out by OnMoneyChanged.
 */
#include "cars/window/UIGarage.h"

#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/KivTaskHelper.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Node.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"

namespace Quarvel {

namespace {

GarageSpotComponent* MySpots(const Entity& anyEntity) {
    Unit* player = UnitHelper::GetMyUnit(anyEntity);
    return player != nullptr ? player->GetComponent<GarageSpotComponent>() : nullptr;
}

// The serial catches a hide followed by a new show: isShow is true again, but a task started under
// serial 1 now meets serial 2.
bool SameShow(const UIGarage& window, int32_t serial) { return !window.IsDisposed() && window.isShow && window.showSerial == serial; }

} // namespace

void UIGarageSystem::RegisterUIEvent(UIGarage& self) {
    if (auto* view = View(self))
        if (ESBottomSheet* sheet = view->ESBottomSheet()) ESBottomSheetSystem::RegisterUIEvent(*sheet);
}

KivTask<> UIGarageSystem::ShowWindowAsync(Ref<UIGarage> self) {
    if (self->isShow) co_return;
    self->isShow = true;
    // Must be raised before LoadItems, because each card task notes the serial when it begins.
    ++self->showSerial;
    // A level reached before the window opened shows its price at once.
    if (GarageSpotComponent* spots = MySpots(*self)) GarageSpotComponentSystem::CheckCondition(*spots);
    UIGarageViewComponent* view = View(*self);
    if (view != nullptr)
        if (ESBottomSheet* sheet = view->ESBottomSheet()) ESBottomSheetSystem::ShowWindowGarage(*sheet, nullptr);
    // Not awaited, so the window opens without waiting for its cards. The refresh below reaches
    // only cards already in the list, plus the tabs of the bottom sheet.
    LoadItems(self).Coroutine();
    Refresh(*self);
    if (view != nullptr)
        if (Platform::ScrollRect* scroll = view->E_ScrollViewScrollRect()) scroll->SetVerticalNormalizedPosition(1);
}

// Goes through the dictionary completely before waiting, so no iterator is held while the cards
// load.
KivTask<> UIGarageSystem::LoadItems(Ref<UIGarage> self) {
    GarageSpotComponent* spots = MySpots(*self);
    if (spots == nullptr) co_return;
    std::vector<KivTask<>> tasks;
    tasks.reserve(spots->childDict.size());
    for (const auto& [id, spot] : spots->childDict) tasks.push_back(LoadItem(self, spot));
    co_await KivTaskHelper::WaitAll(tasks);
}

// Waits twice, for the pooled object and for the card's own show, and checks after each whether
// the card is still wanted.
KivTask<> UIGarageSystem::LoadItem(Ref<UIGarage> self, Ref<GarageSpot> spot) {
    const int32_t serial = self->showSerial;
    UIGarageViewComponent* view = View(*self);
    Platform::RectTransform* content = view != nullptr ? view->EG_StoreItemContentRect() : nullptr;
    EntityScene* scene = ClientSceneManagerComponentSystem::ClientScene(*self);
    auto* poolPtr = scene != nullptr ? scene->GetComponent<SceneObjectPoolContainer>() : nullptr;
    if (content == nullptr || poolPtr == nullptr) co_return;
    Ref<SceneObjectPoolContainer> pool(poolPtr);
    Ref<ESCarItem> card(*self->AddChild<ESCarItem>());
    Platform::Node* object = co_await SceneObjectPoolContainerSystem::FetchAsync(pool, ESCarItemSystem::Key, &content->GetNode(), false);
    if (card->IsDisposed() || !SameShow(*self, serial) || !spot || spot->IsDisposed()) {
        // A hide (and maybe a new show) came while the object was made: it is nobody's card.
        if (!pool->IsDisposed()) SceneObjectPoolContainerSystem::Recycle(*pool, object);
        // The card does not hold the object yet, so the object goes back to the pool separately
        // above.
        if (!card->IsDisposed()) card->Dispose();
        co_return;
    }
    card->AddComponent<ESCarItemViewComponent>(object);
    card->gameObject = object;
    card->data = spot;
    ESCarItemSystem::RegisterUIEvent(*card);
    co_await ESCarItemSystem::ShowWindowAsync(card);
    if (card->IsDisposed()) co_return;
    // By now the card has its object, and disposing the card is all that is done here.
    if (!SameShow(*self, serial)) {
        card->Dispose();
        co_return;
    }
    self->esCarItemList.push_back(card);
}

void UIGarageSystem::Refresh(UIGarage& self) {
    if (!self.isShow) return;
    for (const Ref<ESCarItem>& card : self.esCarItemList)
        if (card && !card->IsDisposed()) ESCarItemSystem::Refresh(*card);
    if (auto* view = View(self))
        if (ESBottomSheet* sheet = view->ESBottomSheet()) ESBottomSheetSystem::RefreshTabs(*sheet);
}

void UIGarageSystem::OnHideWindow(UIGarage& self) {
    // Cleared first, so card tasks still loading fail SameShow and drop their cards instead of
    // adding them to a hidden window.
    self.isShow = false;
    std::vector<Ref<ESCarItem>> cards;
    // Swapped out before disposing, so the window's list is already empty while the cards go.
    cards.swap(self.esCarItemList);
    for (Ref<ESCarItem>& card : cards)
        if (card && !card->IsDisposed()) card->Dispose();
}

UIGarage* UIGarageSystem::Find(const Entity& anyEntity) {
    UIComponent* ui = UIClickFeedback::WindowManager(anyEntity);
    return ui != nullptr ? UIComponentSystem::GetWindow<UIGarage>(*ui) : nullptr;
}

// Does nothing while a delayed refresh is pending, since that one will show the latest amounts
// anyway.
void UIGarageSystem::OnMoneyChanged(Ref<UIGarage> self) {
    if (!self->isShow || self->moneyRefreshPending) return;
    bool changed = false;
    // The card's affordable holds what it last showed: 1 for payable, 0 for not, and a negative
    // value leaves the card out. A card at 0 that CanPay now accepts counts as a change.
    for (const Ref<ESCarItem>& card : self->esCarItemList)
        if (card && !card->IsDisposed() && card->affordable >= 0 && (card->affordable == 1) != ESCarItemSystem::CanPay(*card)) changed = true;
    if (!changed) return;
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    // Without a clock the spacing cannot be measured, so the refresh runs at once.
    if (time == nullptr || !time->UnscaleTimerComponent) {
        Refresh(*self);
        return;
    }
    const int64_t now = ScaleTimerComponentSystem::GetNow(*time->UnscaleTimerComponent);
    // Time left until the next refresh is allowed: with the last at 10000 and now 10200 it is 300
    // ms, with now 10600 it is -100 and the refresh runs at once. INT64_MIN is tested apart
    // because subtracting from it could overflow.
    const int64_t wait = self->lastMoneyRefresh == INT64_MIN ? 0 : self->lastMoneyRefresh + MoneyRefreshMs - now;
    if (wait <= 0) {
        self->lastMoneyRefresh = now;
        Refresh(*self);
        return;
    }
    self->moneyRefreshPending = true;
    RefreshMoneyLater(self, wait).Coroutine();
}

// Started only by OnMoneyChanged, which has checked the clock and set the pending flag, so one
// such wait runs per window at a time.
KivTask<> UIGarageSystem::RefreshMoneyLater(Ref<UIGarage> self, int64_t waitMs) {
    Ref<ScaleTimerComponent> clock = TimeScaleComponent::Instance->UnscaleTimerComponent;
    co_await ScaleTimerComponentSystem::WaitAsync(clock, waitMs);
    if (self->IsDisposed()) co_return;
    // Cleared even if the window was hidden meanwhile, otherwise later money changes would be
    // ignored for good; Refresh itself returns when the window is not shown.
    self->moneyRefreshPending = false;
    if (!clock->IsDisposed()) self->lastMoneyRefresh = ScaleTimerComponentSystem::GetNow(*clock);
    Refresh(*self);
}

KivTask<> GarageSpotSetCurrentEventUIRefresh::Run(EntityScene& scene, GarageSpotSetCurrentEvent) {
    if (UIGarage* window = UIGarageSystem::Find(scene)) UIGarageSystem::Refresh(*window);
    co_return;
}

KivTask<> GarageSpotUnlockEventUIGarageRefresh::Run(EntityScene& scene, GarageSpotUnlockEvent) {
    if (UIGarage* window = UIGarageSystem::Find(scene)) UIGarageSystem::Refresh(*window);
    co_return;
}

KivTask<> MoneyRefreshEventUIGarageRefresh::Run(EntityScene& scene, MoneyRefreshEvent) {
    if (UIGarage* window = UIGarageSystem::Find(scene)) UIGarageSystem::OnMoneyChanged(Ref<UIGarage>(*window));
    co_return;
}

// Skips the affordability check and the spacing, so each change it is told of redraws the cards.
void NumericWatcherUIGarageRefresh::Run(const NumericChange& change) {
    if (!change.entity) return;
    if (UIGarage* window = UIGarageSystem::Find(*change.entity)) UIGarageSystem::Refresh(*window);
}

} // namespace Quarvel

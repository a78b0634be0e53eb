// The chase window's rows, tips and popups: pooled objects fetched for one show and given back at
// its hide.
#include "escape/window/UICityEscape.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "core/Global.h"
#include "escape/BaseCar.h"
#include "escape/CityEscapeManager.h"
#include "escape/PlayerController.h"
#include "escape/OffScreenPointer.h"
#include "escape/view/CityEscapeView.h"
#include "escape/view/UnitEscapeView.h"
#include "platform/Camera.h"

namespace Quarvel {

namespace {

// Room reserved up front for tips; more than 16 still fit, at the cost of one reallocation.
constexpr size_t HudTipRoom = 16;
// Position of the chase camera's node among the children of the race camera root, so the order of
// those children matters.
constexpr size_t HudChaseCameraIndex = 3;

// Every show and every hide raises showSerial. A load that began at serial 3 finds 4 after a hide,
// or 5 once the window is shown again, and knows that its show is over.
bool HudShowGone(const Ref<UICityEscape>& self, int64_t serial) { return self->IsDisposed() || self->showSerial != serial; }

SceneObjectPoolContainer* HudPoolOf(const Entity& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    return client == nullptr ? nullptr : client->GetComponent<SceneObjectPoolContainer>();
}

// A pooled object under the parent for this show; null when the show ended meanwhile (the
// object went back) or there is no pool.
KivTask<Platform::Node*> FetchForShow(Ref<UICityEscape> self, int64_t serial, std::string key, Platform::Node* parent) {
    // The pool is held by reference across the wait, because the show, the window or the pool
    // itself may end before the object arrives. An object that comes too late is recycled here, so
    // a caller that gets null has nothing to give back.
    SceneObjectPoolContainer* found = HudPoolOf(*self);
    if (found == nullptr || parent == nullptr) co_return nullptr;
    Ref<SceneObjectPoolContainer> pool(*found);
    KivTask<Platform::Node*> fetch = SceneObjectPoolContainerSystem::FetchAsync(pool, std::move(key), parent, false);
    Platform::Node* object = co_await std::move(fetch);
    if (object == nullptr) co_return nullptr;
    if (HudShowGone(self, serial) || pool->IsDisposed()) {
        if (!pool->IsDisposed()) SceneObjectPoolContainerSystem::Recycle(*pool, object);
        co_return nullptr;
    }
    co_return object;
}

// The row entity is made once its object has arrived, so a failed or outdated fetch leaves no
// empty row behind. The view component is added before the row is shown, and the row joins `items`
// last, which keeps UpdateRank from sorting a row still being filled.
KivTask<> AddRankRow(Ref<UICityEscape> self, int64_t serial, Ref<Unit> unit, bool isPlayer) {
    UICityEscapeViewComponent* view = UICityEscapeSystem::View(*self);
    KivTask<Platform::Node*> fetched = FetchForShow(self, serial, ESEscapeRank::ObjectKey, view == nullptr ? nullptr : view->EG_Rank());
    Platform::Node* object = co_await std::move(fetched);
    if (object == nullptr) co_return;
    ESEscapeRank* row = self->AddChild<ESEscapeRank>(FromPool);
    row->AddComponent<ESEscapeRankViewComponent>(FromPool, object);
    row->obj = object;
    row->pool = Ref<SceneObjectPoolContainer>(*HudPoolOf(*self));
    ESEscapeRankSystem::SetBgActive(*row, isPlayer);
    KivTask<> shown = ESEscapeRankSystem::ShowWindowAsync(*row, unit.get());
    co_await std::move(shown);
    self->items.emplace_back(*row);
}

// A row whose car cannot be found counts as zero distance covered, which puts it behind every car
// that has made ground.
float RowCovered(const ESEscapeRank* row) {
    const BaseCar* car = ESEscapeRankSystem::CarOf(*row);
    return car == nullptr ? 0 : car->distance();
}

// A tip without a pointer counts as distance zero and so sorts as the nearest.
float TipDistance(const ESEscapeTip* tip) {
    const OffScreenPointer* pointer = ESEscapeTipSystem::PointerOf(*tip);
    return pointer == nullptr ? 0 : pointer->distance;
}

// The pointer measures from the run's car and projects through the chase camera; neither is
// found by tag, as nothing carries the tags it looks for.
void AimPointer(const UICityEscape& self, OffScreenPointer* pointer) {
    const CityEscapeManager* manager = self.cityEscapeManager.Get();
    if (pointer == nullptr || manager == nullptr) return;
    // Car and camera are set independently; when one cannot be found, the pointer keeps what it
    // had for it.
    if (PlayerController* car = manager->playerController) pointer->distCalTarget = &car->GetNode();
    Global* global = Global::Instance();
    Platform::Node* root = global == nullptr ? nullptr : global->raceCamRoot;
    Platform::Node* chase = root == nullptr ? nullptr : root->Child(HudChaseCameraIndex);
    if (auto* camera = chase == nullptr ? nullptr : chase->GetComponentInChildren<Platform::Camera>(true)) pointer->mainCamera = camera;
}

// Runs for each row and tip on every frame, so the index is compared first and written just when
// the order has changed.
void PlaceChildAt(Platform::Node* node, int index) {
    if (node != nullptr && node->GetSiblingIndex() != index) node->SetSiblingIndex(index);
}

} // namespace

// Rows are awaited one after another, not started together. This gives `items` a fixed order, the
// player first and then the rivals as they stand in npcList, and UpdateRank falls back on that
// order when two cars are level.
KivTask<> UICityEscapeSystem::Load(Ref<UICityEscape> self, int64_t serial) {
    self->items.clear();
    self->Ranks.clear();
    if (self->tips.capacity() < HudTipRoom) self->tips.reserve(HudTipRoom);
    CityEscape* level = self->data.get();
    CityEscapeView* scene = level == nullptr ? nullptr : CityEscapeViewSystem::Of(level);
    if (scene == nullptr) co_return;
    if (Unit* player = scene->playerUnit.Get()) {
        KivTask<> row = AddRankRow(self, serial, Ref<Unit>(*player), true);
        co_await std::move(row);
    }
    // The reference is taken because the loop reads npcList again after each wait.
    Ref<CityEscape> held(*level);
    // The level's rivals are those matched for this run; they stay while it is shown.
    for (size_t i = 0; i < held->npcList.size(); ++i) {
        if (HudShowGone(self, serial)) co_return;
        Ref<Unit> rival = held->npcList[i];
        // A rival that is gone is skipped without shifting the others: with entry 1 gone, entry 2
        // still passes 2 as its index.
        if (!rival || rival->IsDisposed()) continue;
        KivTask<> row = AddRankRow(self, serial, rival, false);
        co_await std::move(row);
        if (HudShowGone(self, serial) || rival->IsDisposed()) co_return;
        if (auto* carView = rival->GetComponent<UnitEscapeView>()) UnitEscapeViewSystem::LoadTip(*carView, static_cast<int>(i), true);
    }
    // Makes room now, so that the resize in UpdateRank need not allocate during the race.
    self->Ranks.reserve(self->items.size());
}

void UICityEscapeSystem::UpdateRank(UICityEscape& self) {
    if (self.items.empty()) return;
    self.Ranks.resize(self.items.size());
    // Each frame starts again from arrival order, which is what makes ties come out the same way.
    // With the player at 40 and rivals A and B at 70, the list P, A, B becomes A, P, B and then A,
    // B, P; B does not pass A, as equal distances are not swapped.
    for (size_t i = 0; i < self.items.size(); ++i) self.Ranks[i] = self.items[i].get();
    // Insertion sort: stable, in place, and quick for a handful of rows.
    for (size_t i = 1; i < self.Ranks.size(); ++i)
        for (size_t j = i; j > 0 && RowCovered(self.Ranks[j - 1]) < RowCovered(self.Ranks[j]); --j) std::swap(self.Ranks[j - 1], self.Ranks[j]);
    // Places count from 1 and child positions from 0. Rows are put in from the lowest position up,
    // so placing one does not move those already placed.
    for (size_t p = 0; p < self.Ranks.size(); ++p) {
        ESEscapeRank* row = self.Ranks[p];
        ESEscapeRankSystem::SetPlace(*row, static_cast<int>(p) + 1);
        PlaceChildAt(row->obj.Get(), static_cast<int>(p));
    }
}

void UICityEscapeSystem::UpdateTips(UICityEscape& self) {
    if (self.tips.empty()) return;
    // Rebuilt from `tips` on each call, because it holds raw pointers and a tip may have been
    // disposed since the last frame.
    self.tipList.clear();
    for (const auto& [unit, tip] : self.tips)
        if (tip && !tip->IsDisposed()) self.tipList.push_back(tip.get());
    for (size_t i = 1; i < self.tipList.size(); ++i)
        for (size_t j = i; j > 0 && TipDistance(self.tipList[j - 1]) > TipDistance(self.tipList[j]); --j) std::swap(self.tipList[j - 1], self.tipList[j]);
    // The nearest car's tip ends as the last child, drawn on top.
    const int last = static_cast<int>(self.tipList.size()) - 1;
    // Tips at distances 30, 10 and 20 are sorted to 10, 20, 30. The loop then starts with the
    // farthest: 30 becomes child 0, 20 child 1 and 10 child 2. Going up from position 0 leaves the
    // tips already placed where they are.
    for (int i = last; i >= 0; --i) PlaceChildAt(self.tipList[static_cast<size_t>(i)]->obj.Get(), last - i);
}

// A disposed tip does not count, so its car can be given a new one.
ESEscapeTip* UICityEscapeSystem::TipOf(const UICityEscape& self, const Unit& unit) {
    for (const auto& [owner, tip] : self.tips)
        if (owner.Get() == &unit && tip && !tip->IsDisposed()) return tip.get();
    return nullptr;
}

KivTask<> UICityEscapeSystem::LoadTip(Ref<UICityEscape> self, Ref<Unit> unit, int index, bool showName) {
    // One tip a car: a second would be shown and then never given back. None after the run.
    if (!self->isShow || TipOf(*self, *unit) != nullptr) co_return;
    // Taken before the fetch, so that a hide during the load is noticed and the object goes back.
    const int64_t serial = self->showSerial;
    UICityEscapeViewComponent* view = View(*self);
    KivTask<Platform::Node*> fetched = FetchForShow(self, serial, ESEscapeTip::ObjectKey, view == nullptr ? nullptr : view->EG_Tips());
    Platform::Node* object = co_await std::move(fetched);
    if (object == nullptr) co_return;
    SceneObjectPoolContainer* pool = HudPoolOf(*self);
    // Asked again after the wait, since the car may have been disposed, lost its view or been
    // given a tip while the object was loading.
    if (unit->IsDisposed() || TipOf(*self, *unit) != nullptr || unit->GetComponent<UnitEscapeView>() == nullptr) {
        // The car went, or got its tip from a load that ended first.
        SceneObjectPoolContainerSystem::Recycle(*pool, object);
        co_return;
    }
    object->SetActive(false); // the car's pointer shows it once the car is off the screen
    ESEscapeTip* tip = self->AddChild<ESEscapeTip>(FromPool);
    tip->AddComponent<ESEscapeTipViewComponent>(FromPool, object);
    tip->obj = object;
    tip->pool = Ref<SceneObjectPoolContainer>(*pool);
    KivTask<> shown = ESEscapeTipSystem::ShowWindowAsync(*tip, unit.get());
    co_await std::move(shown);
    AimPointer(*self, ESEscapeTipSystem::PointerOf(*tip));
    ESEscapeTipSystem::SetTipBg(*tip, index);
    ESEscapeTipSystem::SetNameActive(*tip, showName);
    // From here on UpdateTips orders the tip, and TipOf and DisposeTip can find it by its car.
    self->tips.emplace_back(WeakRef<Unit>(unit.get()), Ref<ESEscapeTip>(*tip));
}

void UICityEscapeSystem::DisposeTip(UICityEscape& self, Unit& unit) {
    for (auto it = self.tips.begin(); it != self.tips.end(); ++it) {
        if (it->first.Get() != &unit) continue;
        // The tip is copied out because the erase destroys the entry. The method then returns at
        // once, as the erase also invalidates the iterator.
        Ref<ESEscapeTip> tip = it->second;
        self.tips.erase(it);
        if (tip && !tip->IsDisposed()) tip->Dispose();
        return;
    }
}

// Starts two tasks and waits for neither. The popup shows `score`, whereas the running total reads
// the car's totalScore, so that total must already include this score when the call is made.
void UICityEscapeSystem::ShowScoreTip(UICityEscape& self, int type, int64_t score) {
    LoadScoreTip(Ref<UICityEscape>(self), ScoreTipKey(type), score).Coroutine();
    TotalScoreAnim(Ref<UICityEscape>(self)).Coroutine();
}

// The key is taken by value because the task outlives its caller's arguments.
KivTask<> UICityEscapeSystem::LoadScoreTip(Ref<UICityEscape> self, std::string key, int64_t score) {
    const int64_t serial = self->showSerial;
    UICityEscapeViewComponent* view = View(*self);
    KivTask<Platform::Node*> fetched = FetchForShow(self, serial, ESScoreTip::ObjectKey, view == nullptr ? nullptr : view->EG_ScoreTip());
    Platform::Node* object = co_await std::move(fetched);
    if (object == nullptr) co_return;
    ESScoreTip* tip = self->AddChild<ESScoreTip>(FromPool);
    tip->AddComponent<ESScoreTipViewComponent>(FromPool, object);
    tip->obj = object;
    tip->pool = Ref<SceneObjectPoolContainer>(*HudPoolOf(*self));
    // The texts are set before the show, so the popup does not appear with those of an earlier
    // use.
    ESScoreTipSystem::SetTextL10N(*tip, key, std::to_string(score));
    // Not awaited, because that task lasts as long as the popup stays up.
    ESScoreTipSystem::ShowWindowAsync(Ref<ESScoreTip>(*tip), Ref<Entity>(self.get())).Coroutine();
}

// Plays the fade and nothing more: the popups stay queued until FadeScoreTip takes them out and
// disposes them.
void UICityEscapeSystem::TryMoveTip(UICityEscape& self) {
    for (const Ref<ESScoreTip>& tip : self.scoreTipQueue)
        if (tip && !tip->IsDisposed()) ESScoreTipSystem::PlayFade(*tip);
}

KivTask<> UICityEscapeSystem::FadeScoreTip(Ref<UICityEscape> self) {
    if (self->scoreTipQueue.empty()) co_return;
    Ref<ESScoreTip> tip = self->scoreTipQueue.front();
    // Taken out before the wait, so a second call meanwhile gets the next popup. From here on
    // DisposeShown no longer reaches this one, and its disposal is up to this method.
    self->scoreTipQueue.pop_front();
    if (!tip || tip->IsDisposed()) co_return;
    ESScoreTipSystem::PlayFade(*tip);
    // Pooled entities are reused, so after the wait the same object may be serving as another
    // popup. The instance id tells the two apart and keeps the newer one from being disposed.
    const int64_t instance = tip->InstanceId();
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    // Without a timer there is no wait and the popup goes at once.
    if (time != nullptr && time->ScaleTimerComponent) {
        KivTask<> wait = ScaleTimerComponentSystem::WaitAsync(time->ScaleTimerComponent, ESScoreTip::FadeMs);
        co_await std::move(wait);
    }
    if (!tip->IsDisposed() && tip->InstanceId() == instance) tip->Dispose();
}

// Serves both the hide and the start of a show, and does nothing harmful on empty lists. Disposing
// a popup returns its object to the pool through its destroy system. Ranks and tipList are emptied
// along with their owners, as their raw pointers would otherwise dangle.
void UICityEscapeSystem::DisposeShown(UICityEscape& self) {
    for (const Ref<ESEscapeRank>& row : self.items)
        if (row && !row->IsDisposed()) row->Dispose();
    self.items.clear();
    self.Ranks.clear();
    for (const auto& entry : self.tips)
        if (entry.second && !entry.second->IsDisposed()) entry.second->Dispose();
    self.tips.clear();
    self.tipList.clear();
    for (const Ref<ESScoreTip>& tip : self.scoreTipQueue)
        if (tip && !tip->IsDisposed()) tip->Dispose();
    self.scoreTipQueue.clear();
}

} // namespace Quarvel

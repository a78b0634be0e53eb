/*
 * Alternates between merging pairs on the board and drawing parts into its empty cells.
 * StartAction creates the cancellation token and launches AutoMerge, which repeats Pass while
 * merges happen and calls Fill once a pass has merged nothing. The running coroutines share
 * ownership of the token, so Finish and Destroy can take it off the component and still stop them.
 * Pass and Fill each hold the working flag for their own duration, not for the whole run.
 */
#include "merge/dormant/AutoMergeComponent.h"

#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "core/KivTaskHelper.h"
#include "merge/MergeEvents.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "merge/MergeLevelRewardComponent.h"
#include "merge/MergeMarks.h"
#include "merge/MergePublish.h"

#include <utility>

namespace Quarvel {

namespace {

// No token means the same as a cancelled one, so callers need a single test for both "off" and
// "stopped".
bool Cancelled(const std::shared_ptr<KivCancellationToken>& token) { return !token || token->IsDispose(); }

// Auto-merge works while this lives; dragging is free again on every way out.
class ScopedAutoMerging {
public:
    explicit ScopedAutoMerging(AutoMergeComponent& self) : self_(self) { self.IsAutoMerging(true); }
    ~ScopedAutoMerging() { self_->IsAutoMerging(false); }
    // A copy would clear the working flag in its own destructor while the first guard was still in
    // use.
    ScopedAutoMerging(const ScopedAutoMerging&) = delete;
    ScopedAutoMerging& operator=(const ScopedAutoMerging&) = delete;

private:
    Ref<AutoMergeComponent> self_;
};

// Drops the draw's result so that it fits the list of plain tasks given to WaitAll.
KivTask<> Discard(KivTask<bool> draw) { co_await std::move(draw); }

MergeGridComponent* BoardOf(const AutoMergeComponent& self) { return self.GetParent<MergeGridComponent>(); }

} // namespace

void AutoMergeComponentSystem::StartAction(AutoMergeComponent& self) {
    // The token has to be in place before AutoMerge is called, since a missing one ends the run at
    // once.
    self.autoMergeToken = std::make_shared<KivCancellationToken>();
    self.inAutoMergeProgress = true;
    AutoMerge(Ref<AutoMergeComponent>(self)).Coroutine();
}

KivTask<> AutoMergeComponentSystem::AutoMerge(Ref<AutoMergeComponent> self) {
    // The run keeps its own copy. Finish empties the component's member, but the cancel still
    // reaches this loop.
    std::shared_ptr<KivCancellationToken> token = self->autoMergeToken;
    if (Cancelled(token) || self->IsAutoMerging()) co_return;
    // A loop, not a call per pass, so a long run never deepens the stack.
    for (;;) {
        KivTask<> pass = Pass(self, token);
        co_await std::move(pass);
        // The component may have been disposed during the await, so this test comes before
        // hasMerge is read.
        if (Cancelled(token) || self->IsDisposed()) co_return;
        // A merge can produce a part that pairs with another, so the board is searched again
        // before new parts are drawn.
        if (self->hasMerge) continue;
        KivTask<bool> fill = Fill(self, token);
        const bool filled = co_await std::move(fill);
        if (!filled || Cancelled(token)) co_return;
    }
}

KivTask<> AutoMergeComponentSystem::Pass(Ref<AutoMergeComponent> self, std::shared_ptr<KivCancellationToken> token) {
    MergeGridComponent* board = BoardOf(*self);
    if (board == nullptr) co_return;
    Ref<MergeGridComponent> boardRef(*board);
    ScopedAutoMerging working(*self);
    self->hasMerge = false;
    self->autoMergeMap.clear();
    bool found = false;
    // Pairs are picked greedily, and a cell joins at most one. If cells 1, 2 and 3 can all merge
    // with each other and are visited in that order, 1 gets {1, 2}, 2 gets {0} and 3 waits for a
    // later pass. The one-element entry only marks 2 as taken, and the size test below skips it. A
    // cell is also compared with itself here, so CanMerge has to refuse that case.
    for (const auto& [id1, grid1] : board->childDict) {
        if (Cancelled(token)) co_return;
        if (self->autoMergeMap.contains(id1)) continue;
        for (const auto& [id2, grid2] : board->childDict) {
            if (MergeHelper::CanMerge(*grid1, *grid2) && !self->autoMergeMap.contains(id2)) {
                self->autoMergeMap[id1] = {id1, id2};
                self->autoMergeMap[id2] = {0};
                found = true;
                break;
            }
        }
    }
    EntityScene* scene = EntitySceneHelper::DomainScene(*board);
    if (found && scene != nullptr) {
        KivTask<> reset = MergePublish::Awaited(*scene, BeforeAutoMerge{});
        co_await std::move(reset);
    }
    std::vector<KivTask<>> merges;
    for (const auto& [id, cells] : self->autoMergeMap) {
        if (Cancelled(token)) co_return;
        if (cells.size() != 2) continue;
        // The cells are looked up again by id because the await above may have let the board
        // change. A cell that is gone drops its pair.
        MergeGrid* grid1 = MergeGridComponentSystem::Get(*boardRef, cells[0]);
        MergeGrid* grid2 = MergeGridComponentSystem::Get(*boardRef, cells[1]);
        if (grid1 != nullptr && grid2 != nullptr)
            merges.push_back(AutoMerging(self, Ref<MergeGrid>(*grid1), Ref<MergeGrid>(*grid2)));
    }
    // The pass lasts until the gathered merges are done, so dragging stays refused while they are
    // shown.
    KivTask<> all = KivTaskHelper::WaitAll(std::move(merges));
    co_await std::move(all);
    self->autoMergeMap.clear();
}

KivTask<> AutoMergeComponentSystem::AutoMerging(Ref<AutoMergeComponent> self, Ref<MergeGrid> grid1, Ref<MergeGrid> grid2) {
    // The cells were paired earlier, so the parts are read afresh and a pair that lost one is
    // skipped.
    Item* part1 = grid1->item.get();
    Item* part2 = grid2->item.get();
    if (part1 == nullptr || part2 == nullptr) co_return;
    // The merge is tried before anything is removed, so a refusal leaves both cells as they were.
    auto [merged, result] = MergeHelper::Merge(*part1, *part2);
    if (!merged) co_return;
    EntityScene* scene = EntitySceneHelper::DomainScene(*grid1);
    if (scene == nullptr) co_return;
    Ref<EntityScene> sceneRef(*scene);
    ScopedInUse use1(*grid1);
    ScopedInUse use2(*grid2);
    // Both old parts go before the result is placed. It lands in the first cell, and the second is
    // left empty for a later fill.
    GridSystem::RemoveItem(*grid1);
    GridSystem::RemoveItem(*grid2);
    GridSystem::AddItem(*grid1, result.get());
    KivTask<> shown = MergePublish::Awaited(*sceneRef, MergeItemEvent{grid1, grid2});
    co_await std::move(shown);
    // One successful merge is enough to make the loop run another pass.
    self->hasMerge = true;
}

KivTask<bool> AutoMergeComponentSystem::AutoCreateItem(Ref<AutoMergeComponent> self) {
    return Fill(std::move(self), nullptr);
}

KivTask<bool> AutoMergeComponentSystem::Fill(Ref<AutoMergeComponent> self, std::shared_ptr<KivCancellationToken> token) {
    // AutoCreateItem passes no token, so the component's current one is used.
    if (!token) token = self->autoMergeToken;
    MergeGridComponent* board = BoardOf(*self);
    // The flag keeps a fill from overlapping a pass or another fill.
    if (Cancelled(token) || self->IsAutoMerging() || board == nullptr) co_return false;
    ScopedAutoMerging working(*self);
    std::vector<MergeGrid*> empty = MergeGridComponentSystem::GetEmptyGridList(*board);
    if (empty.empty()) co_return false;
    std::vector<KivTask<>> draws;
    for (MergeGrid* grid : empty) {
        if (Cancelled(token)) co_return false;
        draws.push_back(Discard(MergeHelper::DrawItem(Ref<MergeGrid>(*grid))));
    }
    KivTask<> all = KivTaskHelper::WaitAll(std::move(draws));
    co_await std::move(all);
    // A cancel that arrives during the draws also gives false, although parts may have been drawn.
    co_return !Cancelled(token);
}

void AutoMergeComponentSystem::Finish(AutoMergeComponent& self) {
    self.inAutoMergeProgress = false;
    self.IsAutoMerging(false);
    // The member is emptied before Cancel runs, so whatever reacts to the cancel already finds
    // auto-merge off.
    if (std::shared_ptr<KivCancellationToken> token = std::exchange(self.autoMergeToken, nullptr)) token->Cancel();
    MergeGridComponent* board = BoardOf(self);
    auto* reward = board != nullptr ? board->GetComponent<MergeLevelRewardComponent>() : nullptr;
    EntityScene* scene = board != nullptr ? EntitySceneHelper::DomainScene(*board) : nullptr;
    // The second id arms the reward and comes first in the event. With {5, 6}, the reward is armed
    // for 6 and the event carries 6, then 5. The list is cleared below in either case, so the same
    // notice is not repeated.
    if (self.unlockItemList.size() == 2 && reward != nullptr && scene != nullptr &&
        MergeLevelRewardComponentSystem::IsActive(*reward)) {
        MergeHelper::ArmUpGradeReward(*board, self.unlockItemList[1]);
        if (EntityEventSystem* events = EntityEventSystem::Instance())
            events->Publish(*scene, NewMergeItemEvent{self.unlockItemList[1], self.unlockItemList[0]});
    }
    self.unlockItemList.clear();
}

void AutoMergeComponentSystem::AutoMergeComponentDestroySystem::Destroy(AutoMergeComponent& self) {
    // Teardown only stops the run and drops its data; unlike Finish, it arms no reward and
    // publishes no notice.
    if (std::shared_ptr<KivCancellationToken> token = std::exchange(self.autoMergeToken, nullptr))
        if (!token->IsDispose()) token->Cancel();
    self.autoMergeMap.clear();
    self.unlockItemList.clear();
}

} // namespace Quarvel

/*
 * Runs the guide's steps through one shared coroutine: apply the draw overrides, publish the show
 * event, wait for the finish result, undo, publish the hide event. Check is the other half: it
 * tests the step's condition and reports the finish when it holds. The step classes supply the
 * condition and, where draws are forced, a matching Apply and Undo that set and clear override
 * fields on the player's merge board and its level component. Conditions read the player unit, its
 * car or the world, and count missing data as not met.
 */
#include "guides/BG1001.h"

#include "blocks/items/Item.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/GameStatsComponent.h"
#include "cars/EquipmentComponent.h"
#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/DynamicEventComponent.h"
#include "core/EntityEventSystem.h"
#include "core/EntityScene.h"
#include "core/EntitySceneHelper.h"
#include "core/ObjectWait.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "guides/BeginnerGuideEvents.h"
#include "guides/BeginnerGuideStep.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeLevelComponent.h"
#include "tables/Tables.h"
#include "world/IdleInComeComponent.h"
#include "world/WorldComponent.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

int32_t P(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row, size_t index) {
    return BeginnerGuideStepSystem::Param(step, row, index);
}

// Gives null for a missing unit, a missing component and a disposed one alike, so callers need a
// single test.
template <class C>
C* OfUnit(const BeginnerGuideStep& step) {
    Unit* unit = BeginnerGuideStepSystem::GetUnit(step);
    C* component = unit != nullptr ? unit->GetComponent<C>() : nullptr;
    return component != nullptr && !component->IsDisposed() ? component : nullptr;
}

MergeLevelComponent* LevelOf(MergeGridComponent* board) {
    auto* level = board != nullptr ? board->GetComponent<MergeLevelComponent>() : nullptr;
    return level != nullptr && !level->IsDisposed() ? level : nullptr;
}

bool Holds(const MergeGrid* grid, int32_t itemId) { return grid != nullptr && grid->item && grid->item->configId == itemId; }

bool Flag(const BeginnerGuideStep& step, GameStatsType type) {
    const auto* stats = OfUnit<GameStatsComponent>(step);
    return stats != nullptr && GameStatsComponentSystem::GetBool(*stats, type);
}

// Draws give `itemId`; with `noExp` they also add no experience.
void OverrideDraws(const BeginnerGuideStep& step, int32_t itemId, bool noExp) {
    auto* board = OfUnit<MergeGridComponent>(step);
    // Execute applies before it publishes the show event, so a step without a board fails before
    // it is shown.
    if (board == nullptr) throw std::runtime_error("BeginnerGuideStep: step " + std::to_string(step.configId) + " finds no merge board");
    board->exchangeDrawItemId = itemId;
    if (noExp) {
        // Zero is a set override that means no experience; ClearDraws resets the field instead,
        // which removes the override.
        if (MergeLevelComponent* level = LevelOf(board)) level->exchangeAddExp = 0;
    }
}

// `exp` must match the `noExp` given to OverrideDraws: steps 1 and 5 pass true to both, step 6
// passes false to both and leaves the experience override alone. A board that is gone is accepted
// here, since there is nothing left to clear.
void ClearDraws(const BeginnerGuideStep& step, bool exp) {
    auto* board = OfUnit<MergeGridComponent>(step);
    if (board == nullptr) return;
    board->exchangeDrawItemId.reset();
    if (exp) {
        if (MergeLevelComponent* level = LevelOf(board)) level->exchangeAddExp.reset();
    }
}

template <class E>
void PublishOn(EntityScene& scene, E e) {
    if (EntityEventSystem* events = EntityEventSystem::Instance()) events->Publish(scene, std::move(e));
}

// Checks the ObjectWait as well as the scene, because Execute waits on that component right after
// the show event.
EntityScene& RequireClient(const BeginnerGuideStep& step) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(step);
    if (client == nullptr || client->GetComponent<ObjectWait>() == nullptr)
        throw std::runtime_error("BeginnerGuideStep: step " + std::to_string(step.configId) + " finds no client scene to wait on");
    return *client;
}

} // namespace

void BG1001StepHandler::Load(BeginnerGuideStep& step, const DocBeginnerGuideStep&) {
    if (step.GetComponent<DynamicEventComponent>() == nullptr) step.AddComponent<DynamicEventComponent>();
}

// An unmet condition returns -1 and changes nothing, so a later event can check the same step
// again.
int BG1001StepHandler::Check(BeginnerGuideStep& step, const DocBeginnerGuideStep& row) {
    if (!IsMet(step, row)) return -1;
    BeginnerGuideStepSystem::NotifyFinish(step);
    return 0;
}

// The row is taken by value and the token as a shared pointer, so both live in the coroutine's
// frame across its waits. The step may be destroyed meanwhile, hence the tests after each
// co_await.
KivTask<> BG1001StepHandler::Execute(Ref<BeginnerGuideStep> step, DocBeginnerGuideStep row, std::shared_ptr<KivCancellationToken> token) {
    // Nothing has been applied yet, so a chain that was already stopped can leave without an undo.
    if (token == nullptr || token->IsDispose()) co_return;
    Ref<EntityScene> client(RequireClient(*step));
    Apply(*step, row);
    PublishOn(*client, BeginnerGuideStepShowEvent{step});
    KivTask<Wait_BeginnerGuideStepFinish> waiting =
        ObjectWaitSystem::Wait<Wait_BeginnerGuideStepFinish>(Ref<ObjectWait>(client->GetComponent<ObjectWait>()), token.get());
    const Wait_BeginnerGuideStepFinish result = co_await std::move(waiting);
    // The wait's place went away (the teardown): the chain ends as if stopped.
    if (result.Error != WaitTypeError::Success && !token->IsDispose()) token->Cancel();
    if (token->IsDispose() || step->IsDisposed()) {
        // A stopped step still takes its overrides off the board, or later draws would keep giving
        // the forced part. No hide event is published on this path.
        if (!step->IsDisposed()) Undo(*step);
        co_return;
    }
    if (WaitsAnimTime()) {
        TimeScaleComponent* time = TimeScaleComponent::Instance;
        if (time == nullptr) throw std::runtime_error("BeginnerGuideStep: no clock for the guide's wait");
        KivTask<> pause =
            ScaleTimerComponentSystem::WaitAsync(time->ScaleTimerComponent, ItemHelper::LoadedTables().TbCommonConfig.GuideWaitAnimTime, token.get());
        co_await std::move(pause);
        // Step 3 is the one step here that waits for the animation, and it has no overrides, so
        // leaving at this point keeps none on the board.
        if (token->IsDispose() || step->IsDisposed()) co_return;
    }
    Undo(*step);
    PublishOn(*client, BeginnerGuideStepHideEvent{step});
}

bool BG1001_Step1::IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row) {
    const int32_t itemId = P(step, row, 0);
    const auto* board = OfUnit<MergeGridComponent>(step);
    if (board == nullptr) return false;
    // One matching cell anywhere on the board is enough; empty cells are passed over by Holds.
    for (const auto& [id, grid] : board->childDict)
        if (Holds(grid.get(), itemId)) return true;
    return false;
}

void BG1001_Step1::Apply(BeginnerGuideStep& step, const DocBeginnerGuideStep& row) { OverrideDraws(step, P(step, row, 0), true); }
void BG1001_Step1::Undo(BeginnerGuideStep& step) { ClearDraws(step, true); }

bool BG1001_Step2::IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep&) {
    return Flag(step, GameStatsType::HasEquipWeapon);
}

bool BG1001_Step3::IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep&) {
    return Flag(step, GameStatsType::HasFinishSpeedUp);
}

bool BG1001_Step4::IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row) {
    const int32_t level = P(step, row, 0);
    EntityScene* scene = EntitySceneHelper::DomainScene(step);
    WorldComponent* worlds = scene != nullptr ? WorldComponentSystem::Of(*scene) : nullptr;
    IdleInComeComponent* income = worlds != nullptr ? WorldComponentSystem::GetInCome(*worlds) : nullptr;
    // A level already past the goal also counts: with P0 = 3, level 5 meets the step at its first
    // check.
    return income != nullptr && IdleInComeComponentSystem::GetCurrentLevel(*income) >= level;
}

namespace {

// Steps 5 and 6 share this test. With P0 = 7 and P1 = 1002, item 1002 in cell 8 does not count,
// nor does another item in cell 7.
bool CellHolds(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row) {
    const int32_t cellId = P(step, row, 0);
    const int32_t itemId = P(step, row, 1);
    const auto* board = OfUnit<MergeGridComponent>(step);
    return board != nullptr && Holds(MergeGridComponentSystem::Get(*board, cellId), itemId);
}

} // namespace

bool BG1001_Step5::IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row) { return CellHolds(step, row); }
void BG1001_Step5::Apply(BeginnerGuideStep& step, const DocBeginnerGuideStep& row) { OverrideDraws(step, P(step, row, 1), true); }
void BG1001_Step5::Undo(BeginnerGuideStep& step) { ClearDraws(step, true); }

bool BG1001_Step6::IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row) { return CellHolds(step, row); }
// Same forced part as step 5, but false leaves the experience of each draw as it is.
void BG1001_Step6::Apply(BeginnerGuideStep& step, const DocBeginnerGuideStep& row) { OverrideDraws(step, P(step, row, 1), false); }
void BG1001_Step6::Undo(BeginnerGuideStep& step) { ClearDraws(step, false); }

bool BG1001_Step7::IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row) {
    const int32_t itemId = P(step, row, 0);
    const auto* stats = OfUnit<GameStatsComponent>(step);
    // Reads the record in the stats and not the board, so the part counts even if it has since
    // been merged away.
    return stats != nullptr && GameStatsComponentSystem::GetExist(*stats, GameStatsType::HasGotItem, itemId);
}

bool BG1001_Step9::IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row) {
    const int32_t itemId = P(step, row, 0);
    const DocEquipment* part = ItemHelper::GetItemEquipmentDoc(itemId);
    const auto* spots = OfUnit<GarageSpotComponent>(step);
    // The equipment belongs to the car, a separate unit reached through the player's garage spot,
    // so OfUnit cannot fetch it directly.
    Unit* car = spots != nullptr ? GarageSpotComponentSystem::GetUnit(*spots) : nullptr;
    const auto* equipment = car != nullptr ? car->GetComponent<EquipmentComponent>() : nullptr;
    // Must come before the slot lookup, which reads the part's Type: an item without an equipment
    // row has no slot to look in.
    if (part == nullptr || equipment == nullptr) return false;
    const EquipSlot* slot = EquipmentSlotComponentSystem::Get(*equipment, part->Type);
    // The slot is chosen by the part's type, but the item itself must match: another part of the
    // same type does not meet the step.
    return slot != nullptr && slot->GetItem() != nullptr && slot->GetItem()->configId == itemId;
}

} // namespace Quarvel

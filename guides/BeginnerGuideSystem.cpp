/*
 * Drives a guide along its chain of steps. Check asks the guide's handler whether it may start;
 * StepStart then awaits one step after another from currentId, following each row's NextId, and
 * completes the guide when no step follows. The cancellation token also serves as the running
 * state: StepStart makes it, Stop cancels it and IsRunning reads it. The steps are child entities
 * indexed by row id in childDict, built from the table for a new guide and matched against it
 * again for a loaded one.
 */
#include "guides/BeginnerGuide.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/ChainWalk.h"
#include "cars/SavedChildren.h"
#include "core/DynamicEventComponent.h"
#include "core/LogPrinter.h"
#include "guides/BeginnerGuideComponentDispatcher.h"
#include "tables/Tables.h"

#include <exception>
#include <string>

namespace Quarvel {

namespace {

// Null for an id that is not in the chain, which StepStart takes as the end of the guide.
BeginnerGuideStep* StepOf(const BeginnerGuide& self, int32_t id) {
    const Ref<BeginnerGuideStep>* step = self.childDict.Find(id);
    return step != nullptr ? step->get() : nullptr;
}

} // namespace

const DocBeginnerGuide* BeginnerGuide::DocData() const { return ItemHelper::LoadedTables().TbBeginnerGuide.GetOrDefault(configId); }

void BeginnerGuideSystem::Load(BeginnerGuide& self) {
    // A guide saved as complete gets no handler and no load hook.
    if (self.isComplete) return;
    const DocBeginnerGuide* row = self.DocData();
    // Without the registry (a scene that runs no guides) the guide stays inert.
    if (row == nullptr || BeginnerGuideComponentDispatcher::Instance == nullptr) return;
    self.handler = BeginnerGuideComponentDispatcherSystem::NewGuideHandler(row->Script);
    if (self.handler == nullptr) {
        LogPrinter::Error("BeginnerGuide: guide row " + std::to_string(row->Id) + " names the script \"" + row->Script +
                          "\", which is no registered guide handler; the guide never starts");
        return;
    }
    if (auto* load = dynamic_cast<IBeginnerGuideLoad*>(self.handler.get())) load->Load(self, *row);
}

void BeginnerGuideSystem::Check(BeginnerGuide& self) {
    // A running chain is never started twice.
    if (self.isComplete || self.handler == nullptr || IsRunning(self)) return;
    const DocBeginnerGuide* row = self.DocData();
    // Any result but 0 leaves the guide listening, so a later trigger can ask again.
    if (row == nullptr || self.handler->Check(self, *row) != 0) return;
    // The chain is not awaited and outlives this call. Its first part may already have disposed
    // the guide, hence the test before the component is removed.
    StepStart(Ref<BeginnerGuide>(self)).Coroutine();
    // No further trigger reaches the guide in this run of the game.
    if (!self.IsDisposed()) self.RemoveComponent<DynamicEventComponent>();
}

KivTask<> BeginnerGuideSystem::StepStart(Ref<BeginnerGuide> self) {
    if (self->isComplete) co_return;
    // Each start needs a new token, since the one from a stopped run stays cancelled. From here on
    // IsRunning gives true.
    self->cancellationToken = std::make_shared<KivCancellationToken>();
    // The run keeps its own token: the field could hold another one after a later start, and this
    // run must judge itself by the token it began with.
    std::shared_ptr<KivCancellationToken> token = self->cancellationToken;
    BeginnerGuideStep* step = StepOf(*self, self->currentId);
    while (step != nullptr) {
        // A raw pointer could dangle across the wait; the Ref can still be asked afterwards
        // whether the step is there.
        Ref<BeginnerGuideStep> current(*step);
        KivTask<> run = BeginnerGuideStepSystem::Start(current, token);
        try {
            co_await std::move(run);
        } catch (...) {
            // The chain stops at this step; currentId stays, so the next start tries it again.
            if (!self->IsDisposed()) Stop(*self);
            throw;
        }
        // A cancelled run ends here with currentId unchanged, so the next start repeats the step
        // that was cut short.
        if (token->IsDispose() || self->IsDisposed() || current->IsDisposed()) co_return;
        // currentId moves only after the step is done. If step 3 has NextId 4, it becomes 4; if
        // childDict has no step 4, the loop ends and the guide completes.
        self->currentId = current->DocData()->NextId;
        step = StepOf(*self, self->currentId);
    }
    Complete(*self);
}

void BeginnerGuideSystem::Complete(BeginnerGuide& self) {
    if (self.IsDisposed() || self.isComplete) return;
    // Set before the hook runs, so a hook that calls Complete again returns at the first test.
    self.isComplete = true;
    Stop(self);
    const DocBeginnerGuide* row = self.DocData();
    // The cast of a null handler gives null, so a guide without a handler completes without the
    // hook.
    if (auto* complete = dynamic_cast<IBeginnerGuideComplete*>(self.handler.get()); complete != nullptr && row != nullptr)
        complete->Complete(self, *row);
}

void BeginnerGuideSystem::Stop(BeginnerGuide& self) {
    if (self.cancellationToken) self.cancellationToken->Cancel();
}

bool BeginnerGuideSystem::IsRunning(const BeginnerGuide& self) {
    // False before the first start, when there is no token, and again after Stop, when the
    // cancelled token is still held.
    return !self.isComplete && self.cancellationToken && !self.cancellationToken->IsDispose();
}

void BeginnerGuideSystem::AddStep(BeginnerGuide& self, const DocBeginnerGuideStep& row) {
    auto* step = self.AddChild<BeginnerGuideStep>(row.Id);
    self.childDict.insert_or_assign(row.Id, Ref<BeginnerGuideStep>(*step));
}

// Fits the saved steps to the table's present chain. If steps 1, 2 and 3 were saved and the chain
// is now 1, 2, 4, then step 4 is added and step 3 dropped; with 1 and 2 complete and currentId at
// 3, the guide resumes at 4.
void BeginnerGuideSystem::Relink(BeginnerGuide& self, const DocBeginnerGuide& row) {
    const std::string owner = "BeginnerGuide " + std::to_string(self.configId);
    auto saved = SavedChildren::ByConfigId<BeginnerGuideStep>(self, owner, "step");
    self.childDict.clear();
    BeginnerGuideStep* firstUnfinished = nullptr;
    ChainWalk::Walk(ItemHelper::LoadedTables().TbBeginnerGuideStep, row.StepId, [&](const DocBeginnerGuideStep& stepRow) {
        if (Ref<BeginnerGuideStep>* step = saved.Find(stepRow.Id)) {
            self.childDict.insert_or_assign(stepRow.Id, *step);
        } else {
            LogPrinter::Info(owner + ": step " + std::to_string(stepRow.Id) + " joined the chain since the save; it is added");
            AddStep(self, stepRow);
        }
        BeginnerGuideStep* step = StepOf(self, stepRow.Id);
        if (firstUnfinished == nullptr && !step->isComplete) firstUnfinished = step;
    });
    // This must follow the walk, because only then does childDict show which saved steps are still
    // in use.
    SavedChildren::DropUnindexed(saved, self.childDict, owner, "step");
    // A due step that still exists keeps its place, even when a new unfinished step now stands
    // before it. If each remaining step is complete, currentId stays as it is, and the next start
    // finds no step and completes the guide.
    if (!self.isComplete && StepOf(self, self.currentId) == nullptr && firstUnfinished != nullptr) {
        LogPrinter::Warning(owner + ": the due step " + std::to_string(self.currentId) + " is gone; it resumes at step " +
                            std::to_string(firstUnfinished->configId));
        self.currentId = firstUnfinished->configId;
    }
}

void BeginnerGuideSystem::BeginnerGuideAwakeSystem::Awake(BeginnerGuide& self, int32_t configId) {
    self.configId = configId;
    self.isComplete = false;
    self.childDict.clear();
    const DocBeginnerGuide* row = self.DocData();
    // Without a row the guide gets no steps and no handler, so Check never starts it.
    self.currentId = row != nullptr ? row->StepId : 0;
    if (row != nullptr)
        ChainWalk::Walk(ItemHelper::LoadedTables().TbBeginnerGuideStep, row->StepId,
                        [&](const DocBeginnerGuideStep& stepRow) { AddStep(self, stepRow); });
    // Load comes last so that the handler's load hook finds the steps and currentId in place.
    Load(self);
}

void BeginnerGuideSystem::BeginnerGuideDeserializeSystem::Deserialize(BeginnerGuide& self) {
    const DocBeginnerGuide* row = self.DocData();
    if (row == nullptr) return; // the component drops it
    // The steps are matched before Load for the same reason: the hook must not see a stale index.
    Relink(self, *row);
    Load(self);
}

void BeginnerGuideSystem::BeginnerGuideDestroySystem::Destroy(BeginnerGuide& self) {
    // Cancelling tells a step still waiting to end; the chain then sees the cancelled token and
    // returns without completing the guide.
    Stop(self);
    self.childDict.clear();
}

} // namespace Quarvel

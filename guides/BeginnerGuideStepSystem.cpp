/*
 * Runs one step of a guide, from making its handler to marking it complete. Start awaits the
 * handler's body, and while that body waits, triggers call Check, whose handler test notifies the
 * wait once the condition holds. Check itself changes no state: the step becomes complete when the
 * body returns with its token not cancelled. A failure in the body goes on to the guide's chain,
 * while a failure in a test is logged and counts as not met.
 */
#include "guides/BeginnerGuideStep.h"

#include "blocks/items/ItemHelper.h"
#include "cars/Unit.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/DynamicEventComponent.h"
#include "core/EntityScene.h"
#include "core/KivTaskHelper.h"
#include "core/LogPrinter.h"
#include "core/ObjectWait.h"
#include "guides/BeginnerGuide.h"
#include "guides/BeginnerGuideComponent.h"
#include "guides/BeginnerGuideComponentDispatcher.h"
#include "tables/Tables.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

// With a row the text reads like "BeginnerGuideStep: step 3 (BG1001_Step3)"; with a null row the
// part in brackets is left out.
std::string Named(const BeginnerGuideStep& self, const DocBeginnerGuideStep* row) {
    return "BeginnerGuideStep: step " + std::to_string(self.configId) + (row != nullptr ? " (" + row->Script + ")" : std::string());
}

// Without its DynamicEventComponent the step gets no more triggers. The disposed test is needed
// because Start calls this after a wait, when the step may be gone.
void StopListening(BeginnerGuideStep& self) {
    if (!self.IsDisposed()) self.RemoveComponent<DynamicEventComponent>();
}

} // namespace

const DocBeginnerGuideStep* BeginnerGuideStep::DocData() const {
    return ItemHelper::LoadedTables().TbBeginnerGuideStep.GetOrDefault(configId);
}

void BeginnerGuideStepSystem::Load(BeginnerGuideStep& self) {
    const DocBeginnerGuideStep* row = self.DocData();
    // Without the registry (a scene that runs no guides) the step stays inert.
    if (row == nullptr || BeginnerGuideComponentDispatcher::Instance == nullptr) return;
    self.handler = BeginnerGuideComponentDispatcherSystem::NewStepHandler(row->Script);
    if (self.handler == nullptr)
        LogPrinter::Error("BeginnerGuideStep: step row " + std::to_string(row->Id) + " names the script \"" + row->Script +
                          "\", which is no registered step handler; the guide stops at this step");
}

bool BeginnerGuideStepSystem::Check(BeginnerGuideStep& self) {
    // A step without a handler counts as not met, so a trigger that reaches an inert step does
    // nothing.
    if (self.isComplete || self.handler == nullptr) return false;
    const DocBeginnerGuideStep* row = self.DocData();
    if (row == nullptr) return false;
    // A handler may throw here, for example through Param on a short list; catching it keeps one
    // bad row from breaking the event that ran the test.
    try {
        return self.handler->Check(self, *row) == 0;
    } catch (const std::exception& e) {
        LogPrinter::Error(e); // a data error: the step is not met
        return false;
    }
}

KivTask<> BeginnerGuideStepSystem::Start(Ref<BeginnerGuideStep> self, std::shared_ptr<KivCancellationToken> token) {
    // A finished step returns at once, and the guide's chain moves on to the next one without
    // showing it again.
    if (self->isComplete) co_return;
    const DocBeginnerGuideStep* row = self->DocData();
    if (row == nullptr)
        throw std::runtime_error(Named(*self, row) + " has no row in TbBeginnerGuideStep; the guide stops there");
    if (self->handler == nullptr)
        throw std::runtime_error(Named(*self, row) + " has no step handler; the guide stops there");
    if (auto* load = dynamic_cast<IBeginnerGuideStepLoad*>(self->handler.get())) load->Load(*self, *row);
    // Execute takes its row by value, so the body keeps its own copy across its waits and does not
    // depend on the table pointer.
    KivTask<> body = self->handler->Execute(self, *row, token);
    try {
        co_await std::move(body);
    } catch (...) {
        // Nothing runs the step any more, so triggers must not go on testing it. isComplete stays
        // false, and the rethrow lets the guide's chain stop as well.
        StopListening(*self);
        throw;
    }
    // The step may have been disposed during the wait; this must be known before its fields or
    // components are touched.
    if (self->IsDisposed()) co_return;
    // Ended by its token: not done, so the next start shows it again.
    if (KivTaskHelper::IsCancel(token.get())) {
        StopListening(*self);
        co_return;
    }
    Complete(*self);
}

void BeginnerGuideStepSystem::Complete(BeginnerGuideStep& self) {
    if (self.isComplete) return;
    // Listening ends before the flag is set, so a complete step no longer takes triggers.
    StopListening(self);
    self.isComplete = true;
}

// Only the flag is cleared; the handler stays, so Start can run the step again.
void BeginnerGuideStepSystem::Reset(BeginnerGuideStep& self) { self.isComplete = false; }

// Climbs from step to guide to guide component to unit and gives null at the first missing link,
// or when the unit is disposed.
Unit* BeginnerGuideStepSystem::GetUnit(const BeginnerGuideStep& self) {
    const auto* guide = self.GetParent<BeginnerGuide>();
    const auto* component = guide != nullptr ? guide->GetParent<BeginnerGuideComponent>() : nullptr;
    auto* unit = component != nullptr ? component->GetParent<Unit>() : nullptr;
    return unit != nullptr && !unit->IsDisposed() ? unit : nullptr;
}

int32_t BeginnerGuideStepSystem::Param(const BeginnerGuideStep& self, const DocBeginnerGuideStep& row, size_t index) {
    // With two parameters, indexes 0 and 1 pass and 2 throws.
    if (index >= row.Params.size())
        throw std::out_of_range(Named(self, &row) + " reads Params[" + std::to_string(index) + "], and the row has " +
                                std::to_string(row.Params.size()));
    return row.Params[index];
}

void BeginnerGuideStepSystem::NotifyFinish(const BeginnerGuideStep& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    // The notice is sent with nothing filled in, so it does not say which step finished. Without a
    // client scene or a wait object the call does nothing.
    auto* wait = client != nullptr ? client->GetComponent<ObjectWait>() : nullptr;
    if (wait != nullptr) ObjectWaitSystem::Notify(*wait, Wait_BeginnerGuideStepFinish{});
}

void BeginnerGuideStepSystem::BeginnerGuideStepAwakeSystem::Awake(BeginnerGuideStep& self, int32_t configId) {
    self.configId = configId;
    self.isComplete = false;
    Load(self);
}

void BeginnerGuideStepSystem::BeginnerGuideStepDeserializeSystem::Deserialize(BeginnerGuideStep& self) {
    // The handler is not part of the save, so a loaded step has none until Load makes it again.
    if (self.DocData() != nullptr) Load(self); // a step whose row is gone is dropped by its guide
}

} // namespace Quarvel

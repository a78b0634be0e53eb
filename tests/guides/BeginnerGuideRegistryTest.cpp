// The handler registry: the names the game registers, the validator's list of them, and what a
// row naming no handler of its kind does at load and when the chain reaches it.
#include "BeginnerGuideFixture.h"

#include "core/DynamicEventComponent.h"
#include "core/TypeRegistry.h"
#include "guides/BeginnerGuideComponentDispatcher.h"
#include "guides/RegisterGuides.h"
#include "tools/tablegen/BeginnerGuideHandlerNames.h"

#include <set>

using namespace Quarvel;
using namespace GuideTest;

namespace {

class BeginnerGuideRegistryTest : public BeginnerGuideFixture {
public:
    int32_t Due() { return Guide().currentId; }
};

TEST_F(BeginnerGuideRegistryTest, TheGuideAndItsNineStepsAreRegisteredUnderTheirScriptNames) {
    // Guide and step handlers share one list of names, but each maker accepts only names of its
    // own kind, and an unknown name gives null.
    const BeginnerGuideComponentDispatcher& dispatcher = *BeginnerGuideComponentDispatcher::Instance;
    EXPECT_EQ(BeginnerGuideComponentDispatcherSystem::Names(dispatcher),
              (std::vector<std::string>{"BG1001", "BG1001_Step1", "BG1001_Step2", "BG1001_Step3", "BG1001_Step4", "BG1001_Step5",
                                        "BG1001_Step6", "BG1001_Step7", "BG1001_Step8", "BG1001_Step9"}));
    EXPECT_EQ(BeginnerGuideComponentDispatcherSystem::Get(dispatcher, "BG1001_Step10"), nullptr);
    // A name of the other kind makes no handler.
    EXPECT_EQ(BeginnerGuideComponentDispatcherSystem::NewGuideHandler("BG1001_Step1"), nullptr);
    EXPECT_EQ(BeginnerGuideComponentDispatcherSystem::NewStepHandler("BG1001"), nullptr);
    EXPECT_NE(BeginnerGuideComponentDispatcherSystem::NewStepHandler("BG1001_Step1"), nullptr);
}

// Needs no booted game, only a registry filled by RegisterGuides. The table validator keeps its
// own lists of names, so a handler added on one side alone makes this test fail.
TEST(BeginnerGuideHandlerNames, TheValidatorsListsAreTheRegisteredHandlers) {
    TypeRegistry registry;
    RegisterGuides(registry);
    std::set<std::string> guides, steps;
    for (const auto& info : registry.Classes()) {
        // Abstract handler bases can never be named by a row, so they are left out of the
        // comparison.
        if (info->IsAbstract) continue;
        if (const auto* mark = info->GetAttribute<BeginnerGuideHandlerAttribute>()) guides.insert(mark->Name);
        if (const auto* mark = info->GetAttribute<BeginnerGuideStepHandlerAttribute>()) steps.insert(mark->Name);
    }
    EXPECT_EQ(guides, std::set<std::string>(Tablegen::BeginnerGuideHandlerNames.begin(), Tablegen::BeginnerGuideHandlerNames.end()));
    std::set<std::string> listed;
    // The step list holds records rather than bare names, so the names are gathered first.
    // Comparing sets leaves the order of either list free.
    for (const auto& handler : Tablegen::BeginnerGuideStepHandlerNames) listed.insert(std::string(handler.name));
    EXPECT_EQ(steps, listed);
}

// Tries two wrong names: one that is not registered at all, and one that is registered but belongs
// to a step.
TEST_F(BeginnerGuideRegistryTest, AGuideRowNamingNoGuideHandlerIsLoggedOnceAtLoadAndNeverStarts) {
    for (const char* script : {"BG1002", "BG1001_Step1"}) {
        SCOPED_TRACE(script);
        // Cleared for each script so that the exact counts below cover this pass alone.
        log.Clear();
        Fresh(GuideRows({DocBeginnerGuide{1, script, {}, 1}}));
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
        EXPECT_EQ(log.Count(Platform::LogLevel::Error, "guide row 1 names the script \"" + std::string(script) + "\""), 1);
        EXPECT_EQ(Guide().handler, nullptr);
        EXPECT_EQ(Guide().GetComponent<DynamicEventComponent>(), nullptr);
        StartGuide();
        // The guide has no listener, so the trigger above reaches nobody. The direct call shows
        // that even a check cannot start a guide without a handler.
        BeginnerGuideSystem::Check(Guide());
        EXPECT_TRUE(Trace().empty());
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1) << "a trigger adds no second error";
    }
    // The errors were wanted and have been counted; clearing them lets TearDown find the zero it
    // expects.
    log.Clear();
}

TEST_F(BeginnerGuideRegistryTest, TheChainStopsAtAStepWithoutAHandlerAndTriesItAgainAfterARestart) {
    const auto tables = StepRows([](std::vector<DocBeginnerGuideStep>& rows) { rows[1].Script = "BG1001_Fit"; });
    Fresh(tables);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "step row 2 names the script \"BG1001_Fit\", which is no registered step handler"), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1) << "once, at load";
    // With a part on the board before the start, the first trigger completes step 1 and the chain
    // reaches the broken step 2 within that same call.
    Put(1, 1001);
    StartGuide();
    EXPECT_EQ(Trace(), (Strings{"show 1", "hide 1"}));
    EXPECT_EQ(Due(), 2) << "kept at the step without a handler";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "step 2 (BG1001_Fit) has no step handler; the guide stops there"), 1);
    EXPECT_FALSE(Step(2).isComplete);
    EXPECT_FALSE(BeginnerGuideComponentSystem::IsRunning(Guides()));
    // Once stopped, the guide no longer reacts to triggers; only a restart makes it wait again.
    Trigger();
    EXPECT_EQ(Trace(), (Strings{"show 1", "hide 1"}));

    Reboot();
    EXPECT_EQ(Due(), 2);
    StartGuide();
    // Reboot leaves the log as it was, so the count runs on: one stop before the restart and one
    // after it.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "step 2 (BG1001_Fit) has no step handler"), 2) << "tried again";
    expectedErrors = 4; // each boot's load and each run's stop
}

} // namespace

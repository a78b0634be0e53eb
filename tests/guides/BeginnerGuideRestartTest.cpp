// The guide across restarts: its records byte for byte, what each saved state resumes as, the
// teardown's cancellation, and tables whose guide or step rows changed after the save.
#include "BeginnerGuideFixture.h"

#include "core/DynamicEventComponent.h"
#include "core/PackHelper.h"
#include "guides/BG1001.h"
#include "support/ByteBuilder.h"
#include "support/TableAssets.h"
#include "world/IdleInComeComponent.h"
#include "world/WorldComponent.h"

#include <optional>

using namespace Quarvel;
using namespace GuideTest;
using TestSupport::ByteBuilder;

namespace {

class BeginnerGuideRestartTest : public BeginnerGuideFixture {
public:
    int32_t Due() { return Guide().currentId; }
    // The presence of this component is taken as the sign that an entity can hear the bus.
    bool Listens(const Entity& entity) { return entity.GetComponent<DynamicEventComponent>() != nullptr; }
    // The ids come out in the order of childDict, which is the order of the chain and not
    // necessarily ascending.
    std::vector<int32_t> Completed() {
        std::vector<int32_t> done;
        for (const auto& [id, step] : Guide().childDict)
            if (step->isComplete) done.push_back(id);
        return done;
    }
    // Steps 1 to 4 done one by one; step 5 shows.
    void RunToFive() {
        // Everything that steps 1 to 4 wait for is set up before the guide starts, so each trigger
        // finds its step's condition already met.
        Put(3, 1001);
        SetFlag(GameStatsType::HasEquipWeapon);
        SetFlag(GameStatsType::HasFinishSpeedUp);
        IdleInComeComponent& income = *WorldComponentSystem::GetInCome(*WorldComponentSystem::Of(Current()));
        // Raises the count by hand and calls DoLevelUp directly, so the test does not have to
        // provide money as it would for LevelUp.
        income.levelUpCount += 1;
        IdleInComeComponentSystem::DoLevelUp(income);
        StartGuide();
        // Each pass lets one step finish, with 120 frames for any that take time. The limit of six
        // passes turns a stuck guide into a failed assertion instead of an endless loop.
        for (int i = 0; i < 6 && Due() != 5; ++i) {
            Trigger();
            Frames(120);
        }
        ASSERT_EQ(Due(), 5);
    }
};

TEST_F(BeginnerGuideRestartTest, TheRecordsHoldTheirTagsAndMembersAndRoundTripByteExactAtStepFive) {
    // The tags are written into the save files, so a changed number would leave existing saves
    // unreadable.
    EXPECT_EQ(BeginnerGuideComponent::SaveTag, 9031);
    EXPECT_EQ(BeginnerGuide::SaveTag, 9032);
    EXPECT_EQ(BeginnerGuideStep::SaveTag, 9033);
    RunToFive();
    ByteBuilder steps;
    // The count of nine comes first, then the steps in chain order, each with its tag and five
    // members. The last member is the completion flag: id < 5 gives true for steps 1 to 4 and
    // false for 5 to 9.
    steps.I32(9);
    for (const auto& [id, step] : Guide().childDict)
        steps.Tag(9033, 5).Null().I32(id).Null().I64(step->Id).Bool(id < 5);
    // Six members: a null, config id 1, the step list built above, the entity id, the due step 5
    // and the completion flag.
    const std::vector<uint8_t> guide =
        ByteBuilder().Tag(9032, 6).Null().I32(1).Append(steps.bytes).I64(Guide().Id).I32(5).Bool(false).bytes;
    // The outermost record carries no tag, only its member count of 3: a null, the list of one
    // guide, and the entity id.
    EXPECT_EQ(PackHelper::Serialize(Guides()),
              ByteBuilder().Raw({3}).Null().I32(1).Append(guide).I64(Guides().Id).bytes);
    const std::vector<uint8_t> file = SaveBytes();

    Reboot();
    EXPECT_EQ(SaveBytes(), file) << "a load and a save change no byte";
    EXPECT_EQ(Due(), 5);
    EXPECT_EQ(Completed(), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(BeginnerGuideRestartTest, ShortRecordsLeaveTheRestAtDefaultsAndLongOnesAreRefused) {
    // The header announces two members, a null and the config id 4, so the due step and the
    // completion flag are never read and keep their defaults.
    Ref<BeginnerGuide> guide = PackHelper::Deserialize<BeginnerGuide>(ByteBuilder().Raw({2}).Null().I32(4).bytes);
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->configId, 4);
    EXPECT_EQ(guide->currentId, 0);
    EXPECT_FALSE(guide->isComplete);
    // Six members are announced where a step has five, and the reader must throw rather than skip
    // the surplus.
    EXPECT_ANY_THROW(PackHelper::Deserialize<BeginnerGuideStep>(
        ByteBuilder().Raw({6}).Null().I32(1).Null().I64(5).Bool(true).Bool(true).bytes));
}

TEST_F(BeginnerGuideRestartTest, AWaitingGuideWaitsAgainWithItsHandlerAndHook) {
    Reboot();
    EXPECT_EQ(Due(), 1);
    EXPECT_FALSE(Guide().isComplete);
    // The save holds no handler, so it has to be made again from the guide's row at load.
    EXPECT_NE(dynamic_cast<BG1001*>(Guide().handler.get()), nullptr);
    EXPECT_TRUE(Listens(Guide()));
    EXPECT_EQ(Guide().childDict.size(), 9u);
    StartGuide();
    EXPECT_EQ(Trace(), (Strings{"show 1"}));
}

TEST_F(BeginnerGuideRestartTest, ARunAtStepFiveShowsItAgainFromItsStartWithItsOverrides) {
    RunToFive();
    ASSERT_EQ(Board().exchangeDrawItemId, 1001);
    Reboot();
    EXPECT_FALSE(Board().exchangeDrawItemId.has_value()) << "no override after a load";
    EXPECT_FALSE(Level().exchangeAddExp.has_value());
    EXPECT_TRUE(Listens(Guide())) << "waiting again, whatever it was when saved";
    EXPECT_FALSE(Listens(Step(5)));
    EXPECT_FALSE(BeginnerGuideComponentSystem::IsRunning(Guides()));
    StartGuide();
    EXPECT_EQ(Trace(), (Strings{"show 5"})) << "the done steps are passed over";
    EXPECT_EQ(Board().exchangeDrawItemId, 1001);
    EXPECT_EQ(Level().exchangeAddExp, 0);
    // The part that RunToFive put in cell 3 did not finish step 5 when the guide started; this
    // further one does.
    Put(1, 1001);
    Trigger();
    EXPECT_EQ(Trace(), (Strings{"show 5", "hide 5", "show 6"}));
}

TEST_F(BeginnerGuideRestartTest, ACompleteGuideStaysInertWithoutHandlerOrHook) {
    // The last field is 77 where the other guide rows have 1. No step has that id, so the guide is
    // complete as soon as it starts, which saves playing all nine steps.
    Fresh(GuideRows({DocBeginnerGuide{1, "BG1001", {}, 77}}));
    StartGuide();
    ASSERT_TRUE(Guide().isComplete);
    Reboot();
    EXPECT_TRUE(Guide().isComplete);
    EXPECT_EQ(Guide().handler, nullptr);
    EXPECT_FALSE(Listens(Guide()));
    Trigger();
    EXPECT_TRUE(Trace().empty());
}

TEST_F(BeginnerGuideRestartTest, TheChainsCancellationLeavesTheStepNotCompleteWithItsOverridesCleared) {
    RunToFive();
    // Cleared so that the empty trace further down speaks for the cancellation alone.
    Trace().clear();
    // What the teardown does to the running guide, after the save.
    BeginnerGuideSystem::Stop(Guide());
    EXPECT_FALSE(Step(5).isComplete);
    EXPECT_FALSE(Listens(Step(5)));
    EXPECT_FALSE(Board().exchangeDrawItemId.has_value());
    EXPECT_FALSE(Level().exchangeAddExp.has_value());
    EXPECT_TRUE(Trace().empty()) << "no hide for a cancelled step";
    EXPECT_EQ(Due(), 5);
    EXPECT_FALSE(BeginnerGuideComponentSystem::IsRunning(Guides()));

    // And the real teardown: the file keeps step 5 due and not done.
    StartGuide(); // hears nothing: the guide's hook went at its start
    Reboot();
    EXPECT_EQ(Due(), 5);
    EXPECT_FALSE(Step(5).isComplete);
}

TEST_F(BeginnerGuideRestartTest, ARemovedStepRowIsDroppedAndTheGuideResumesAtTheNextUnfinishedStep) {
    RunToFive();
    // rows[3] is step 4 and rows.begin() + 4 is step 5: the chain is led from 4 to 6 before the
    // row between them is erased. The save still names step 5 as due, so the load has to drop its
    // record and move on.
    Reboot(StepRows([](std::vector<DocBeginnerGuideStep>& rows) {
        rows[3].NextId = 6;
        rows.erase(rows.begin() + 4);
    }));
    expectedWarnings = 2;
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "the saved step 5 has no row any more; it is dropped"), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "the due step 5 is gone; it resumes at step 6"), 1);
    EXPECT_EQ(Due(), 6);
    EXPECT_EQ(Guide().childDict.size(), 8u);
    EXPECT_FALSE(Guide().childDict.contains(5));
    StartGuide();
    EXPECT_EQ(Trace(), (Strings{"show 6"}));
}

TEST_F(BeginnerGuideRestartTest, AStepRowAddedToTheChainIsCreatedPendingAndRuns) {
    Put(3, 1001);
    StartGuide();
    ASSERT_EQ(Due(), 2);
    // Step 10 is put between 2 and 3 by pointing step 2 at it and giving it 3 as its next. It
    // borrows the handler of step 8, so no new class is needed.
    Reboot(StepRows([](std::vector<DocBeginnerGuideStep>& rows) {
        rows[1].NextId = 10;
        rows.push_back(DocBeginnerGuideStep{10, 3, "BG1001_Step8", {}});
    }));
    std::vector<int32_t> chain;
    for (const auto& [id, step] : Guide().childDict) chain.push_back(id);
    EXPECT_EQ(chain, (std::vector<int32_t>{1, 2, 10, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(Step(10).isComplete);
    EXPECT_NE(Step(10).handler, nullptr);
    StartGuide();
    SetFlag(GameStatsType::HasEquipWeapon);
    // The trigger finishes step 2 and shows step 10 but does not test the step it has just brought
    // up, so step 10 needs a second one.
    Trigger();
    EXPECT_EQ(Trace(), (Strings{"show 2", "hide 2", "show 10"}));
    Trigger();
    EXPECT_EQ(Trace(), (Strings{"show 2", "hide 2", "show 10", "hide 10", "show 3"}));
}

TEST_F(BeginnerGuideRestartTest, ASavedGuideWhoseRowIsGoneIsDroppedAndNewGuideRowsMakeNoGuide) {
    // Changes the table both ways at once: the row of the saved guide 1 disappears and a row for
    // guide 2 appears.
    Reboot(GuideRows({DocBeginnerGuide{2, "BG1001", {}, 1}}));
    expectedWarnings = 1;
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "the saved guide 1 has no row in TbBeginnerGuide any more; it is dropped"), 1);
    EXPECT_TRUE(Guides().childDict.empty()) << "guide 2 came after the save";
    // Looks at the child entities as well as the dictionary, so a dropped guide cannot linger as a
    // child. The collection may be null when there are none, which counts as zero.
    EXPECT_EQ(Guides().ChildrenOrNull() == nullptr ? 0u : Guides().ChildrenOrNull()->Count(), 0u);
}

} // namespace

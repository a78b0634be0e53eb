// The shipped slot machine on the fake clock: the staggered stops, the loop sound, the callback
// and the boxes of a roll; a pair turned into three of a kind; what happens without a strip, a
// row or a machine.
#include "GuidesFixture.h"

#include "core/KivTask.h"
#include "guides/TigerMachineHelper.h"
#include "guides/view/ESTigerMachineItem.h"
#include "guides/view/SlotMachine.h"
#include "support/AllocationCounter.h"

#include <map>

using namespace Quarvel;
using namespace guidestest;

namespace {

using Platform::AudioEvent;

class SlotMachineTest : public GuidesTest {
protected:
    void SetUp() override {
        // The base fixture goes first: Build() and RunFrames() work on what it sets up.
        GuidesTest::SetUp();
        node = Build("TigerMachine");
        ASSERT_NE(node, nullptr);
        machine = node->GetComponent<SlotMachine>();
        ASSERT_NE(machine, nullptr);
        ASSERT_EQ(machine->reels.size(), 3u);
        RunFrames(1);
    }
    bool ReelBox(int k) const { return machine->Reel(k)->box->ActiveSelf(); }
    bool MachineBox() const { return machine->box->ActiveSelf(); }
    // Lit boxes as "01", "02", "all" or "".
    std::string Lit() const {
        // The machine's box is asked first and hides the reels' boxes, so "all" says nothing about
        // whether those are lit too.
        if (MachineBox()) return "all";
        std::string lit;
        for (int k = 0; k < 3; ++k)
            if (ReelBox(k)) lit += std::to_string(k);
        return lit;
    }
    // Runs until every reel stands or `seconds` pass; the host time each reel stopped at.
    std::map<int, double> StopTimes(double start, double seconds) {
        std::map<int, double> stops;
        // The loop runs for the full `seconds`, also after the last reel stands, so callers can
        // count on that time having passed. Times are as fine as one frame, and a reel that never
        // stops gets no entry.
        for (int frame = 0; frame < seconds * FramesPerSecond; ++frame) {
            RunFrames(1);
            // The count() check keeps the first frame a reel was seen standing; later frames would
            // otherwise overwrite it.
            for (int k = 0; k < 3; ++k)
                if (!stops.count(k) && !machine->Reel(k)->IsMoving()) stops[k] = host.Time() - start;
        }
        return stops;
    }

    Platform::Node* node = nullptr;
    SlotMachine* machine = nullptr;
};

TEST_F(SlotMachineTest, DefaultsAreTheDesignersDefaults) {
    // Built without a node or template, so the values come from the class itself and not from the
    // shipped machine.
    SlotMachine plain;
    EXPECT_FLOAT_EQ(plain.firstStopTime, 2);
    EXPECT_FLOAT_EQ(plain.secondStopTime, 3);
    EXPECT_FLOAT_EQ(plain.thirdStopTime, 4);
    EXPECT_FLOAT_EQ(plain.yOffset, 30);
    EXPECT_FLOAT_EQ(plain.offsetReturnDuration, 0.5f);
    EXPECT_FLOAT_EQ(plain.spinSpeed, 2000);
    SlotReel reel;
    EXPECT_FLOAT_EQ(reel.itemHeight, 140);
    EXPECT_EQ(reel.scrollDirection, ScrollDirection::Down);
}

// The shipped strips: rows + 1 pictures, picture k showing Index k, the last the first again.
TEST_F(SlotMachineTest, StripsShowTheRowsInIndexOrder) {
    const size_t rows = TigerMachineHelper::GetTigerMachines().size();
    for (int k = 0; k < 3; ++k) {
        Platform::RectTransform* strip = machine->Reel(k)->reelContent.Get();
        ASSERT_NE(strip, nullptr);
        ASSERT_EQ(strip->GetNode().ChildCount(), rows + 1);
        for (size_t i = 0; i <= rows; ++i) {
            // The modulo folds the extra last picture back to the first row: with five rows,
            // picture 5 is checked against Index 0. Because both ends show the same picture, the
            // strip can jump from its end to its start unseen.
            const DocTigerMachine* row = TigerMachineHelper::GetDocTigerMachine(static_cast<int32_t>(i % rows));
            ASSERT_NE(row, nullptr);
            auto* image = strip->GetNode().Child(i)->GetComponent<Platform::Image>();
            ASSERT_NE(image, nullptr);
            ASSERT_TRUE(image->sprite);
            // The icon path holds folders as well as the picture's name, so the name only has to
            // occur somewhere in it.
            EXPECT_NE(row->IconPath.find(image->sprite->Name()), std::string::npos) << row->IconPath << " at picture " << i;
        }
    }
}

// The result windows bind a widget to each reel; its view offers the reel's strip.
TEST_F(SlotMachineTest, EachReelWidgetOffersItsStrip) {
    for (int k = 0; k < 3; ++k) {
        // The nodes are numbered from 1 and the reels from 0, so reel 0 belongs to
        // ES_TigerMachineItem1.
        Platform::Node* item = node->Find("ES_TigerMachineItem" + std::to_string(k + 1));
        ASSERT_NE(item, nullptr);
        auto* widget = root->AddChild<ESTigerMachineItem>();
        auto* view = widget->AddComponent<ESTigerMachineItemViewComponent>(item);
        EXPECT_EQ(view->EG_ReelContentGroup(), machine->Reel(k)->reelContent.Get());
        widget->Dispose();
    }
    EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(SlotMachineTest, RollStopsStaggeredStopsTheLoopAtReelOneAndCallsBackBeforeTheBoxes) {
    // The test starts the loop sound itself; the roll is only expected to stop it.
    AudioPlayerViewComponentSystem::PlayLoopSound(Player(), Tables().TbAudioConfig.TigerMachineSound, false).Coroutine();
    const double start = host.Time();
    // Both start values are ones no roll can produce, so a callback that never comes fails the
    // checks below.
    double calledAt = -1;
    std::string litAtCallback = "?";
    TigerResult got{};
    machine->RollWithLuckyMatch(
        [&](const TigerResult& results) {
            calledAt = host.Time() - start;
            litAtCallback = Lit();
            got = results;
        },
        TigerResult{0, 0, 0});
    EXPECT_TRUE(machine->IsSpinning());
    const std::map<int, double> stops = StopTimes(start, 5);
    // Each reel stands after its stop time plus the 0.5 s settle: 2 + 0.5, 3 + 0.5 and 4 + 0.5.
    EXPECT_EQ(stops, (std::map<int, double>{{0, 2.5}, {1, 3.5}, {2, 4.5}}));
    double stoppedAt = -1;
    EXPECT_EQ(Sounds(AudioEvent::Stop, "SFX_SlotMachine", &stoppedAt), 1u);
    // Asked at reel 1's stop; the loop's fader stops the source at its next step.
    EXPECT_GE(stoppedAt - start, 3.5);
    EXPECT_LE(stoppedAt - start, 3.5 + 1.0 / 64);
    // One stop sound for each of the three reels.
    EXPECT_EQ(Sounds(AudioEvent::Play, "SFX_GetGem"), 3u);
    EXPECT_DOUBLE_EQ(calledAt, 4.5);
    // Blanks are used on purpose. A paying pair on reels 0 and 1 would already be lit at the
    // second stop, while with 0, 0, 0 nothing is lit until the end, so an empty string here and
    // "all" afterwards prove that the callback comes before the boxes.
    EXPECT_EQ(litAtCallback, "");
    EXPECT_EQ(got, (TigerResult{0, 0, 0}));
    EXPECT_EQ(Lit(), "all");
    EXPECT_FALSE(machine->IsSpinning());
    for (int k = 0; k < 3; ++k) EXPECT_EQ(machine->Reel(k)->ShownIndex(), 0);
}

TEST_F(SlotMachineTest, BoxesAfterTheSecondAndTheThirdStop) {
    struct Case {
        const char* name;
        TigerResult results;
        const char* afterTwo;
        const char* afterThree;
    };
    // Shipped symbols: 0 blank (pays nothing), 1 race coins, 2 score, 3 money, 4 multiplier.
    const Case cases[] = {
        {"paying pair on the left", {1, 1, 3}, "01", "01"},
        {"unpaying pair", {0, 0, 3}, "", ""},
        {"three paying", {3, 3, 3}, "01", "all"},
        {"three blanks", {0, 0, 0}, "", "all"},
        {"pair on the right", {2, 4, 4}, "", "12"},
        {"pair at 0 and 2", {4, 1, 4}, "", "02"},
        {"no pair", {1, 2, 3}, "", ""},
        {"symbol without a row", {7, 7, 1}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine->RollWithLuckyMatch(nullptr, c.results);
        // Starting a roll puts out whatever was lit before.
        EXPECT_EQ(Lit(), "");
        // One 1/64 s step past the second reel's stop at 3.5 s; the extra second below then lands
        // one step past the third at 4.5 s.
        RunSeconds(3.5 + 1.0 / 64);
        EXPECT_EQ(Lit(), c.afterTwo);
        RunSeconds(1);
        EXPECT_EQ(Lit(), c.afterThree);
        machine->ResetBox();
        EXPECT_EQ(Lit(), "");
    }
}

TEST_F(SlotMachineTest, WithoutResultsEachReelDrawsARowsIndex) {
    std::map<int32_t, int> seen;
    // 40 rolls of three reels make 120 draws, plenty for each symbol of the small table to turn up
    // at least once, which the size check at the end needs.
    for (int roll = 0; roll < 40; ++roll) {
        // No row has index -1, so a roll that never calls back fails the lookup below.
        TigerResult got{-1, -1, -1};
        machine->RollWithLuckyMatch([&](const TigerResult& r) { got = r; }, std::nullopt);
        RunSeconds(4.5 + 1.0 / 64);
        for (int32_t v : got) {
            EXPECT_NE(TigerMachineHelper::GetDocTigerMachine(v), nullptr) << v;
            ++seen[v];
        }
    }
    EXPECT_EQ(seen.size(), TigerMachineHelper::GetTigerMachines().size());
}

TEST_F(SlotMachineTest, NewRollKillsTheRunningOneAndItsCallbackNeverComes) {
    int first = 0, second = 0;
    machine->RollWithLuckyMatch([&](const TigerResult&) { ++first; }, TigerResult{1, 1, 1});
    // At 3 s reel 0 already stands and the other two still turn, so the new roll has to take over
    // both kinds.
    RunSeconds(3);
    machine->RollWithLuckyMatch([&](const TigerResult&) { ++second; }, TigerResult{3, 2, 3});
    // The first roll would have called back 1.5 s into this wait, so a count of 0 shows that it
    // was really dropped.
    RunSeconds(4.5 + 1.0 / 64);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Lit(), "02");
}

TEST_F(SlotMachineTest, SpinToThreeSameTurnsThePairLightsTheBoxAtOneSecondAndEndsAtTwoAndAHalf) {
    // The pair of 4s is on reels 0 and 2, and the odd symbol 1 is on reel 1. The turn is therefore
    // expected to bring reels 0 and 2 to symbol 1 and leave the middle one alone.
    machine->RollWithLuckyMatch(nullptr, TigerResult{4, 1, 4});
    RunSeconds(5);
    const DuplicateResult pair = TigerMachineHelper::CheckDuplicates({4, 1, 4});
    ASSERT_EQ(pair.index1, 0);
    ASSERT_EQ(pair.index2, 2);
    // Kept to show later that the odd reel's strip has not moved at all.
    const float middle = machine->Reel(1)->reelContent->anchoredPosition.Get().y;
    KivTask<> turn = machine->SpinToThreeSame(pair);
    EXPECT_TRUE(machine->Reel(0)->IsMoving());
    EXPECT_FALSE(machine->Reel(1)->IsMoving());
    EXPECT_TRUE(machine->Reel(2)->IsMoving());
    // The waits add up to one step on either side of each moment: 0.5 + 1/64, then 1 - 1/64 and 1
    // + 1/64 for the box, then 2.5 - 1/64 and 2.5 + 1/64 for the task's end. Changing one of them
    // shifts all the later checks.
    RunSeconds(0.5 + 1.0 / 64);
    EXPECT_EQ(machine->Reel(0)->ShownIndex(), 1);
    EXPECT_EQ(machine->Reel(2)->ShownIndex(), 1);
    EXPECT_FLOAT_EQ(machine->Reel(1)->reelContent->anchoredPosition.Get().y, middle);
    EXPECT_EQ(Lit(), "02");
    RunSeconds(0.5 - 2.0 / 64);
    EXPECT_EQ(Lit(), "02");
    RunSeconds(2.0 / 64);
    EXPECT_EQ(Lit(), "all");
    RunSeconds(1.5 - 2.0 / 64);
    EXPECT_FALSE(turn.IsCompleted());
    RunSeconds(2.0 / 64);
    EXPECT_TRUE(turn.IsCompleted());
    EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(SlotMachineTest, ReelWithoutAPlayableStripStandsAndTheRollStillEnds) {
    // Leaves reel 1 a single picture, which cannot scroll. Such a reel reports its stop at once,
    // so the roll does not wait for it forever and still ends with the third reel.
    Platform::Node* strip = &machine->Reel(1)->reelContent->GetNode();
    while (strip->ChildCount() > 1) host.Destroy(strip->Child(strip->ChildCount() - 1));
    host.FlushDestroyed();
    int called = 0;
    machine->RollWithLuckyMatch([&](const TigerResult&) { ++called; }, TigerResult{1, 1, 1});
    EXPECT_FALSE(machine->Reel(1)->IsMoving());
    RunSeconds(4.5 + 1.0 / 64);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Errors(), 1) << ErrorText();
    // The log names the widget's node, whose number is one higher than the reel's index.
    EXPECT_NE(ErrorText().find("ES_TigerMachineItem2"), std::string::npos) << ErrorText();
}

TEST_F(SlotMachineTest, SpinToThreeSameWithoutTheOddRowLogsAndEndsWithoutMoving) {
    // The odd symbol is 9, which has no row, so there is no picture to turn the pair to. The task
    // is already completed when the call returns, and no frame has to run.
    DuplicateResult pair = TigerMachineHelper::CheckDuplicates({4, 9, 4});
    KivTask<> turn = machine->SpinToThreeSame(pair);
    EXPECT_TRUE(turn.IsCompleted());
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(machine->Reel(k)->IsMoving());
    EXPECT_EQ(Errors(), 1) << ErrorText();
    EXPECT_EQ(Lit(), "");
}

TEST_F(SlotMachineTest, SpinToThreeSameOutlivedByItsMachineEndsWithoutTouchingIt) {
    KivTask<> turn = machine->SpinToThreeSame(TigerMachineHelper::CheckDuplicates({1, 2, 1}));
    RunSeconds(0.25);
    // Destroyed halfway through the 0.5 s turn while the task is still waiting; the 3 s below
    // outlast its usual 2.5 s, so a step that still touched the machine would fall within them.
    host.Destroy(node);
    RunSeconds(3);
    EXPECT_TRUE(turn.IsCompleted());
    EXPECT_EQ(Errors(), 1) << ErrorText();
}

TEST_F(SlotMachineTest, SteadyFrameWithThreeReelsSpinningAllocatesNothing) {
    // Recording is off so that storing audio events cannot add to the count.
    Platform::AudioRecorder::Instance().SetRecording(false);
    machine->RollWithLuckyMatch([](const TigerResult&) {}, TigerResult{1, 2, 3});
    // The first frames take up whatever starting the roll allocates; the counter is only created
    // after them.
    RunFrames(8);
    TestSupport::AllocationCounter counter;
    RunFrames(4);
    EXPECT_EQ(counter.Count(), 0u);
    // Twelve frames end long before the first stop, so the counted ones are pure spinning, without
    // a stop's sound or callback.
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(machine->Reel(k)->IsMoving());
}

} // namespace

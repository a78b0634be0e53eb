// The car view's animation chains on the scaled clock: the newest play wins, a cut wait drops its
// follow-up, a missing animation goes straight on; the speed-up and slow-down chains; the end of
// the view; the exhaust fire on its own clock.
#include "../CarViewSupport.h"

#include "cars/view/UnitViewHelper.h"
#include "platform/Animator.h"
#include "support/TableAssets.h"
#include "tables/Tables.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/window/UIFindHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;
using CarView::CarViewFixture;
using Calls = std::vector<std::string>;

namespace {

// Starts animation chains and exhaust flashes on the car view, moves the clock by set waits, and
// compares the current animation, the recorded calls and the active fire anchors. A play on the
// view takes over from the wait of the one before, which is why the tests overlap plays on purpose
// and check that the older follow-up is absent. The fire tests do the same with a timer that must
// not depend on those plays. The last fixture swaps in altered animation tables to reach the path
// where the speed-up data can't be used.
class UnitViewChainTest : public CarViewFixture {};

TEST_F(UnitViewChainTest, TheNewestPlayWinsAndACutWaitSkipsItsFollowUp) {
    KivTask<> first = UnitViewSystem::PlayChain(ViewRef(), "world_modify", "world_drift");
    EXPECT_EQ(CurrentAnim(), "world_modify");
    Wait(300);
    KivTask<> second = UnitViewSystem::PlayChain(ViewRef(), "rearwing_modify", "idle");
    EXPECT_TRUE(first.IsCompleted()) << "the newer play ends the older wait at once";
    // 600 ms after the second play is 900 ms after the first. The next 300 ms bring the second to
    // 900 ms, past its 800, and its follow-up starts.
    Wait(600);
    EXPECT_EQ(CurrentAnim(), "rearwing_modify") << "0.8 s have not passed since the newer play";
    Wait(300);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(CurrentAnim(), "idle loop");
    // The full list matters here: "world_drift" is missing from it, so the first chain's follow-up
    // never ran.
    EXPECT_EQ(AnimCalls(), (Calls{"SetAnimation 0 world_modify", "SetAnimation 0 rearwing_modify", "SetAnimation 0 idle loop"}));
}

TEST_F(UnitViewChainTest, AMissingOrEmptyAnimationGoesStraightOn) {
    for (const char* missing : {"no_such_animation", ""}) {
        SCOPED_TRACE(missing);
        KivTask<> chain = UnitViewSystem::PlayChain(ViewRef(), missing, "world_drift");
        // Complete without any wait, so the follow-up is already on the track when the call
        // returns.
        EXPECT_TRUE(chain.IsCompleted());
        EXPECT_EQ(CurrentAnim(), "world_drift loop");
    }
    // The return value is the time a chain would wait: 0 for an animation the skeleton lacks, 0.25
    // for this play of "open".
    EXPECT_FLOAT_EQ(UnitViewSystem::PlayAnim(View(), "no_such_animation", 1, false), 0.0f);
    EXPECT_FLOAT_EQ(UnitViewSystem::PlayAnim(View(), "open", 2, false), 0.25f);
}

TEST_F(UnitViewChainTest, SpeedUpPlaysOnceUntilASlowDownHasRun) {
    UnitViewSystem::SpeedUp(View());
    UnitViewSystem::SpeedUp(View());
    EXPECT_TRUE(View().isSpeedUp);
    Wait(400);
    EXPECT_EQ(CurrentAnim(), "speedup_loop loop");
    // Still marked as sped up, so this call adds nothing. The stop right after it clears the mark,
    // which lets the speed-up further down play its start again.
    UnitViewSystem::SpeedUp(View());
    UnitViewSystem::StopSpeedUp(View());
    EXPECT_FALSE(View().isSpeedUp);
    Wait(400);
    UnitViewSystem::SpeedUp(View());
    Wait(400);
    // Four speed-ups and one slow-down leave six calls: start and loop, end and drift, then start
    // and loop once more.
    EXPECT_EQ(AnimCalls(), (Calls{"SetAnimation 0 speedup_start", "SetAnimation 0 speedup_loop loop", "SetAnimation 0 speedup_end",
                                  "SetAnimation 0 world_drift loop", "SetAnimation 0 speedup_start", "SetAnimation 0 speedup_loop loop"}));
}

TEST_F(UnitViewChainTest, ASlowDownAlonePlaysThenDriftsAndAnotherPlayCutsTheSpeedUp) {
    // A slow-down needs no speed-up before it: the end animation plays and the drift follows.
    UnitViewSystem::StopSpeedUp(View());
    EXPECT_EQ(CurrentAnim(), "speedup_end");
    Wait(400);
    EXPECT_EQ(CurrentAnim(), "world_drift loop");

    UnitViewSystem::SpeedUp(View());
    UnitViewSystem::PlayAnim(View(), "idle", 1, true);
    Wait(500);
    EXPECT_EQ(CurrentAnim(), "idle loop") << "the loop does not follow a cut start";
    EXPECT_TRUE(View().isSpeedUp) << "a cut speed-up stays set until a slow-down";
}

TEST_F(UnitViewChainTest, DestroyingTheViewEndsEveryChainAndThePooledViewComesBackClean) {
    UnitViewSystem::SpeedUp(View());
    KivTask<> chain = UnitViewSystem::PlayChain(ViewRef(), "world_modify", "world_drift");
    // Emptied just before the view is removed, so a call recorded during the following second
    // could only come from a chain that outlived its view.
    ClearCalls();
    Car().RemoveComponent<UnitView>();
    EXPECT_TRUE(chain.IsCompleted());
    Wait(1000);
    EXPECT_TRUE(AnimCalls().empty());

    // The removed view had been sped up and had held a token; a pooled view that kept either would
    // fail the checks below.
    auto* fresh = Car().AddComponent<UnitView>(FromPool);
    EXPECT_FALSE(fresh->isSpeedUp);
    EXPECT_EQ(fresh->kivCancellationToken, nullptr);
    EXPECT_TRUE(UnitViewSystem::IsCancel(*fresh)) << "no token counts as cancelled";
    EXPECT_FLOAT_EQ(UnitViewSystem::PlayAnim(*fresh, "idle", 1, true), 0.0f) << "no skeletal view";
    // Playing without a skeletal view returns early enough that no token is made.
    EXPECT_EQ(fresh->kivCancellationToken, nullptr);
}

TEST_F(UnitViewChainTest, CancelAndTheEmptyAnimation) {
    KivTask<> chain = UnitViewSystem::PlayChain(ViewRef(), "world_modify", "world_drift");
    UnitViewSystem::Cancel(View());
    EXPECT_TRUE(chain.IsCompleted());
    EXPECT_FALSE(UnitViewSystem::IsCancel(View())) << "a fresh token follows the cancelled one";
    UnitViewSystem::SetMix(View(), "open", 0.1f);
    // SetMix names only the target. The source is the animation on the track, still "world_modify"
    // because cancelling ends the wait and leaves the pose playing.
    EXPECT_FLOAT_EQ(SkeletonViewComponentSystem::Animation(Skeleton()).GetAnimationState()->GetMix("world_modify", "open"), 0.1f);
    UnitViewSystem::SetEmptyAnim(View());
    EXPECT_EQ(CurrentAnim(), "");
}

// ---- the exhaust fire

class ExhaustFireTest : public CarViewFixture {
protected:
    Platform::Node* First() { return Find(UnitViewHelper::FirePath); }
    Platform::Node* Second() { return Find(UnitViewHelper::FirePath2); }
    std::string ControllerOf(Platform::Node* anchor) {
        auto* animator = UIFindHelper::FindDeepChild<Platform::Animator>(*anchor, UnitViewHelper::FireControllerPath);
        const Platform::AnimatorController* controller = animator->runtimeAnimatorController.Get();
        // An animator without a controller reads as "none", so a failed load shows up as a plain
        // mismatch in the test output.
        return controller == nullptr ? "none" : controller->Name();
    }
    void Fire() { UnitViewHelper::PlayFire(ViewRef()).Coroutine(); }
};

TEST_F(ExhaustFireTest, AnchorAndControllerFollowTheExhaustPart) {
    struct Case {
        int32_t part; // 0: none
        bool second;
        const char* controller;
    };
    // No part and part 5000 share the default sheet on the first anchor; 5002 changes only the
    // sheet, 5004 changes the anchor too.
    for (const Case& c : {Case{0, false, "FireSheet_3"}, Case{5000, false, "FireSheet_3"}, Case{5002, false, "FireSheet_2"},
                          Case{5004, true, "FireSheet_4"}}) {
        SCOPED_TRACE(c.part);
        EquipSlotSystem::RemoveItem(Slot(EquipmentType::Exhaust));
        if (c.part != 0) Fit(c.part);
        // Both anchors are switched on beforehand; otherwise the unused one could be off without
        // the flash having hidden it.
        First()->SetActive(true);
        Second()->SetActive(true);
        Fire();
        Platform::Node* shown = c.second ? Second() : First();
        Platform::Node* other = c.second ? First() : Second();
        EXPECT_TRUE(shown->ActiveSelf());
        EXPECT_FALSE(other->ActiveSelf()) << "both default anchors are hidden on every load";
        EXPECT_EQ(ControllerOf(shown), c.controller);
        Wait(500);
        EXPECT_FALSE(shown->ActiveSelf());
    }
}

TEST_F(ExhaustFireTest, AnAnimationDuringTheFlashDoesNotKeepTheFireBurning) {
    UnitViewSystem::PlayAnim(View(), "idle", 1, true); // the view has a token
    Fire();
    Wait(200);
    // This play replaces the view's token 200 ms into the flash. If the fire waited on that token,
    // its end at 500 ms would be lost.
    UnitViewSystem::PlayChain(ViewRef(), "exhaust_modify", "idle").Coroutine();
    EXPECT_TRUE(First()->ActiveSelf());
    Wait(300);
    EXPECT_FALSE(First()->ActiveSelf());
}

TEST_F(ExhaustFireTest, ASecondFlashRestartsTheHalfSecond) {
    Fire();
    Wait(300);
    Fire();
    // Now at 600 ms: the first flash would have ended at 500, the second ends at 800. The next
    // wait reaches 850.
    Wait(300);
    EXPECT_TRUE(First()->ActiveSelf()) << "the first flash's end belongs to the second";
    Wait(250);
    EXPECT_FALSE(First()->ActiveSelf());
}

// ---- a speed-up list too short to use

class ShortSpeedUpListTest : public CarViewFixture {
protected:
    std::vector<Platform::ResourceFile> Assets() const override {
        std::unique_ptr<const Tables> shipped = TableConfigHelper::CreateTables(TestSupport::ShippedAssets());
        std::vector<DocAnim> rows;
        // The rows are copied because the loaded table is read-only; only the copies are
        // shortened, and only this table is replaced in the assets.
        for (const DocAnim& row : shipped->TbAnim.DataList()) rows.push_back(row);
        for (DocAnim& row : rows) row.SpeedUpList.resize(2);
        return TestSupport::ShippedAssetsWith("tbanim", TestSupport::AssetOf(rows));
    }
};

TEST_F(ShortSpeedUpListTest, CountsAsEmptyWithOneErrorPerRow) {
    // Three calls follow on the same row, yet a single error is expected, so the row must be
    // reported once and not on each use.
    expectedErrors = 1;
    UnitViewSystem::SpeedUp(View());
    UnitViewSystem::StopSpeedUp(View());
    UnitViewSystem::SpeedUp(View());
    Wait(500);
    EXPECT_FALSE(View().isSpeedUp);
    // The slow-down plays nothing either, so the unusable list switches off both chains.
    EXPECT_TRUE(AnimCalls().empty());
}

} // namespace

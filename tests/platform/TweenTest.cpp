/*
 * Drives tweens frame by frame through a host and checks the values they write, the callbacks they
 * fire and the records they hold. A test starts a tween with one of the Tweens functions, chains
 * its options before the first frame, then runs steps of mostly 0.1 s and compares the result with
 * values worked out by hand. The returned handle can outlive its tween, so many tests also ask
 * whether it is still active. The runner's active and pooled counts show whether ended tweens gave
 * their records back.
 */
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Tweens.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Each test gets a fresh fixture, so the runner's counts start from zero. The host must stay
// declared first, because members are initialised in order and both runner and node come from it.
class TweenTest : public ::testing::Test {
protected:
    Host host;
    TweenRunner& runner = host.Tweens();
    Node* node = host.CreateNode("N");
    float value = 0;

    Tween FloatTween(float end, float duration) {
        // The end is an absolute value; the start comes from the getter, so whatever value holds
        // when the tween starts matters.
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // Steps of 0.1 s.
    void Run(int steps) { host.RunFrames(steps, 0.1); }
};

TEST(EaseTest, EveryEaseAtQuarterPoints) {
    struct Row {
        Ease ease;
        float expected[5];
    };
    // The Out rows mirror the In curves: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and OutCirc
    // there is the square root of that, 0.66143783.
    const Row rows[] = {
        {Ease::Linear, {0, .25f, .5f, .75f, 1}},
        {Ease::InQuad, {0, .0625f, .25f, .5625f, 1}},
        {Ease::OutQuad, {0, .4375f, .75f, .9375f, 1}},
        {Ease::InCubic, {0, .015625f, .125f, .421875f, 1}},
        {Ease::OutCubic, {0, .578125f, .875f, .984375f, 1}},
        {Ease::OutQuart, {0, .68359375f, .9375f, .99609375f, 1}},
        {Ease::OutCirc, {0, .66143783f, .8660254f, .96824584f, 1}},
    };
    const float ts[] = {0, .25f, .5f, .75f, 1};
    for (const Row& row : rows)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(Evaluate(row.ease, ts[i]), row.expected[i], 1e-6f) << int(row.ease) << " at " << ts[i];
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndIsExact) {
    FloatTween(10, 1);
    Run(5);
    // Halfway through, OutQuad gives 1 - 0.5 * 0.5 = 0.75 of the way to 10.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
    // 0.1 has no exact binary form, so ten steps need not add up to exactly 1, yet the tenth has
    // to end the tween on its end value.
    Run(5);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayHoldsTheStartAndReadsTheStartValueLate) {
    Tween t = FloatTween(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(3);
    EXPECT_FLOAT_EQ(value, 0);
    value = 4; // the start value is read when the delay is over
    Run(2);    // 0.5 s: starts now, leftover 0
    Run(5);    // 0.5 s into the tween
    // Halfway from the late start of 4 to 10 is 4 + 6 * 0.5 = 7; a start read at creation would
    // give 5.
    EXPECT_NEAR(value, 7, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    Run(5);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LoopsRestartAndBackAndForth) {
    struct Row {
        LoopType type;
        int loops;
        std::vector<float> expected; // at 0.2 s, then every 0.5 s
    };
    // The samples fall at 0.2, 0.7, 1.2, 1.7 and 2.2 s, with two more for three loops. At 1.2 s
    // Restart is 0.2 into a new run and gives 2, while Yoyo is 0.2 into the way back and gives 8.
    // An even number of Yoyo loops ends at the start value, an odd number at the end value.
    const Row rows[] = {
        {LoopType::Restart, 2, {2, 7, 2, 7, 10}},
        {LoopType::Yoyo, 2, {2, 7, 8, 3, 0}},
        {LoopType::Yoyo, 3, {2, 7, 8, 3, 2, 7, 10}},
    };
    for (const Row& row : rows) {
        // The getter reads this as the start, so the last row's final value must not carry over.
        value = 0;
        int completes = 0;
        FloatTween(10, 1).SetEase(Ease::Linear).SetLoops(row.loops, row.type).OnComplete([&] { ++completes; });
        Run(2);
        for (size_t i = 0; i < row.expected.size(); ++i) {
            if (i > 0) Run(5);
            EXPECT_NEAR(value, row.expected[i], 1e-3f) << "loops " << row.loops << " step " << i;
        }
        // Completion is reported once for the whole tween, not once per loop.
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    Tween t = FloatTween(10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Run(105);
    EXPECT_NEAR(value, 5, 1e-3f); // 10.5 s: the eleventh loop runs back
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
    int updates = 0, completes = 0;
    Tween a = FloatTween(10, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    Run(2);
    float held = value;
    // Without an argument, Kill leaves the value where the last frame put it, here 3.6 after 0.2
    // s, and does not report completion.
    a.Kill();
    Run(10);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(value, held);
    EXPECT_EQ(updates, 2);

    Tween b = FloatTween(20, 1).OnComplete([&] { ++completes; });
    Run(1);
    // Kill(true) jumps to the end value and fires OnComplete at once, without waiting for a frame.
    b.Kill(true);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(value, 20);
    b.Kill(true); // stale: nothing
    b.Complete();
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KillAllEndsOnlyTheTargetsTweens) {
    Node* other = host.CreateNode("O");
    Tween m = Tweens::DoMove(node, {10, 0, 0}, 1);
    Tween s = Tweens::DoScale(node, 2.f, 1);
    Tween o = Tweens::DoMove(other, {10, 0, 0}, 1);
    Run(1);
    // The result is the number of tweens ended, the move and the scale, so the second call below
    // returns 0.
    EXPECT_EQ(Tweens::KillAll(node), 2);
    EXPECT_FALSE(m.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(o.IsActive());
    Vec3 at = node->Position();
    Run(10);
    EXPECT_EQ(node->Position(), at);
    EXPECT_FLOAT_EQ(other->Position().x, 10);
    EXPECT_EQ(Tweens::KillAll(node), 0);
}

TEST_F(TweenTest, ScaledAndIndependentUpdatesWhileTheScaleChanges) {
    Node* b = host.CreateNode("B");
    Tweens::DoMove(node, {10, 0, 0}, 1).SetEase(Ease::Linear);
    Tweens::DoMove(b, {10, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(true);
    // Only the tween without SetUpdate(true) follows the time scale. Four steps at 0.5 give it 0.2
    // s against 0.4 s, two at 0 add nothing, and two at 2 add 0.4 s, hence 2, 2 and 6 against 4, 6
    // and 8. The scale applies to each step, so changing it does not shift the time already run.
    runner.SetTimeScale(0.5f);
    Run(4);
    EXPECT_NEAR(node->Position().x, 2, 1e-4f);
    EXPECT_NEAR(b->Position().x, 4, 1e-4f);
    runner.SetTimeScale(0);
    Run(2);
    EXPECT_NEAR(node->Position().x, 2, 1e-4f);
    EXPECT_NEAR(b->Position().x, 6, 1e-4f);
    runner.SetTimeScale(2);
    Run(2);
    EXPECT_NEAR(node->Position().x, 6, 1e-4f);
    EXPECT_NEAR(b->Position().x, 8, 1e-4f);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
    auto* label = node->AddComponent<TextLabel>();
    int calls = 0;
    // This one targets a component and the next the node itself; destroying the node has to end
    // both.
    Tween fade = Tweens::DoFade(label, 0, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    Tween move = Tweens::DoMove(node, {5, 5, 5}, 1).OnComplete([&] { ++calls; });
    Run(1);
    // The first frame already called OnUpdate, so the count restarts to catch only calls after the
    // node is gone.
    calls = 0;
    host.Destroy(node);
    Run(20);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, ASeededShakeRepeatsExactlyAndEndsWhereItStarted) {
    node->SetLocalPosition({1, 2, 3});
    // Samples ten frames of 0.07 s, then runs another 0.5 s to pass the end at 1 s. The node is
    // then back at its start, so the next recording begins from the same place and only the seed
    // can make a difference.
    auto record = [&](uint64_t seed) {
        std::vector<Vec3> at;
        Tweens::DoShakePosition(node, 1, 0.5f, 10, seed);
        for (int i = 0; i < 10; ++i) {
            host.RunFrames(1, 0.07);
            at.push_back(node->LocalPosition());
        }
        Run(5);
        EXPECT_EQ(node->LocalPosition(), (Vec3{1, 2, 3}));
        return at;
    };
    std::vector<Vec3> first = record(42);
    EXPECT_EQ(record(42), first);
    EXPECT_NE(record(43), first);
    bool moved = false;
    for (Vec3 p : first) {
        // Each axis may move by up to 0.5, so the farthest corner is 0.5 times the square root of
        // 3, about 0.87, away.
        EXPECT_LE(Vec3::Distance(p, {1, 2, 3}), 0.5f * std::sqrt(3.f) + 1e-4f);
        moved = moved || !(p == Vec3{1, 2, 3});
    }
    // The distance bound alone would also hold for a node that never moved.
    EXPECT_TRUE(moved);
}

TEST_F(TweenTest, ASequenceRunsAppendJoinAndInterval) {
    Node* b = host.CreateNode("B");
    std::vector<std::string> trace;
    Sequence seq = Tweens::MakeSequence();
    // On the sequence's clock, both moves start at 0 and end at 1 and 0.5 s, the interval fills 1
    // to 1.5 s, the callback falls at 1.5 s, and the scale runs from there to 2.5 s. A joined
    // tween starts with the one appended before it, so it adds no length here.
    seq.Append(Tweens::DoMove(node, {10, 0, 0}, 1).SetEase(Ease::Linear))
        .Join(Tweens::DoMove(b, {0, 4, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { trace.push_back("callback"); })
        .Append(Tweens::DoScale(node, 3.f, 1).SetEase(Ease::Linear).OnComplete([&] { trace.push_back("scaled"); }));
    seq.OnComplete([&] { trace.push_back("sequence"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    Run(5);
    EXPECT_NEAR(node->Position().x, 5, 1e-4f);
    EXPECT_NEAR(b->Position().y, 4, 1e-4f);
    Run(10); // 1.5 s: the interval is over
    EXPECT_NEAR(node->Position().x, 10, 1e-4f);
    EXPECT_EQ(trace, std::vector<std::string>{"callback"});
    EXPECT_NEAR(node->LocalScale().x, 1, 1e-4f);
    Run(5);
    EXPECT_NEAR(node->LocalScale().x, 2, 1e-4f);
    Run(5);
    // The last member reports its completion before the sequence reports its own.
    EXPECT_EQ(trace, (std::vector<std::string>{"callback", "scaled", "sequence"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillingASequenceEndsItsMembersAndADeadMemberLeavesTheRest) {
    Node* b = host.CreateNode("B");
    int completes = 0;
    Sequence seq = Tweens::MakeSequence();
    Tween first = Tweens::DoMove(node, {4, 0, 0}, 1).SetEase(Ease::Linear);
    Tween second = Tweens::DoMove(b, {0, 4, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    seq.Append(first).Append(second).SetLoops(2, LoopType::Yoyo);
    Run(5);
    host.Destroy(node); // the first member dies; the second still runs in its turn
    Run(10);
    EXPECT_FALSE(first.IsActive());
    // At 1.5 s the second member is only halfway, so the dead member still takes up its second in
    // the sequence.
    EXPECT_NEAR(b->Position().y, 2, 1e-3f);
    Run(5); // 2 s: the second member is done, the sequence turns back
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(b->Position().y, 4, 1e-3f);
    Run(5);
    // The way back begins with the last member, so after 0.5 s it has gone from 4 to 2.
    EXPECT_NEAR(b->Position().y, 2, 1e-3f);
    seq.Kill();
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(runner.ActiveCount(), 0u);
    // Three records come back: the two members and the sequence itself.
    EXPECT_EQ(runner.PooledCount(), 3u);
    Run(20);
    EXPECT_NEAR(b->Position().y, 2, 1e-3f);
}

TEST_F(TweenTest, PausePlayAndRelativeMoves) {
    node->SetPosition({1, 1, 0});
    Tween t = Tweens::DoMoveBy(node, {2, 0, 0}, 1).SetEase(Ease::Linear);
    Run(5);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // Paused time does not count: after 2 s the node is still at the halfway point, 1 + 2 * 0.5 =
    // 2.
    Run(20);
    EXPECT_NEAR(node->Position().x, 2, 1e-4f);
    t.Play();
    Run(5);
    EXPECT_NEAR(node->Position().x, 3, 1e-4f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ShorthandsReachTheirEnds) {
    auto* image = node->AddComponent<Image>();
    auto* label = node->AddChild("L")->AddComponent<TextLabel>();
    auto* typing = node->AddChild("T")->AddComponent<TextLabel>();
    auto* group = node->AddComponent<AlphaGroup>();
    Node* rect = host.CreateNode("R");
    Tweens::DoFillAmount(image, 0.25f, 1);
    Tweens::DoMaterialFloat(image, "_CutoutSize", 3, 1);
    Tweens::DoFade(group, 0.5f, 1);
    // The end is too large for 32 bits and too fine for a float, yet the label must show its
    // digits exactly.
    Tweens::DoCounter(label, 0, 123456789012LL, 1);
    Tweens::DoText(typing, "ab赛c", 1).SetEase(Ease::Linear);
    Tweens::DoLocalRotate(rect, {0, 0, 90}, 1);
    // The path begins at the node's own position, the origin, and has two legs of 10 units. At
    // half time the node is therefore at the first corner, (0, 10, 0).
    Tweens::DoPath(rect, {{0, 10, 0}, {10, 10, 0}}, 1).SetEase(Ease::Linear);
    Run(5);
    EXPECT_EQ(typing->Text(), "ab"); // 2 of 4 letters
    EXPECT_NEAR(rect->Position().y, 10, 1e-3f);
    EXPECT_NEAR(rect->Position().x, 0, 1e-3f);
    Run(3);
    // 0.8 of 4 letters is 3.2, cut down to 3. Letters are counted, not bytes: the third takes
    // three bytes in UTF-8, and a cut by bytes could split it.
    EXPECT_EQ(typing->Text(), "ab赛");
    Run(2);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(image->GetMaterialFloat("_CutoutSize"), 3);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_EQ(label->Text(), "123456789012");
    EXPECT_EQ(typing->Text(), "ab赛c");
    EXPECT_NEAR(rect->LocalEulerAngles().z, 90, 1e-3f);
    EXPECT_EQ(rect->Position(), (Vec3{10, 10, 0}));
}

TEST_F(TweenTest, TypedValueTweens) {
    int i = 0;
    int64_t big = 0;
    double d = 0;
    Color c = Color::Clear();
    Vec2 v2{};
    Tweens::To<int>([&] { return i; }, [&](int v) { i = v; }, 7, 1).SetEase(Ease::Linear);
    // This end is 2^53 + 1, which a double cannot hold, so the last write must use the integer
    // itself rather than an interpolated value. In the same way, 123456789 below does not fit a
    // float exactly.
    Tweens::To<int64_t>([&] { return big; }, [&](int64_t v) { big = v; }, 9007199254740993LL, 1);
    Tweens::To<double>([&] { return d; }, [&](double v) { d = v; }, 123456789.0, 1);
    Tweens::To<Color>([&] { return c; }, [&](Color v) { c = v; }, Color::White(), 1);
    Tweens::To<Vec2>([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{3, 4}, 1);
    Run(5);
    EXPECT_EQ(i, 4); // 3.5 rounds away from zero
    Run(5);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(big, 9007199254740993LL);
    EXPECT_EQ(d, 123456789.0);
    EXPECT_EQ(c, Color::White());
    EXPECT_EQ(v2, (Vec2{3, 4}));
}

TEST_F(TweenTest, RecordsArePooledAndStaleHandlesStayStale) {
    Tween first = FloatTween(1, 0.1f);
    Run(1);
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(runner.PooledCount(), 1u);
    Tween second = FloatTween(2, 1);
    EXPECT_EQ(runner.PooledCount(), 0u); // the record came back
    // The record now belongs to the second tween, so the old handle must be recognised as stale,
    // or this call would finish the wrong one.
    first.Kill(true);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(first == second);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    Tween chained;
    Tween a = FloatTween(1, 0.2f).OnComplete([&] { chained = Tweens::DoMove(node, {1, 0, 0}, 0.2f); });
    Tween victim = Tweens::DoScale(node, 2.f, 1);
    // Callbacks run while the runner is stepping its tweens, so its loop must cope with tweens
    // that start or end under it. This kill comes in the first frame, and the chained move starts
    // in the second.
    FloatTween(1, 0.1f).OnComplete([&] { victim.Kill(); });
    Run(2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(chained.IsActive());
    Run(2);
    EXPECT_FLOAT_EQ(node->Position().x, 1);
}

TEST_F(TweenTest, AWarmFrameOfAThousandTweensAllocatesNothing) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 1000; ++i) nodes.push_back(host.CreateNode("T"));
    auto start = [&] {
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (i % 2 == 0)
                Tweens::DoMove(nodes[i], {1, 2, 3}, 0.5f).SetLoops(2, LoopType::Yoyo);
            else
                Tweens::DoLocalRotate(nodes[i], {0, 0, 90}, 0.5f).SetUpdate(true);
        }
    };
    // The first round fills the pool so that the second can be measured. The moves take two loops
    // of 0.5 s, so 11 steps outlast them.
    start();
    Run(11); // all of them ran and ended: their records are back in the pool
    EXPECT_EQ(runner.ActiveCount(), 0u);
    EXPECT_EQ(runner.PooledCount(), 1000u);
    TestSupport::AllocationCounter allocations;
    start(); // pooled records, handles that share the nodes' life tokens
    Run(3);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(runner.ActiveCount(), 1000u);
}

TEST_F(TweenTest, AValueTweenOfPointerCapturesStartsAndRunsWithoutAllocating) {
    // A roll restarted every frame, as a counter does while its value keeps changing.
    double shown = 0;
    // The lambdas capture just this pointer, which keeps them small enough to be stored without an
    // allocation.
    double* target = &shown;
    Tween roll;
    auto restart = [&](double end) {
        // On the first call roll stands for no tween, so Kill has to accept an empty handle.
        roll.Kill(false);
        roll = Tweens::To<double>([target] { return *target; }, [target](double v) { *target = v; }, end, 0.5f);
    };
    // Three rounds warm up the pool before counting begins.
    for (int i = 1; i <= 3; ++i) {
        restart(i * 10.0);
        Run(1);
    }
    TestSupport::AllocationCounter allocations;
    for (int i = 4; i <= 20; ++i) {
        restart(i * 10.0);
        Run(1);
    }
    EXPECT_EQ(allocations.Count(), 0u);
    // The last roll, to 20 * 10 = 200, has run 0.1 of its 0.5 s; six more steps take it past its
    // end.
    Run(6);
    EXPECT_DOUBLE_EQ(shown, 200.0);
}

} // namespace

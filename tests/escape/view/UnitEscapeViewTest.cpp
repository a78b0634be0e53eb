// The chase view of the player's car: its leans, its curve clips and smokes, and its draw order.
#include "../EscapeTestSupport.h"

#include "cars/Unit.h"
#include "escape/PlayerController.h"
#include "escape/view/UnitEscapeView.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/SkeletalView.h"
#include "platform/SortingGroup.h"
#include "platform/Asset.h"
#include "platform/AssetStore.h"
#include "ui/media/SkeletonViewComponent.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Quarvel;
using namespace EscapeTest;
using Platform::Node;

namespace {

// Builds the chase view of the player's car from bare nodes, without loading the chase car's own
// object. Smokes and Played turn the effects and the recorded skeleton calls into short values
// that tests compare. Clips exist only after AddSkeleton; without it the view's animations end at
// once, which one test uses to check the effects alone.
class UnitEscapeViewTest : public EscapeFixture {
protected:
    void SetUp() override {
        EscapeFixture::SetUp();
        view = Car().AddComponent<UnitEscapeView>();
        object = game.Host().CreateNode("ChaseCar");
        Node* body = object->AddChild("Car");
        view->templateTransform = object;
        view->leftSmoke = body->AddChild("左漂移特效");
        view->rightSmoke = body->AddChild("右漂移特效");
        view->speedUpVfxTrans = object->AddChild("加速特效");
        view->straightVfxTrans = view->speedUpVfxTrans->AddChild("直线喷火特效位置");
        // Both smokes start switched off, so one that is lit later was lit by the view.
        view->leftSmoke->SetActive(false);
        view->rightSmoke->SetActive(false);
        view->sortingGroup = object->AddComponent<Platform::SortingGroup>();
        car = object->AddComponent<PlayerController>();
        view->car = car;
    }
    void TearDown() override {
        view->templateTransform.Reset(); // not a pooled object
        Car().RemoveComponent<UnitEscapeView>();
        game.Shutdown();
    }
    // A skeleton of the shipped car, whose clips carry the animation table's names.
    void AddSkeleton() {
        auto* skeleton = view->AddComponent<SkeletonViewComponent>();
        auto& assets = game.Host().Assets();
        Node* model = assets.Instantiate(*assets.Load<Platform::Template>("ui/objects/Units/Car"));
        KivTask<> load = SkeletonViewComponentSystem::Load(Ref<SkeletonViewComponent>(*skeleton), model);
        ASSERT_TRUE(load.IsCompleted());
        load.GetResult();
        // Drops the calls recorded while loading, so the first Played returns only what the test
        // itself caused.
        Platform::SkeletonRecorder::Instance().Clear();
    }
    // The clips set on track 0 since the last call, by name.
    static std::vector<std::string> Played() {
        // Reading also empties the recorder, so each call reports the clips since the one before
        // and an empty list means nothing was played.
        std::vector<std::string> names;
        for (const std::string& call : Platform::SkeletonRecorder::Instance().Calls()) {
            const std::string prefix = "SetAnimation 0 ";
            if (call.rfind(prefix, 0) != 0) continue;
            std::string rest = call.substr(prefix.size());
            // Cuts the name at the next space: a call that begins "SetAnimation 0 escape_left "
            // gives "escape_left". With no space after it, the whole rest is the name.
            names.push_back(rest.substr(0, rest.find(' ')));
        }
        Platform::SkeletonRecorder::Instance().Clear();
        return names;
    }
    // Left and right smoke as letters or dashes, followed by " flame" when the straight flame is
    // on.
    std::string Smokes() const {
        return std::string(view->leftSmoke->ActiveSelf() ? "L" : "-") + (view->rightSmoke->ActiveSelf() ? "R" : "-") +
               (view->straightVfxTrans->ActiveSelf() ? " flame" : "");
    }

    UnitEscapeView* view = nullptr;
    Node* object = nullptr;
    PlayerController* car = nullptr;
};

TEST_F(UnitEscapeViewTest, ALeanToTheSameSideAgainPlaysNothingUntilTheOtherSide) {
    AddSkeleton();
    struct Step {
        const char* what;
        float side; // 0: the lean's return
        std::vector<std::string> played;
    };
    // Only the sign of the side picks the clip. The third step leans left with -0.5 after a return
    // and plays nothing, because left was the last side; the lean to the right then plays again.
    const std::vector<Step> steps = {
        {"left", -1, {"escape_left"}},
        {"return", 0, {"escape_left_return"}},
        {"left again", -0.5f, {}},
        {"right", 1, {"escape_right"}},
        {"return", 0, {"escape_right_return"}},
    };
    for (const Step& step : steps) {
        if (step.side != 0) {
            UnitEscapeViewSystem::PlayLaneChangeAnim(*view, step.side);
        } else {
            // Started without waiting for its end, so the return clip is recorded at once while
            // the change to the run clip comes in later frames.
            UnitEscapeViewSystem::PlayLaneChangeReturnAnim(Ref<UnitEscapeView>(*view)).Coroutine();
        }
        EXPECT_EQ(Played(), step.played) << step.what;
    }
    // The first return was overtaken by the lean to the right, so just one run clip may follow,
    // from the last return.
    game.RunFrames(120);
    EXPECT_EQ(Played(), std::vector<std::string>{"race_drift"}) << "the return ends in the run";
}

TEST_F(UnitEscapeViewTest, ACurveEntryCutShortStillEndsInTheDriftRunWithItsSmoke) {
    AddSkeleton();
    struct Case {
        bool right;
        const char* entry;
        const char* run;
        const char* smokes;
    };
    for (const Case& c : {Case{false, "escape_left_drift", "escape_left_drift_run", "L-"},
                          Case{true, "escape_right_drift", "escape_right_drift_run", "-R"}}) {
        UnitEscapeViewSystem::PlayDriftAnim(Ref<UnitEscapeView>(*view), c.right).Coroutine();
        EXPECT_EQ(Played(), std::vector<std::string>{c.entry});
        // Compares the two smoke letters only, leaving the flame out at this point.
        EXPECT_EQ(Smokes().substr(0, 2), "--") << "no smoke before the entry's clip is over";
        // A lean cuts the wait short: the run goes on at once, the lean plays over it.
        const float lean = c.right ? -1.f : 1.f;
        UnitEscapeViewSystem::PlayLaneChangeAnim(*view, lean);
        // The order matters: the drift run is set first and the lean after it, so the lean is what
        // shows.
        EXPECT_EQ(Played(), (std::vector<std::string>{c.run, lean < 0 ? "escape_left" : "escape_right"}));
        EXPECT_EQ(Smokes(), c.smokes);

        // The exit must clear the smoke before any frame has run, and only then play on into the
        // normal run.
        UnitEscapeViewSystem::PlayDriftReturnAnim(Ref<UnitEscapeView>(*view), c.right).Coroutine();
        EXPECT_EQ(Smokes(), "--") << "the smokes go at the exit's start";
        game.RunFrames(120);
        EXPECT_EQ(Played().back(), "race_drift");
        EXPECT_EQ(Smokes(), "--") << "no flame without a running speed-up";
    }
}

TEST_F(UnitEscapeViewTest, TheFlameReturnsAfterACurveOnlyWhileASpeedUpRuns) {
    // Two seconds of boost are left, which is what lets the flame come back when the curve ends.
    // No skeleton is added, so neither call needs frames.
    car->speedUpResetTime = 2;
    UnitEscapeViewSystem::PlayDriftAnim(Ref<UnitEscapeView>(*view), true).Coroutine();
    EXPECT_EQ(Smokes(), "-R") << "without clips the entry ends at once";
    UnitEscapeViewSystem::PlayDriftReturnAnim(Ref<UnitEscapeView>(*view), true).Coroutine();
    EXPECT_EQ(Smokes(), "-- flame");
}

TEST_F(UnitEscapeViewTest, CarsFurtherAlongDrawOnTop) {
    struct Case {
        float x, z;
        int order;
    };
    // The order grows with the way along the road: x 120 with z -8 gives 128, and ten further
    // gives 138. Fractions are cut, not rounded, so 10.9 gives 10, and the sign is dropped, so
    // -3.5 gives 3.
    for (const Case& c : {Case{120, -8, 128}, Case{130, -8, 138}, Case{0, 0, 0}, Case{-3.5f, 0, 3}, Case{10.9f, 0, 10}}) {
        object->SetPosition({c.x, 0, c.z});
        // The order is set by the view's update, so a frame has to pass after each move.
        game.RunFrames(1);
        EXPECT_EQ(view->sortingGroup->sortingOrder, c.order) << c.x << ", " << c.z;
    }
}

} // namespace

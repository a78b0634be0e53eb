/*
 * Attaches trails, lines, sorting groups and animators to nodes of a Host and checks what they
 * report, then checks that templates with negative sizes are refused. The trail tests move a node
 * and step the host by frames of fixed length, so the age of a point follows from the number of
 * frames run. The line, sorting and animator tests set fields and read the result at once, with no
 * frame between. The template test writes its files to a temporary folder and reads the errors
 * from a log capture.
 */
#include "platform/Animator.h"
#include "platform/AssetStore.h"
#include "platform/Host.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/SortingGroup.h"
#include "platform/TrailRenderer.h"
#include "support/AllocationCounter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace Platform;

namespace {

TEST(RendererComponents, ATrailLaysPointsWhileEmittingAndDropsThemAfterItsTime) {
    Host host;
    Node* car = host.CreateNode("Car");
    auto* trail = car->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    // Each frame moves the car 0.25 and the trail wants 0.5 between points, so every second frame
    // lays one: 0, 0.5, 1, 1.5 and 2. The last position, 2.25, is too close to 2 to get its own.
    for (int i = 0; i < 10; ++i) {
        car->SetPosition({static_cast<float>(i) * 0.25f, 0, 0});
        host.RunFrames(1, 0.1);
    }
    // A point every half unit, only those of the last half second.
    ASSERT_GE(trail->PositionCount(), 2);
    for (const auto& p : trail->Points()) EXPECT_GT(p.born, host.Time() - 0.5);
    EXPECT_EQ(trail->Points().back().position, (Vec3{2, 0, 0}));
    // Stopped, it lays nothing new and the old points go; detached marks stay where they were.
    trail->emitting = false;
    // A jump this long would lay a point if the trail were emitting. The point at x = 2 is two
    // frames, 0.2 s, old after the next frame and still lives; five frames later it is 0.7 s old,
    // past the 0.5 s limit.
    car->SetPosition({50, 0, 0});
    host.RunFrames(1, 0.1);
    EXPECT_EQ(trail->Points().back().position, (Vec3{2, 0, 0}));
    host.RunFrames(5, 0.1);
    EXPECT_EQ(trail->PositionCount(), 0);
    trail->emitting = true;
    // With no point left to measure the distance from, the first emitting frame lays one although
    // the car stands still.
    host.RunFrames(1, 0.1);
    EXPECT_EQ(trail->PositionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST(RendererComponents, ASteadyTrailAllocatesNothing) {
    Host host;
    Node* car = host.CreateNode("Car");
    auto* trail = car->AddComponent<TrailRenderer>();
    trail->time = 0.3f;
    // Continues from the car's current position, so the second call goes on with the same steady
    // motion instead of jumping back.
    auto drive = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            car->SetPosition({car->Position().x + 0.5f, 0, 0});
            host.RunFrames(1, 0.02);
        }
    };
    // These 60 frames last 1.2 s, four times a point's life, so the trail's storage has reached
    // its lasting size before the counter starts. The check for more than ten points at the end
    // shows that the trail was working while nothing was allocated.
    drive(60);
    TestSupport::AllocationCounter counter;
    drive(60);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_GT(trail->PositionCount(), 10);
}

TEST(RendererComponents, ALineHoldsItsPointsInWorldOrLocalSpace) {
    Host host;
    Node* node = host.CreateNode("连线");
    node->SetPosition({10, 0, 0});
    auto* line = node->AddComponent<LineRenderer>();
    EXPECT_EQ(line->PositionCount(), 0);
    line->SetPositionCount(2);
    line->SetPosition(0, {1, 2, 3});
    line->SetPosition(5, {9, 9, 9}); // out of range: ignored
    EXPECT_EQ(line->GetPosition(0), (Vec3{1, 2, 3}));
    EXPECT_EQ(line->GetPosition(1), (Vec3{}));
    EXPECT_EQ(line->WorldPoint(0), (Vec3{1, 2, 3}));
    // The switch leaves the stored points alone and changes how WorldPoint reads them: (1, 2, 3)
    // now counts from the node at (10, 0, 0) and gives (11, 2, 3).
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPoint(0), (Vec3{11, 2, 3}));
    line->SetPositionCount(-3);
    EXPECT_EQ(line->PositionCount(), 0);
}

// The search climbs from the node through its parents and takes the first enabled group it meets,
// or 0 if there is none. Orders are not added up: 128 on the car and -2 on the body give -2, not
// 126.
TEST(RendererComponents, TheNearestEnabledSortingGroupGivesTheOrder) {
    Host host;
    Node* car = host.CreateNode("Car");
    Node* wheel = car->AddChild("Body")->AddChild("Wheel");
    EXPECT_EQ(SortingGroup::OrderOf(*wheel), 0);
    auto* outer = car->AddComponent<SortingGroup>();
    outer->sortingOrder = 128;
    EXPECT_EQ(SortingGroup::OrderOf(*wheel), 128);
    auto* inner = wheel->Parent()->AddComponent<SortingGroup>();
    inner->sortingOrder = -2;
    EXPECT_EQ(SortingGroup::OrderOf(*wheel), -2);
    inner->SetEnabled(false);
    EXPECT_EQ(SortingGroup::OrderOf(*wheel), 128);
}

TEST(RendererComponents, AnAnimatorTellsItsClipLengthsAndWhetherItHasAController) {
    Host host;
    auto* animator = host.CreateNode("Smoke")->AddComponent<Animator>();
    EXPECT_FALSE(animator->HasController());
    EXPECT_EQ(animator->GetClipLength("冲撞"), 0);
    // Having clips is what makes HasController true here. An unknown clip name gives length 0, the
    // same as an animator without clips.
    animator->clips = {{"冲撞", 0.25f, false}, {"run", 1.5f, true}};
    EXPECT_TRUE(animator->HasController());
    EXPECT_EQ(animator->GetClipLength("冲撞"), 0.25f);
    EXPECT_EQ(animator->GetClipLength("run"), 1.5f);
    EXPECT_EQ(animator->GetClipLength("missing"), 0);
}

TEST(RendererComponents, NegativeSizesInTemplatesAreErrorsNamingNodeAndField) {
    TestSupport::TempFolder folder{"vorlane-sizes"};
    const std::filesystem::path dir(folder.Path());
    std::filesystem::create_directories(dir / "t");
    Host host;
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"Map\n  相机限制 BoxCollider2D(size=-4,3)\n", "bad value '-4,3' for BoxCollider2D.size: negative on node '相机限制'"},
        {"Car\n  Skid TrailRenderer(time=-1)\n", "for TrailRenderer.time: negative on node 'Skid'"},
        {"Car\n  Skid TrailRenderer(startWidth=-0.1)\n", "for TrailRenderer.startWidth: negative on node 'Skid'"},
        {"Map\n  连线 LineRenderer(endWidth=-2)\n", "for LineRenderer.endWidth: negative on node '连线'"},
        {"Map\n  Road MeshRenderer(size=8,-0.2,50)\n", "for MeshRenderer.size: negative on node 'Road'"},
        {"Rig\n  MainCamera Camera(orthographicSize=-5)\n", "for Camera.orthographicSize: negative on node 'MainCamera'"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string name = "t/S" + std::to_string(++n);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the store reads it.
        std::ofstream(dir / (name + ".ui")) << c.text;
        host.Assets().SetRoot(folder.Path());
        LogCapture log;
        EXPECT_EQ(host.Assets().Load<Template>(name), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1) << (log.Lines().empty() ? "no error" : log.Lines()[0].text);
    }
    // Zero and positive sizes are fine.
    std::ofstream(dir / "t/Good.ui") << "Map\n  Box BoxCollider2D(size=0,3 offset=-1,-1)\n  Road MeshRenderer(size=8,0.2,50)\n";
    // The good template also has an offset of -1,-1: an offset is a position, so the rule against
    // negative values does not cover it.
    host.Assets().SetRoot(folder.Path());
    EXPECT_NE(host.Assets().Load<Template>("t/Good"), nullptr) << (host.Assets().LastErrors().empty() ? "" : host.Assets().LastErrors()[0]);
}

} // namespace

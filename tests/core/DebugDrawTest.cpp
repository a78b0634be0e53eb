// The debug outlines: what each drawing call puts in the platform's list of lines, that nothing
// is kept while no view records, and which behaviours the view asks to outline themselves.
#include "core/DebugDraw.h"
#include "platform/DebugLines.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/AssetStore.h"
#include "platform/TemplateBuilder.h"
#include "platform/TemplateParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace Quarvel;
using Platform::Color;
using Platform::DebugLines;
using Platform::DebugSegment;
using Platform::Vec3;

namespace {

// The list of lines is static and shared by the tests. Stopping the recording in TearDown empties
// it, as the last test checks, so each test starts with no lines.
class DebugDrawTest : public ::testing::Test {
protected:
    void SetUp() override { DebugLines::SetRecording(true); }
    void TearDown() override { DebugLines::SetRecording(false); }
    static const std::vector<DebugSegment>& Lines() { return DebugLines::Segments(); }
};

// Allows 1e-4 on each axis and goes on after a mismatch, so one run reports each axis and segment
// that is off.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what, size_t i) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what << " " << i;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what << " " << i;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what << " " << i;
}

// A chain of segments each from where the last ended, the i-th ending at point(i + 1).
template <class Point>
void ExpectChain(const std::vector<DebugSegment>& lines, size_t count, Point point) {
    // The size is settled first because the loop indexes up to count. Point is asked for count + 1
    // positions, 0 to count, since n segments join n + 1 points.
    ASSERT_EQ(lines.size(), count);
    for (size_t i = 0; i < count; ++i) {
        ExpectNear(lines[i].from, point(i), "from", i);
        ExpectNear(lines[i].to, point(i + 1), "to", i);
    }
}

TEST_F(DebugDrawTest, ACycleIsOneHundredAndOneStepsAroundTheHorizontalPlaneFromAngleZero) {
    const Vec3 center{3, 2, -1};
    // The step 0.06283186 is a hundredth of a full turn, so the 101st segment ends one step past
    // the start.
    DebugDraw::DrawCycle(center, 4);
    ExpectChain(Lines(), 101, [&](size_t i) {
        const float a = 0.06283186f * static_cast<float>(i);
        return center + Vec3{4 * std::cos(a), 0, 4 * std::sin(a)};
    });
    EXPECT_EQ(Lines().front().from, (Vec3{7, 2, -1})) << "starts at angle 0";
    // The last step passes the start a little: the circle is closed.
    EXPECT_GT(Lines().back().to.z, center.z);
    // One step past angle 0 at radius 4 gives x = 3 + 4 * cos(0.0628), about 6.992, and z about
    // 0.25 beyond the centre, hence the wider tolerance here.
    EXPECT_NEAR(Lines().back().to.x, 7, 0.01f);
}

TEST_F(DebugDrawTest, ACircleOfTheDebuggerIsFiftyStepsInTheVerticalPlane) {
    Platform::Host host;
    auto* debugger = host.CreateNode("Unit")->AddComponent<MathDebugger>();
    // The arguments are the centre's x and y and the radius. Fifty steps of 0.12566371 make one
    // full turn, so this circle ends where it began, at x = 1 + 0.5, without the extra step of
    // DrawCycle.
    debugger->DrawCircle(1, -2, 0.5f);
    ExpectChain(Lines(), 50, [](size_t i) {
        const float a = 0.12566371f * static_cast<float>(i);
        return Vec3{1 + 0.5f * std::cos(a), -2 + 0.5f * std::sin(a), 0};
    });
    ExpectNear(Lines().back().to, {1.5f, -2, 0}, "closes at the start", 49);
}

TEST_F(DebugDrawTest, AnArrowIsItsShaftAndTwoHeadStrokesTurnedEitherSideOfTheWayBack) {
    const struct {
        Vec3 direction;
        float length, angle;
    } cases[] = {
        {{0, 0, 10}, 3, 25},
        {{-4, 0, 0}, 0.25f, 20},
        {{1, 2, 2}, 1, 45},
    };
    const Color green{0, 1, 0, 1};
    for (const auto& c : cases) {
        // Drawing appends to the list, so it is emptied for each case; otherwise the count of
        // three would hold for the first arrow alone.
        DebugLines::Clear();
        const Vec3 origin{1, 1, 1};
        DebugDraw::DrawGizmoArrow(origin, c.direction, green, c.length, c.angle);
        ASSERT_EQ(Lines().size(), 3u);
        const Vec3 tip = origin + c.direction;
        EXPECT_EQ(Lines()[0], (DebugSegment{origin, tip, green}));
        // The head strokes are measured against the unit vector from the tip to the origin:
        // direction {0, 0, 10} gives {0, 0, -1}.
        const Vec3 back = (c.direction * -1.0f).Normalized();
        Vec3 strokes[2];
        for (int i = 1; i <= 2; ++i) {
            const DebugSegment& stroke = Lines()[static_cast<size_t>(i)];
            EXPECT_EQ(stroke.from, tip);
            EXPECT_EQ(stroke.color, green);
            const Vec3 along = stroke.to - stroke.from;
            // The stroke length comes from the argument and not from the shaft: the first case has
            // a shaft of 10 and strokes of 3.
            EXPECT_NEAR(std::sqrt(along.SqrMagnitude()), c.length, 1e-4f);
            const float cosine = Vec3::Dot(along.Normalized(), back);
            // Rounding can bring the dot product of two unit vectors slightly above 1, where acos
            // gives NaN, so it is capped first.
            EXPECT_NEAR(std::acos(std::min(1.0f, cosine)) * Platform::kRadToDeg, c.angle, 0.05f);
            strokes[i - 1] = along.Normalized();
        }
        // One stroke either side: they mirror each other about the way back.
        const Vec3 mid = (strokes[0] + strokes[1]).Normalized();
        // The angle check alone would accept two strokes on the same side. Their middle would then
        // lie off the way back, 25 degrees off in the first case.
        ExpectNear(mid, back, "the strokes' middle", 0);
    }
    DebugLines::Clear();
    // Not even the shaft is drawn, so the list stays empty.
    DebugDraw::DrawGizmoArrow({0, 0, 0}, {0, 0, 0}, green, 3, 25);
    EXPECT_TRUE(Lines().empty()) << "a zero direction has no way to point";
}

TEST_F(DebugDrawTest, TheDebuggerOutlinesItsRectanglesInTheirColoursOnlyWhenShown) {
    Platform::Host host;
    auto* debugger = host.CreateNode("Unit")->AddComponent<MathDebugger>();
    // FL, FR, BL, BR.
    debugger->rectangle = {{0, 2, 0}, {1, 2, 0}, {0, 0, 0}, {1, 0, 0}};
    debugger->hitRectangle = {{5, 7, 0}, {6, 7, 0}, {5, 5, 0}, {6, 5, 0}};
    debugger->atkRectangle = {{-3, 1, 0}, {-2, 1, 0}, {-3, -1, 0}, {-2, -1, 0}};

    Platform::DrawGizmos(host);
    EXPECT_TRUE(Lines().empty()) << "not shown";

    debugger->show = true;
    Platform::DrawGizmos(host);
    const Color red{1, 0, 0, 1}, cyan{0, 1, 1, 1}, magenta{1, 0, 1, 1};
    std::vector<DebugSegment> expected;
    for (const auto& [rect, color] : {std::pair{debugger->rectangle, red}, {debugger->hitRectangle, cyan}, {debugger->atkRectangle, magenta}}) {
        // Five corners give four segments, starting and ending at BL. The first rectangle runs
        // (0,0,0), (0,2,0), (1,2,0), (1,0,0) and back. The comparison below is by position, so the
        // order of corners, their direction and the order of rectangles all count.
        const Vec3 path[] = {rect.BL, rect.FL, rect.FR, rect.BR, rect.BL};
        for (int i = 0; i < 4; ++i) expected.push_back({path[i], path[i + 1], color});
    }
    EXPECT_EQ(Lines(), expected);

    // An inactive node or a disabled debugger is not asked.
    for (int way = 0; way < 2; ++way) {
        DebugLines::Clear();
        // Way 0 has an inactive node with an enabled debugger, way 1 an active node with a
        // disabled debugger, so each condition is tested alone. Show stays true and cannot be the
        // cause of the empty list.
        debugger->GetNode().SetActive(way != 0);
        debugger->SetEnabled(way == 0);
        Platform::DrawGizmos(host);
        EXPECT_TRUE(Lines().empty()) << way;
    }
}

// The editor's fields as a template sets them; a copy keeps them; a rectangle short of its twelve
// numbers is refused with the template's line.
TEST_F(DebugDrawTest, ATemplateSetsTheDebuggersFieldsAndRefusesAShortRectangle) {
    Platform::Host host;
    // The template names the components as text, so their classes are registered before anything
    // is built from it.
    RegisterDebugDrawComponents(Platform::ComponentRegistry::Instance());
    auto parsed = Platform::TemplateParser::Parse(
        "Unit MathDebugger(rectangle=0,2,0,1,2,0,0,0,0,1,0,0 hitRectangle=5,7,0,6,7,0,5,5,0,6,5,0 show=true) RectDebuger\n",
        "unit.ui");
    ASSERT_TRUE(parsed.ok());
    std::vector<std::string> errors;
    std::unique_ptr<Platform::Node> built = Platform::TemplateBuilder::Build(*parsed.root, host.Assets(), errors);
    // The message reads errors.front() only when the assertion fails, which is when the list has
    // an entry.
    ASSERT_TRUE(errors.empty()) << errors.front();
    Platform::Node* unit = host.Assets().Instantiate(*built);
    auto* debugger = unit->GetComponent<MathDebugger>();
    ASSERT_NE(debugger, nullptr);
    EXPECT_NE(unit->GetComponent<RectDebuger>(), nullptr);
    EXPECT_EQ(debugger->rectangle, Rectangle({0, 2, 0}, {1, 2, 0}, {0, 0, 0}, {1, 0, 0}));
    EXPECT_EQ(debugger->hitRectangle, Rectangle({5, 7, 0}, {6, 7, 0}, {5, 5, 0}, {6, 5, 0}));
    // The template does not set this field, so it must keep its default.
    EXPECT_EQ(debugger->atkRectangle, Rectangle());
    EXPECT_TRUE(debugger->show);

    // Eleven numbers instead of twelve. Parsing still succeeds, as the field's value is judged
    // when the node is built, and the error must carry the file and line through to there.
    auto bad = Platform::TemplateParser::Parse("Unit MathDebugger(atkRectangle=0,2,0,1,2,0,0,0,0,1,0)\n", "unit.ui");
    ASSERT_TRUE(bad.ok());
    errors.clear();
    Platform::TemplateBuilder::Build(*bad.root, host.Assets(), errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("unit.ui:1: bad value '0,2,0,1,2,0,0,0,0,1,0' for MathDebugger.atkRectangle"), std::string::npos) << errors[0];
}

TEST_F(DebugDrawTest, NothingIsKeptWhileNoViewRecordsNorPastTheLimit) {
    // SetUp has already started the recording, so it has to be stopped before the first part.
    DebugLines::SetRecording(false);
    DebugDraw::DrawCycle({0, 0, 0}, 1);
    DebugDraw::DrawGizmoArrow({0, 0, 0}, {1, 0, 0}, Color::White());
    DebugLines::Add({0, 0, 0}, {1, 1, 1}, Color::White());
    EXPECT_TRUE(Lines().empty());

    DebugLines::SetRecording(true);
    DebugDraw::DrawCycle({0, 0, 0}, 1);
    DebugLines::SetRecording(false);
    EXPECT_TRUE(Lines().empty()) << "a view that stops recording drops what it did not draw";

    DebugLines::SetRecording(true);
    // The ten lines past the limit are dropped without an error, and the list stays at
    // MaxSegments.
    for (size_t i = 0; i < DebugLines::MaxSegments + 10; ++i) DebugLines::Add({0, 0, 0}, {1, 0, 0}, Color::White());
    EXPECT_EQ(Lines().size(), DebugLines::MaxSegments);
}

} // namespace

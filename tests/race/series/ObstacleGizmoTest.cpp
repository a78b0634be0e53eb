// The obstacle zone's outline in the developer's view: a green arrow to where its obstacle starts.
#include "platform/DebugLines.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "race/series/ObstacleCreateTrigger.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Quarvel;
using Platform::DebugLines;
using Platform::Vec3;

namespace {

TEST(ObstacleGizmoTest, TheZoneDrawsAGreenArrowToItsSpawnPointOrAlongItsForward) {
    // Recording is a static switch shared by the whole process, so the test clears the segments
    // and turns it off again at its end.
    DebugLines::SetRecording(true);
    Platform::Host host;
    Platform::Node* zoneNode = host.CreateNode("Obstacle_1");
    zoneNode->SetPosition({2, 0, 5});
    auto* zone = zoneNode->AddComponent<ObstacleCreateTrigger>();
    zone->radius = 4;

    Platform::DrawGizmos(host);
    // Asserted, not expected, because the segments are read by index below.
    ASSERT_EQ(DebugLines::Segments().size(), 3u) << "a shaft and two head strokes";
    EXPECT_EQ(DebugLines::Segments()[0].from, (Vec3{2, 0, 5}));
    EXPECT_EQ(DebugLines::Segments()[0].to, (Vec3{2, 0, 9})) << "without a spawn point: forward, the zone's radius long";

    // Drops the first arrow's three lines, so the count and the indexes below belong to the second
    // drawing alone.
    DebugLines::Clear();
    // The child's position is a world one: the arrow ends at z 17, not at 5 + 17 = 22, and the
    // radius no longer sets its length.
    host.CreateNode("Spawn", zoneNode)->SetPosition({2, 0, 17});
    Platform::DrawGizmos(host);
    ASSERT_EQ(DebugLines::Segments().size(), 3u);
    EXPECT_EQ(DebugLines::Segments()[0].to, (Vec3{2, 0, 17}));
    for (const Platform::DebugSegment& line : DebugLines::Segments()) EXPECT_EQ(line.color, (Platform::Color{0, 1, 0, 1}));
    const Vec3 stroke = DebugLines::Segments()[1].to - DebugLines::Segments()[1].from;
    EXPECT_NEAR(std::sqrt(stroke.SqrMagnitude()), 3, 1e-4f) << "the head is 3 long";
    DebugLines::Clear();
    DebugLines::SetRecording(false);
}

} // namespace

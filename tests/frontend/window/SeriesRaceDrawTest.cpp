// A frame of the series test race drawn through the race camera: the track, both cars where the
// camera projects them, and the skid-mark trail a drifting car leaves behind.
#include "WindowTestSupport.h"

#include "platform/AssetStore.h"
#include "platform/Camera.h"
#include "platform/ResourceFolder.h"
#include "platform/Rigidbody.h"
#include "platform/TrailRenderer.h"
#include "race/series/RaceCarController.h"
#include "race/RegisterRaceComponents.h"
#include "support/TableAssets.h"

using namespace windowtest;

namespace {

class SeriesRaceDrawTest : public DrawingFixture {
protected:
    // The layer and tag names come from the data folder the templates are read from.
    void SetUp() override {
        previous = ResourceFolder::DataDirectory();
        ResourceFolder::SetDataDirectory(TestSupport::DataDir());
        DrawingFixture::SetUp();
    }
    void TearDown() override {
        DrawingFixture::TearDown();
        ResourceFolder::SetDataDirectory(previous);
    }
    std::string previous;
    Node* Instantiate(const char* path, Node* parent = nullptr) {
        auto* tpl = host.Assets().Load<Template>(path);
        EXPECT_NE(tpl, nullptr) << path;
        return tpl == nullptr ? nullptr : host.Assets().Instantiate(*tpl, parent);
    }
};

TEST_F(SeriesRaceDrawTest, TheRaceCameraShowsTheCarsAtTheirProjectionsAndTheTrailBehindOne) {
    host.Assets().SetRoot(TestSupport::DataDir());
    Quarvel::RegisterRaceComponents(ComponentRegistry::Instance());
    Node* track = Instantiate("ui/objects/Maps/SeriesTrack");
    ASSERT_NE(track, nullptr);
    // Race camera 0: above the start, looking down the first straight.
    Node* cameraNode = host.CreateNode("RaceCamera0");
    cameraNode->SetPosition({0, 30, -15});
    cameraNode->SetEulerAngles({45, 0, 0});
    auto* camera = cameraNode->AddComponent<Camera>();
    camera->depth = 1;
    Node* player = Instantiate("ui/objects/Race/Car", track);
    Node* bot = Instantiate("ui/objects/Race/Car", track);
    player->SetPosition({3, 0.5f, 8});
    bot->SetPosition({-3, 0.5f, 20});
    // A trail under the player's rear wheel, drawn as the car drives on.
    Node* trail = Instantiate("ui/objects/Race/SkidMarks", player->Find("Body/WheelBL"));
    ASSERT_NE(trail, nullptr);
    trail->SetLocalPosition({});
    for (int i = 0; i < 20; ++i) {
        player->SetPosition({3, 0.5f, 8 + 0.5f * static_cast<float>(i)});
        host.RunFrames(1, 0.02);
    }
    ASSERT_GT(trail->GetComponent<TrailRenderer>()->PositionCount(), 2);
    Draw();
    ASSERT_EQ(Camera::Active(), camera);
    for (Node* car : {player, bot}) {
        SCOPED_TRACE(car->Name());
        Node* body = car->Find("Body");
        const Vec2 at = camera->WorldToScreenPoint(body->Position()).xy();
        ASSERT_TRUE(at.x > 0 && at.x < Width && at.y > 0 && at.y < Height) << at.x << "," << at.y;
        // The car's shapes stand on its projected point: just above it is drawn as the car.
        Node* drawn = renderer->DrawnAt({at.x, at.y + 3});
        ASSERT_NE(drawn, nullptr);
        EXPECT_TRUE(drawn->IsChildOf(car)) << drawn->Path();
    }
    // The trail's start, left behind the car, shows; the same row off the car shows the ground.
    const Vec2 mark = camera->WorldToScreenPoint({2, 0.1f, 8.5f}).xy();
    const Vec2 beside = camera->WorldToScreenPoint({12, 0.1f, 8.5f}).xy();
    Node* there = renderer->DrawnAt(beside);
    EXPECT_TRUE(there == nullptr || !(there->IsChildOf(player) || there->IsChildOf(bot)));
    EXPECT_NE(At(mark.x, mark.y), At(beside.x, beside.y));
}

} // namespace

// The series race's gem rows and the obstacle's crash: rows at their fractions on one seeded
// side each, equal entries sharing the first count, and a knock that spares a boosting car.
#include "race/series/SeriesRaceFixture.h"

#include "platform/Rigidbody.h"
#include "platform/Spline.h"
#include "race/series/GemRaceItem.h"
#include "race/series/ObstacleCrash.h"

#include <cmath>
#include <map>
#include <set>

using namespace SeriesTest;

namespace {

class SeriesItems : public SeriesRace {
protected:
    // Starts from the first shipped race row and replaces only its two gem lists, so the rest of
    // the race stays as shipped. Entry i of the counts belongs to entry i of the fractions. The
    // tests call it before Load, which then builds the race on the one-row table.
    void WithGems(std::vector<float> fractions, std::vector<int32_t> counts) {
        DocRace row = RaceTest::Shipped().TbRace.DataList().front();
        row.GemItemSpawnList = std::move(fractions);
        row.GemItemSpawnCount = std::move(counts);
        UseTables({{"tbrace", RaceTest::Asset(row)}});
    }
    // Gem fractions, in placing order, and each one's side.
    std::vector<std::pair<float, float>> Gems() {
        std::vector<std::pair<float, float>> out;
        for (Platform::Node* item : manager->gemItemList) {
            auto* gem = item->GetComponent<GemRaceItem>();
            out.emplace_back(gem->Progress(), gem->Offset());
        }
        return out;
    }
};

TEST_F(SeriesItems, GemRowsRunFromTheirFractionsOnOneSeededSideEach) {
    // Makes two rows: three gems at 0.2, 0.21 and 0.22, then two at 0.5 and 0.51, so five in all,
    // with indices 0 and 3 opening the rows.
    WithGems({0.2f, 0.5f}, {3, 2});
    std::map<uint32_t, std::vector<float>> sidesBySeed;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Load(seed);
        game.RunFrames(60);
        const auto gems = Gems();
        ASSERT_EQ(gems.size(), 5u);
        const float expected[] = {0.2f, 0.21f, 0.22f, 0.5f, 0.51f};
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_NEAR(gems[i].first, expected[i], 1e-6);
            EXPECT_EQ(std::fabs(gems[i].second), 10);
        }
        EXPECT_EQ(gems[0].second, gems[1].second);
        EXPECT_EQ(gems[1].second, gems[2].second);
        EXPECT_EQ(gems[3].second, gems[4].second);
        // Placed at its own fraction (looked up 0.01 further on), to its side.
        const Platform::Spline& spline = *manager->splineRace.Get();
        Platform::Node* first = manager->gemItemList.front();
        // With fraction 0.2 the lookup is at 0.21, and the gem's own right vector times +10 or -10
        // gives the shift to its side.
        EXPECT_NEAR(Platform::Vec3::Distance(first->Position(), spline.Evaluate(0.21) + first->Right() * gems[0].second), 0, 1e-3);
        // One side is kept per row, read from the row's first gem, which is enough because the
        // rows were just shown to be uniform.
        sidesBySeed[seed] = {gems[0].second, gems[3].second};
        // The same seed draws the same sides.
        manager->LeaveRace();
        // Reuses the same track and cars, so the seed alone has to bring the sides back. LeaveRace
        // comes first because it empties the item lists that Gems reads.
        manager->InitCars(*race, *player, *bot, seed);
        game.RunFrames(60);
        const auto again = Gems();
        EXPECT_EQ(again[0].second, gems[0].second);
        EXPECT_EQ(again[3].second, gems[3].second);
        manager->LeaveRace();
        // The manager and both cars were made under this track, so their pointers must not be used
        // again until the next Load replaces them.
        Host().Destroy(track);
    }
    std::set<std::vector<float>> distinct;
    for (const auto& [seed, sides] : sidesBySeed) distinct.insert(sides);
    // Two rows with two sides each allow four combinations; the six seeds must reach at least two
    // of them.
    EXPECT_GT(distinct.size(), 1u) << "the side is drawn, not fixed";
}

TEST_F(SeriesItems, EqualEntriesBothTakeTheCountOfTheFirst) {
    // The fraction 0.3 appears twice, with counts 2 and 4. The third row takes 2 as well, giving 2
    // + 1 + 2 = 5 gems rather than 7.
    WithGems({0.3f, 0.6f, 0.3f}, {2, 1, 4});
    Load();
    game.RunFrames(60);
    const auto gems = Gems();
    std::vector<float> fractions;
    // Rounding to hundredths removes the float error of adding steps of 0.01, so the exact vector
    // comparison holds.
    for (const auto& g : gems) fractions.push_back(std::round(g.first * 100) / 100);
    EXPECT_EQ(fractions, (std::vector<float>{0.3f, 0.31f, 0.6f, 0.3f, 0.31f}));
}

TEST_F(SeriesItems, AKnockSlowsTheCarUnlessItBoostsAndAlwaysPushesTheObstacleAway) {
    Load();
    Platform::Node* obstacle = Instantiate("ui/objects/Race/Obstacle", track);
    obstacle->SetPosition({30, 0.5f, 60});
    auto* crash = obstacle->GetComponent<ObstacleCrash>();
    // The obstacle is pushed away from the contact: a hit at x -0.8 sends it towards +200, one at
    // 0.8 towards -200. Only the car's loss of speed depends on boosting.
    struct Case {
        const char* name;
        bool boosting;
        float contactX; // in the obstacle's space
        float carSlowed, obstaclePushX;
    } cases[] = {{"plain hit on its left", false, -0.8f, crash->forceValue, 200}, {"boosting hit on its right", true, 0.8f, 0, -200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both bodies are reset for each case, otherwise the speeds left by the first knock would
        // count in the second.
        player->PhysicsBody()->SetVelocity({0, 0, 20});
        obstacle->GetComponent<Platform::Rigidbody>()->SetVelocity({});
        player->IsOnSpeedBoost(c.boosting);
        player->PhysicsBody()->useGravity = false;
        Platform::Collision hit;
        hit.collider = player->BodyCollider();
        hit.contactCount = 1;
        // The contact is chosen in the obstacle's space and converted, since collision contacts
        // are given in world space.
        hit.contacts[0].point = obstacle->TransformPoint({c.contactX, 0, 0});
        crash->OnCollisionEnter(hit);
        // Let the impulses land in one fixed step, without the cars' own pushes.
        player->DisableControls();
        obstacle->GetComponent<RaceCarController>()->DisableControls();
        game.RunFrames(2);
        const float v = player->PhysicsBody()->Velocity().z;
        // The plain hit must leave about 20 minus forceValue, the boosting one about 20; the
        // tolerance of 1 allows for small losses during the two frames.
        EXPECT_NEAR(v, 20 - c.carSlowed, 1.0);
        EXPECT_NEAR(obstacle->GetComponent<Platform::Rigidbody>()->Velocity().x, c.obstaclePushX, 20);
        crash->crashAnim = nullptr;
    }
}

} // namespace

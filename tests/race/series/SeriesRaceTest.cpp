// A series race on the test track: the placing, the items, the count-down, the obstacles from the
// zones, the finish that wins or loses the series race, the clean-up, and the same seed replaying
// the same race.
#include "race/series/SeriesRaceFixture.h"

#include "cars/UnitHelper.h"
#include "platform/Spline.h"
#include "platform/AudioSource.h"
#include "race/series/CarEffects.h"
#include "race/view/UnitRaceView.h"
#include "race/series/GemRaceItem.h"
#include "race/series/ObstacleCreateTrigger.h"
#include "race/series/SpeedUpItem.h"

using namespace SeriesTest;

namespace {

TEST_F(SeriesRace, TheRacersStandStillOnTheirStartsWithTheItemsPlacedAlongTheSpline) {
    Load();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(bot->IsPlaying());
    // Bots first: the enemy takes the first start position.
    EXPECT_NEAR(bot->GetNode().Position().x, -3, 1e-4);
    EXPECT_NEAR(player->GetNode().Position().x, 3, 1e-4);
    EXPECT_EQ(player->GetNode().Tag(), "PlayerCar");
    EXPECT_EQ(bot->GetNode().Tag(), "AICar");
    // Only the enemy's AI is switched on. The player's AI component exists but stays off, so Drive
    // can borrow its calculations to set the axes.
    EXPECT_TRUE(bot->ai->Active);
    EXPECT_FALSE(player->ai->Active);
    game.RunFrames(60);
    const DocRace& row = race->DocData();
    EXPECT_EQ(manager->speedUpObjectList.size(), row.SpeedUpSpawnList.size());
    int gems = 0;
    for (int32_t n : row.GemItemSpawnCount) gems += n;
    // The plain sum of the counts fits as long as the row's fractions differ, because a repeated
    // fraction takes the count of its first entry.
    ASSERT_EQ(manager->gemItemList.size(), static_cast<size_t>(gems));
    const Platform::Spline& spline = *manager->splineRace.Get();
    for (Platform::Node* item : manager->gemItemList) {
        auto* gem = item->GetComponent<GemRaceItem>();
        // Items sit at the spline point 0.01 beyond their progress, so a gem with progress 0.2 is
        // measured from the point at 0.21.
        const Platform::Vec3 on = spline.Evaluate(gem->Progress() + 0.01);
        EXPECT_NEAR(Platform::Vec3::Distance(item->Position(), on), 10, 1e-2) << "ten units to one side";
    }
}

TEST_F(SeriesRace, ControlComesAboutTwoSecondsAfterTheStartAndMarksTheRaceStarted) {
    Load();
    manager->StartRace();
    int frames = 0;
    // The cap of 400 frames, over six seconds, ends the loop if control never comes; the time
    // check below then fails instead of the test hanging.
    while (!player->IsPlaying() && frames < 400) {
        game.RunFrames(1);
        ++frames;
    }
    // The tolerance is one and a half frames, so 119, 120 or 121 frames pass.
    EXPECT_NEAR(frames / 60.0, 2.0, 1.5 / 60);
    EXPECT_TRUE(race->isStart);
    EXPECT_TRUE(bot->IsPlaying());
    EXPECT_EQ(RacerInput::Instance()->Player(0), player);
    // An index without a player gives null rather than some other car.
    EXPECT_EQ(RacerInput::Instance()->Player(-1), nullptr);
}

TEST_F(SeriesRace, TheBotFinishingFirstLosesTheSeriesRaceAndStopsEveryCar) {
    Load();
    manager->StartRace();
    // The player never moves.
    const int32_t before = race->configId;
    // The sum of the two flags is non-zero while either the count-down or the race goes on. The
    // limit is 5400 frames, or 90 seconds, and Drive is not called, so the player's axes stay at
    // rest.
    for (int i = 0; i < 60 * 90 && manager->IsRacing() + manager->IsCountingDown(); ++i) game.RunFrames(1);
    ASSERT_FALSE(manager->IsRacing()) << "the bot finishes its lap";
    EXPECT_EQ(bot->FinalRank(), 1);
    // The finisher's four sound objects are switched off; the other car's stay.
    for (auto* source : {bot->behaviour->EngineSound.Get(), bot->behaviour->DriftSound.Get(), bot->behaviour->CrashSound.Get(),
                         bot->behaviour->BoostSound.Get()})
        EXPECT_FALSE(source->GetNode().ActiveSelf());
    // The bot finished and the player did not, so this shows that the sounds are switched off per
    // finisher and not for every car when the race ends.
    EXPECT_TRUE(player->behaviour->EngineSound->GetNode().ActiveSelf());
    EXPECT_FALSE(race->isComplete);
    EXPECT_FALSE(race->isStart);
    EXPECT_EQ(RaceTest::Count("lose " + std::to_string(before)), 1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(bot->IsPlaying());
}

TEST_F(SeriesRace, ThePlayerFinishingFirstWinsWithObstaclesFromItsZones) {
    Load();
    bot->MaximumVelocity = 12; // a slower enemy than the player's car
    manager->StartRace();
    const int32_t id = race->configId;
    // Steers the player through Drive each frame and returns as soon as the race ends; 120 seconds
    // is only the upper limit.
    RaceFor(120);
    ASSERT_FALSE(manager->IsRacing());
    EXPECT_EQ(player->FinalRank(), 1) << "the player's line beats the bot";
    EXPECT_EQ(RaceTest::Count("win " + std::to_string(id)), 1);
    // Both enabled zones released one obstacle each, driven by their AI and stopped at the end.
    EXPECT_EQ(manager->obstacleList.size(), race->obstaclesUnitList.size());
    for (BaseController* obstacle : manager->obstacleList) EXPECT_FALSE(obstacle->IsPlaying());
    // The gems it drove through are hidden (the win's next race starts its count afresh).
    int collected = 0;
    // Collected gems stay in the list as inactive nodes, so the ones switched off are counted
    // instead of comparing list sizes.
    for (Platform::Node* gem : manager->gemItemList) collected += !gem->ActiveSelf();
    EXPECT_GT(collected, 0);
}

TEST_F(SeriesRace, AZoneFiresOncePerActivation) {
    Load();
    auto* zone = track->Find("Obstacle_1")->GetComponent<ObstacleCreateTrigger>();
    auto& carCollider = *player->BodyCollider();
    // The trigger is called directly, without driving a car into the zone. The second call must
    // add nothing, as the first one has used up this activation; the frame that follows lets the
    // release finish before the list is counted.
    zone->OnTriggerEnter(carCollider);
    zone->OnTriggerEnter(carCollider);
    game.RunFrames(1);
    EXPECT_EQ(manager->obstacleList.size(), 1u);
    // Switching the node off and on arms the zone again, so the next entry brings the list from
    // one obstacle to two.
    zone->GetNode().SetActive(false);
    zone->GetNode().SetActive(true);
    zone->OnTriggerEnter(carCollider);
    game.RunFrames(1);
    EXPECT_EQ(manager->obstacleList.size(), 2u);
    // The enemy's car does not set a zone off.
    zone->GetNode().SetActive(false);
    zone->GetNode().SetActive(true);
    zone->OnTriggerEnter(*bot->BodyCollider());
    // A zone that had fired would no longer be enabled, so the flag still being set shows that the
    // enemy's entry was ignored without using the zone up.
    EXPECT_TRUE(zone->enable);
}

TEST_F(SeriesRace, AZoneWithoutItsManagerLogsOnEveryEnteringCollider) {
    Load();
    Platform::Node* loose = Host().CreateNode("LooseZone");
    auto* zone = loose->AddComponent<ObstacleCreateTrigger>();
    // Messages from Load are dropped so that the count below covers only the two entries.
    game.Log().Clear();
    zone->OnTriggerEnter(*player->BodyCollider());
    // The enemy's car logs too, although it cannot set a zone off: the missing manager is reported
    // before it matters whose collider entered, and the first report does not silence the second.
    zone->OnTriggerEnter(*bot->BodyCollider());
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error, "raceManager or spawnTrans is null"), 2);
}

TEST_F(SeriesRace, LeavingReturnsTheItemsAndClearDataEmptiesTheLists) {
    Load();
    game.RunFrames(60);
    ASSERT_FALSE(manager->gemItemList.empty());
    manager->LeaveRace();
    EXPECT_TRUE(manager->gemItemList.empty());
    EXPECT_TRUE(manager->speedUpObjectList.empty());
    EXPECT_TRUE(manager->Players.empty());
    EXPECT_TRUE(manager->PlayerInfos().empty());
    EXPECT_FALSE(manager->IsRacing());
    // The next race places only its own gems.
    manager->InitCars(*race, *player, *bot, 8);
    game.RunFrames(60);
    int gems = 0;
    for (int32_t n : race->DocData().GemItemSpawnCount) gems += n;
    EXPECT_EQ(manager->gemItemList.size(), static_cast<size_t>(gems));
}

// Both runs use seed 11 and the same driving rule. The game is restarted after each run so that
// neither progress nor leftover objects from the first can influence the second.
TEST_F(SeriesRace, OneSeedReplaysTheSameRacePoseForPose) {
    std::vector<std::vector<std::string>> runs(2);
    std::vector<std::string> results;
    for (auto& poses : runs) {
        Load(11);
        manager->StartRace();
        // Records one line per frame with both cars' poses, at most 2400 lines for 40 seconds.
        RaceFor(40, &poses);
        // Ranks and gem count are joined into one string, such as "1/2/5", and read before
        // LeaveRace and the restart can clear them.
        results.push_back(std::to_string(player->FinalRank()) + "/" + std::to_string(bot->FinalRank()) + "/" + std::to_string(race->gemCount));
        manager->LeaveRace();
        Host().Destroy(track);
        ASSERT_TRUE(Restart());
    }
    // Two empty recordings would compare equal, so the replay check means something only once a
    // frame was recorded.
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(results[0], results[1]);
}

} // namespace

namespace {

TEST_F(SeriesRace, TheRaceFromItsUnitsPlacesTheirRaceViewsWithTheirSpeeds) {
    track = Instantiate("ui/objects/Maps/SeriesTrack");
    manager = track->Find("SimpleRaceManager")->GetComponent<SplineRaceManager>();
    Host().CreateNode("RaceInput")->AddComponent<TouchRacerInput>();
    race = RaceComponentSystem::GetCurrent(Races());
    RaceSystem::LoadUnit(*race);
    Unit* mine = UnitHelper::GetMyCar(*race);
    ASSERT_NE(mine, nullptr);
    Platform::Node* spawn = track->Find("UnitSpawnTrans");
    // The cars come from their units here, not from Load: CreateView gives each unit its race
    // view, the five frames let the creation finish, and only then can InitRace find a car for
    // each unit.
    UnitRaceViewHelper::CreateView(Ref<Unit>(*mine), spawn).Coroutine();
    UnitRaceViewHelper::CreateView(race->enemyUnit, spawn).Coroutine();
    game.RunFrames(5);
    manager->InitRace(*race);
    ASSERT_EQ(manager->Players.size(), 2u);
    // Key 0 holds the player's car, whose unit, speed, template path and name are compared with
    // the unit's own data below.
    auto* car = dynamic_cast<RaceCarController*>(manager->Players.at(0));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetUnit(), mine);
    EXPECT_EQ(car->MaximumVelocity, UnitHelper::GetUnitRaceSpeed(Current(), mine->Id));
    EXPECT_EQ(car->lobbyPlayerInfo.VehicleName, mine->DocData().RaceTemplatePath);
    EXPECT_EQ(car->GetNode().Name(), mine->DocData().Name);
    EXPECT_EQ(manager->GetParent(), race);
    // A second creation keeps the first view.
    UnitRaceView* view = mine->GetComponent<UnitRaceView>();
    // The call is repeated for a unit that already has its view; the pointer staying the same
    // shows that no replacement was made.
    UnitRaceViewHelper::CreateView(Ref<Unit>(*mine), spawn).Coroutine();
    EXPECT_EQ(mine->GetComponent<UnitRaceView>(), view);
}

TEST_F(SeriesRace, ACarWithoutItsRaceViewDoesNotRaceAndIsNamedOnce) {
    track = Instantiate("ui/objects/Maps/SeriesTrack");
    manager = track->Find("SimpleRaceManager")->GetComponent<SplineRaceManager>();
    race = RaceComponentSystem::GetCurrent(Races());
    RaceSystem::LoadUnit(*race);
    game.Log().Clear();
    // CreateView was never called, so neither unit has a view. Each is left out of Players and
    // reported once, which makes the two messages.
    manager->InitRace(*race);
    EXPECT_TRUE(manager->Players.empty());
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error, "has no race car view"), 2);
}

TEST_F(SeriesRace, ASpeedUpRaisesTheCapWhileItsTimeLastsAndFallsBackInTheStepItEnds) {
    Load();
    manager->StartRace();
    // Control comes after about 120 frames, so 130 puts the test just past the count-down.
    game.RunFrames(130);
    ASSERT_TRUE(player->IsPlaying());
    player->UseSpeedUpItem(0.5f, 0.5f).Coroutine();
    // Checked before another frame runs: the boost flag and the flame are set as soon as the call
    // is made, not at the next step.
    EXPECT_TRUE(player->IsOnSpeedBoost());
    EXPECT_TRUE(player->behaviour->ExhaustFlameRequested());
    game.RunFrames(3);
    EXPECT_EQ(player->MaximumVelocitySpeedUpItemMul, 0.5f);
    EXPECT_EQ(player->AccelerationMul, 0.5f);
    game.RunFrames(40);
    // By now 43 frames, about 0.72 seconds, have passed since the item was used. The multipliers
    // rest at 0, not 1, so 0 stands for no bonus.
    EXPECT_EQ(player->MaximumVelocitySpeedUpItemMul, 0);
    EXPECT_EQ(player->AccelerationMul, 0);
    EXPECT_FALSE(player->IsOnSpeedBoost());
    EXPECT_FALSE(player->behaviour->ExhaustFlameRequested());
}

} // namespace

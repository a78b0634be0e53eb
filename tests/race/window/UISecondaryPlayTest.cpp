// The gear-shift window on a race set up by hand: the start gauge, the countdown, the launch, the
// dashboard and its taps, the first-race pause, the banner, and a show without a race.
#include "SecondaryPlayFixture.h"

#include "guides/window/UIGuild.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "race/PerfectStartComponent.h"
#include "race/view/TrackCameraController.h"
#include "race/window/SecondaryPlayGauge.h"
#include "core/Global.h"
#include "tables/Tables.h"
#include "blocks/items/ItemHelper.h"

#include <cmath>

using namespace Quarvel;
using SecondaryPlayTest::Fixture;

namespace {

const DocStageConfig& Cfg() { return ItemHelper::LoadedTables().TbStageConfig; }

float Center(int gear) { return static_cast<float>(RaceHelper::GetGreenCenterValue(gear)); }

// A value inside each zone of gauge index `gear`.
float In(ShiftType zone, int gear) {
    // Index 0 is the launch gauge, and 1 upwards are the gears. None is taken 0.1 below the orange
    // zone, so orangeFrom has to be above 0.1 for the value to stay on the scale.
    const SecondaryPlayGauge::Edges e = SecondaryPlayGauge::ZoneEdges(Cfg(), gear);
    switch (zone) {
    case ShiftType::None: return e.orangeFrom - 0.1f;
    case ShiftType::Orange: return (e.orangeFrom + e.greenFrom) / 2;
    case ShiftType::Green: return (e.greenFrom + e.greenTo) / 2;
    // Red begins past orangeTo, so a step of 0.05 lands in it, but a gear whose orange zone ends
    // high would be pushed off the scale. The cap prevents that: an orangeTo of 0.97 gives 0.99
    // and not 1.02.
    case ShiftType::Red: return std::fmin(e.orangeTo + 0.05f, 0.99f);
    }
    return 0;
}

// Looks at the direct children of the race camera root and returns the first controller found, or
// null when no child has one. Callers that need a camera have to check for null first.
TrackCameraController* Camera() {
    Platform::Node* root = Global::Instance()->raceCamRoot;
    for (size_t i = 0; i < root->ChildCount(); ++i)
        if (auto* camera = root->Child(i)->GetComponent<TrackCameraController>()) return camera;
    return nullptr;
}

// Moves the car by the gap between the wanted distance and the one it reports, so the caller needs
// no start position. A car at 400 that should be at 1001 gets 601 added. This relies on
// distanceTraveled growing one for one with newPosX.
void Place(TrackCarController& car, float distance) { car.newPosX += distance - car.distanceTraveled(); }

class SecondaryPlay : public Fixture {};

TEST_F(SecondaryPlay, StartGaugeRisesWhileHeldFallsAfterwardsAndClamps) {
    BuildRace(true); // no first-race countdown on green
    Show();
    struct Step {
        const char* name;
        bool held;
        double seconds;
        float expected;
    };
    // Each step goes on from the value the last one left, so their order matters. The gauge rises
    // 0.5 a second while held and falls 0.25 a second when released: 0, 0.5, 0.25, then 0.25 + 1.5
    // clamped to 1, then 0.5.
    const Step steps[] = {
        {"released at zero stays at zero", false, 1, 0},
        {"held a second", true, 1, 0.5f},
        {"released a second", false, 1, 0.25f},
        {"held past the top", true, 3, 1},
        {"released two seconds", false, 2, 0.5f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The flag is set directly instead of through OnStartDown, because in a later race the
        // press itself starts the countdown. This way the gauge moves alone, which the check after
        // the loop relies on.
        window->isDownStart = s.held;
        Seconds(s.seconds);
        EXPECT_NEAR(window->turnValue, s.expected, 0.01f);
        const float v = window->turnValue;
        const ShiftType zone = RaceHelper::GetShiftGearType(v, 0);
        EXPECT_EQ(Text(View().ES_TurnText()), std::to_string(static_cast<int>(10000 * v)));
        // The image and pointer are checked against the value the window really reached, not the
        // rounded expectation. The fill runs from 0.125 at zero to 0.875 at one. The pointer turns
        // from 125 degrees through 0 at one half to -125, which reads back as 235.
        EXPECT_NEAR(View().E_ProgressBarImage()->FillAmount(), v * 0.75f + 0.125f, 1e-4);
        EXPECT_NEAR(View().E_PointerImage()->GetNode().LocalEulerAngles().z, std::fmod(360 + 125 - 250 * v, 360.f), 0.05f);
        EXPECT_EQ(Shown(View().EG_Tip()), zone != ShiftType::None);
        EXPECT_EQ(Shown(View().E_GreenImage()), zone == ShiftType::Green);
        EXPECT_EQ(Shown(View().E_OrangeImage()), zone == ShiftType::Orange);
        EXPECT_EQ(Shown(View().E_RedImage()), zone == ShiftType::Red);
        EXPECT_EQ(window->carAudioController->value, v);
        if (zone != ShiftType::None) {
            const size_t ball = zone == ShiftType::Orange ? 0 : zone == ShiftType::Green ? 1 : 2;
            EXPECT_EQ(View().E_AbleShiftButtonImage()->sprite.Get(), window->balls[ball].Get());
        }
    }
    EXPECT_FALSE(window->startTimer); // no press yet started anything
}

TEST_F(SecondaryPlay, CountdownStartsAtTheFirstGreenInTheFirstRaceAndAtThePressLater) {
    struct Case {
        const char* name;
        bool hasGear;
        double heldBeforeStart; // seconds held at which the countdown must have begun
    };
    // 0.65 is the launch band's green edge: 1.3 s at 0.5 a second.
    const Case cases[] = {{"first race", false, 1.32}, {"later race", true, 1.0 / 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test, so each sets the fixture up again and shuts its game down at
        // the end. Without that the second case would meet the countdown of the first.
        SetUp();
        BuildRace(c.hasGear);
        Show();
        window->isDownStart = true;
        // Stops two frames short of the expected start. In the first race that is about 1.287 s of
        // holding, a gauge of 0.643, just under the green edge. The two frames after the press
        // bring it to 0.66, which is green.
        Seconds(c.heldBeforeStart - 2.0 / 60);
        if (!c.hasGear) {
            EXPECT_FALSE(window->startTimer) << "not before green";
        }
        UISecondaryPlaySystem::OnStartDown(*window);
        Seconds(2.0 / 60);
        ASSERT_TRUE(window->startTimer);
        EXPECT_EQ(CountDownText(), "5");
        EXPECT_TRUE(Shown(View().EG_SignLight()));
        for (const char* left : {"4", "3", "2", "1"}) {
            Seconds(1);
            EXPECT_EQ(CountDownText(), left);
        }
        // The press comes while "1" is showing. If it restarted the countdown, the text a second
        // later would not be "GO".
        UISecondaryPlaySystem::OnStartDown(*window); // a press meanwhile starts nothing new
        Seconds(1);
        EXPECT_EQ(CountDownText(), "GO");
        EXPECT_TRUE(sub->isStart);
        EXPECT_TRUE(Shown(View().EG_StartFlag()));
        EXPECT_TRUE(Shown(View().EG_Text()));
        EXPECT_FALSE(Shown(View().EG_Start()));
        Seconds(2);
        EXPECT_EQ(CountDownText(), "GO") << "one countdown per show";
        game.Shutdown();
    }
}

TEST_F(SecondaryPlay, LaunchTakesTheGaugesZoneAtTheGo) {
    struct Case {
        ShiftType gauge;
        ShiftType timing; // a gauge in no zone launches as Red
        const char* praise;
    };
    const Case cases[] = {{ShiftType::None, ShiftType::Red, nullptr},
                          {ShiftType::Orange, ShiftType::Orange, "E_Good"},
                          {ShiftType::Green, ShiftType::Green, "E_Perfect"},
                          {ShiftType::Red, ShiftType::Red, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(TableEnumText(c.gauge));
        SetUp();
        BuildRace(true);
        Show();
        window->turnAddMul = window->turnReduceMul = 0; // the gauge stays where it is put
        window->turnValue = In(c.gauge, 0);
        // The gauge has to be frozen and placed before the press, since the launch reads it at the
        // go, five seconds later. With both rates at zero, the release that follows does not let
        // it fall either.
        UISecondaryPlaySystem::OnStartDown(*window);
        UISecondaryPlaySystem::OnStartUp(*window);
        Seconds(5);
        ASSERT_EQ(CountDownText(), "GO");
        Unit* mine = UnitHelper::GetMyCar(*sub);
        EXPECT_FLOAT_EQ(player->acceleration, RaceHelper::GetAcceleration(*mine, 0, c.timing, 1));
        // The rival launches as Green in every case, so its acceleration must not follow the
        // player's gauge. A mix-up of the two cars would show in the cases where the player's
        // timing is not Green.
        EXPECT_FLOAT_EQ(rival->acceleration, RaceHelper::GetAcceleration(*sub->enemyUnit, 0, ShiftType::Green, 1));
        EXPECT_EQ(window->perfectStart, c.gauge == ShiftType::Green);
        EXPECT_EQ(Shown(View().E_GoodText()), c.praise != nullptr && std::string(c.praise) == "E_Good");
        EXPECT_EQ(Shown(View().E_PerfectText()), c.praise != nullptr && std::string(c.praise) == "E_Perfect");
        EXPECT_EQ(player->perfectCount + player->greatCount + player->hitCount, 0) << "the launch counts no shift";
        // Praise lasts about a second. Waiting 1.1 s checks that it goes away by itself, with no
        // further tap.
        Seconds(1.1);
        EXPECT_FALSE(Shown(View().E_GoodText()));
        EXPECT_FALSE(Shown(View().E_PerfectText()));
        game.Shutdown();
    }
}

TEST_F(SecondaryPlay, PerfectStartLaunchesGreenWithoutATouch) {
    BuildRace(false);
    PerfectStartComponentSystem::Unlock(*PerfectStartComponentSystem::Of(*client));
    Show();
    EXPECT_TRUE(window->startTimer) << "the countdown starts at show";
    EXPECT_TRUE(Shown(View().ES_AutoStart()));
    float lowest = 1, highest = 0;
    // 299 frames are about 4.98 s, one frame short of the five-second countdown, so every frame
    // here is still before the go. The 0.1 s after the loop carries the race over it.
    for (int i = 0; i < 299; ++i) {
        game.RunFrames(1);
        EXPECT_TRUE(BeginnerGuideFingerViewSystem::Shown().empty()) << "no start finger";
        // The gauge first has to climb from zero. At 0.5 a second even the top takes 2 s, so after
        // 150 frames, or 2.5 s, the climb is over and the extremes measure just the hovering about
        // the centre.
        if (i > 150 && !player->IsPlaying()) {
            lowest = std::fmin(lowest, window->turnValue);
            highest = std::fmax(highest, window->turnValue);
        }
    }
    Seconds(0.1);
    ASSERT_EQ(CountDownText(), "GO");
    EXPECT_TRUE(window->perfectStart);
    // Held about the centre: one frame's rise or fall past the 0.01 either side at most.
    EXPECT_GE(lowest, Center(0) - 0.01f - 0.5f / 60 - 1e-4f);
    EXPECT_LE(highest, Center(0) + 0.01f + 0.5f / 60 + 1e-4f);
    EXPECT_FLOAT_EQ(player->acceleration, RaceHelper::GetAcceleration(*UnitHelper::GetMyCar(*sub), 0, ShiftType::Green, 1));
}

// A race after the go, the gauge left green.
class Racing : public Fixture {
protected:
    // Brings the race to just past the go. The frozen gauge makes the launch a perfect start, so
    // its praise is still on show when this returns; a test that looks at praise has to wait it
    // out. The function returns void because ASSERT_TRUE needs that.
    void Go() {
        BuildRace(true);
        Show();
        window->turnAddMul = window->turnReduceMul = 0;
        window->turnValue = Center(0);
        UISecondaryPlaySystem::OnStartDown(*window);
        Seconds(5.05);
        ASSERT_TRUE(player->IsPlaying());
    }
};

TEST_F(Racing, ShiftIsEnabledExactlyWhileTheNeedleIsInAZone) {
    Go();
    for (int gear = 1; gear <= 5; ++gear) {
        // The gear is set directly, without a shift, so the counters, praise and animations of a
        // tap stay out of this test. It ends at 5 because gear 6 has no further shift.
        player->currentGear = gear;
        for (ShiftType zone : {ShiftType::None, ShiftType::Orange, ShiftType::Green, ShiftType::Red}) {
            SCOPED_TRACE(std::to_string(gear) + " " + TableEnumText(zone));
            const float v = In(zone, gear);
            Needle(v);
            const bool can = RaceHelper::CanShiftGear(window->turnValue, gear);
            EXPECT_EQ(can, zone != ShiftType::None);
            EXPECT_EQ(View().E_ShiftGearsBtnButton()->interactable, can);
            EXPECT_EQ(Shown(View().EG_Tip()), can);
            EXPECT_EQ(Shown(View().E_OutBgImage()), can);
            EXPECT_EQ(Text(View().ES_Gear()), std::to_string(gear));
            // The colours are indexed by zone, and the None entry is what the image goes back to
            // when no shift is possible.
            EXPECT_EQ(View().E_OutBgImage()->color, window->colors[static_cast<size_t>(can ? zone : ShiftType::None)]);
        }
    }
}

TEST_F(Racing, SpeedShowsTheCapWithinThreeAndBandsFollowTheGear) {
    Go();
    const float cap = player->GetGearSpeed();
    struct Case {
        float speed;
        int shown;
    };
    // Within 3 of the gear's cap the dashboard shows the cap itself, so the needle does not seem
    // to stop just short. With a cap of 60, a speed of 56.5 shows 56, while 57 and 59.8 both show
    // 60.
    const Case cases[] = {{cap - 3.5f, static_cast<int>(std::floor(cap - 3.5f))}, {cap - 3, static_cast<int>(cap)}, {cap - 0.2f, static_cast<int>(cap)}};
    for (const Case& c : cases) {
        // With no acceleration the speed under test stays as set, and the window is ticked by hand
        // so that no frame of driving comes between setting and reading it.
        player->acceleration = 0;
        player->currentSpeed = c.speed;
        UISecondaryPlaySystem::Tick(*window);
        EXPECT_EQ(Text(View().ES_SpeedText()), std::to_string(c.shown)) << c.speed;
    }
    for (int gear = 1; gear <= 6; ++gear) {
        SCOPED_TRACE(gear);
        player->currentGear = gear;
        UISecondaryPlaySystem::RefreshGearRange(*window);
        const SecondaryPlayGauge::Bands b = SecondaryPlayGauge::GearRange(Cfg(), gear);
        EXPECT_EQ(Shown(View().EG_GearRange()), gear < 6);
        if (gear == 6) continue;
        EXPECT_NEAR(View().E_GreenRangeImage()->FillAmount(), b.greenFill, 1e-5);
        EXPECT_NEAR(View().E_OrangeRangeImage()->FillAmount(), b.orangeFill, 1e-5);
        // Euler angles read back between 0 and 360, so a negative rotation is wrapped the same way
        // before comparing: -30 becomes 330.
        EXPECT_NEAR(View().E_GreenRangeImage()->GetNode().LocalEulerAngles().z, std::fmod(360 + b.greenRotation, 360.f), 0.05f);
    }
}

TEST_F(Racing, EachTapShiftsWithItsZone) {
    Go();
    struct Case {
        ShiftType zone;
        int perfect, great;
        const char* praise;
    };
    // The counts are running totals, not the gain of each tap. Orange adds one great, Green adds
    // one perfect, and Red adds to neither, so its row repeats the one before. The order of the
    // rows therefore matters.
    const Case cases[] = {{ShiftType::Orange, 0, 1, "E_Good"}, {ShiftType::Green, 1, 1, "E_Perfect"}, {ShiftType::Red, 1, 1, nullptr}};
    Platform::Haptics& haptics = game.Host().GetHaptics();
    TrackCameraController* camera = Camera();
    ASSERT_NE(camera, nullptr);
    Seconds(1.05); // the launch's praise is over
    for (const Case& c : cases) {
        SCOPED_TRACE(TableEnumText(c.zone));
        const int gear = player->currentGear;
        Needle(In(c.zone, gear));
        // The recorders and the shake are emptied right before the tap, after the needle is
        // placed, so that what is found afterwards comes from this tap alone.
        haptics.Clear();
        camera->_shakeDuration = 0;
        Platform::AudioRecorder::Instance().Clear();
        UISecondaryPlaySystem::OnGear(*window);
        EXPECT_EQ(player->currentGear, gear + 1);
        EXPECT_EQ(player->perfectCount, c.perfect);
        EXPECT_EQ(player->greatCount, c.great);
        EXPECT_EQ(Shown(View().E_GoodText()), c.praise != nullptr && std::string(c.praise) == "E_Good");
        EXPECT_EQ(Shown(View().E_PerfectText()), c.praise != nullptr && std::string(c.praise) == "E_Perfect");
        EXPECT_EQ(haptics.Count(), 2u) << "the car's pulse and the window's";
        EXPECT_GT(camera->_shakeDuration, 0) << "the camera kicks";
        auto* shiftAnim = View().EG_Shift()->GetNode().GetComponent<Platform::Animator>();
        EXPECT_EQ(shiftAnim->CurrentState(), "Gear" + std::to_string(gear + 1));
        // The sound is looked for after one more frame, unlike the shift, praise and pulses, which
        // are checked as soon as the tap returns.
        game.RunFrames(1);
        EXPECT_EQ(Platform::AudioRecorder::Instance().Count(Platform::AudioEvent::Play, "ui/audio/SFX_Shift"), 1u);
        Seconds(1.05);
    }
    // After the finish nothing shifts.
    player->Finish();
    // The window is ticked before the tap so that it notices the finish. The rival's gear is
    // checked as well, because a tap that no longer has the player's car must not land on the
    // other one. The player stays in gear 4 after three shifts from gear 1.
    UISecondaryPlaySystem::Tick(*window);
    const int gear = rival->currentGear;
    UISecondaryPlaySystem::OnGear(*window);
    EXPECT_EQ(window->player.Get(), nullptr);
    EXPECT_EQ(rival->currentGear, gear);
    EXPECT_EQ(player->currentGear, 4);
}

TEST_F(Racing, ATapSkipsTheAnimationsAndTheKickItHasNoNodeFor) {
    Go();
    // The tap plays animations on these groups and shakes the camera. With all of them removed it
    // must still shift, count and praise, so each of these effects has to cope with a missing
    // component.
    for (Platform::RectTransform* group : {View().EG_Shift(), View().EG_Driving(), View().EG_Cirrcle()})
        game.Host().Destroy(group->GetNode().GetComponent<Platform::Animator>());
    game.Host().Destroy(Camera());
    game.RunFrames(1);
    Needle(In(ShiftType::Green, player->currentGear));
    UISecondaryPlaySystem::OnGear(*window);
    EXPECT_EQ(player->currentGear, 2) << "the shift itself goes on";
    EXPECT_EQ(player->perfectCount, 1);
    EXPECT_TRUE(Shown(View().E_PerfectText()));
}

TEST_F(Racing, BannerAndStandingsFollowTheRacesRanking) {
    struct Case {
        const char* name;
        float playerTime, rivalTime;
        float playerLead; // metres the player is ahead at the line
        bool won;
    };
    const Case cases[] = {
        {"same frame, player behind on the line: the tie goes to the player", 10, 10, -1, true},
        {"same frame, player ahead", 10, 10, 1, true},
        {"player earlier", 9.9f, 10, -1, true},
        {"rival earlier though the player overshot further", 10, 9.9f, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Go();
        player->raceFinishTime = c.playerTime;
        rival->raceFinishTime = c.rivalTime;
        // The rival stands 1 m past the line and the player that far plus the lead. A lead of -1
        // puts the player exactly on the line, behind the rival, so a ranking by distance would
        // give the tie to the wrong car.
        Place(*player, player->trackLength + 1 + c.playerLead);
        Place(*rival, rival->trackLength + 1);
        player->Finish();
        rival->Finish();
        UISecondaryPlaySystem::Tick(*window);
        EXPECT_EQ(Shown(View().EG_Win()), c.won);
        EXPECT_EQ(Shown(View().EG_WinText()), c.won);
        EXPECT_EQ(Shown(View().EG_LoseText()), !c.won);
        EXPECT_EQ(Text(View().ES_Ranking()), c.won ? "1ST" : "2ST");
        // The gauge and the race manager each decide who leads, and the two must agree. Asking
        // whether the rival is ahead and negating it makes a tie count for the player.
        EXPECT_EQ(SecondaryPlayGauge::PlayerLeads(*player, *rival), !TrackRaceManager::Ahead(rival, player));
        game.Shutdown();
    }
}

TEST_F(SecondaryPlay, FirstGreenNeedleOfTheFirstRacePausesUntilTheShift) {
    BuildRace(false);
    Show();
    window->isDownStart = true;
    Seconds(1.4); // green: the countdown runs
    ASSERT_TRUE(window->startTimer);
    // Holding for 1.4 s took the gauge to 0.7 and began the countdown. It is now frozen at the
    // green centre, since a button still held would carry it on into another zone before the go.
    window->turnAddMul = window->turnReduceMul = 0;
    window->turnValue = Center(0);
    Seconds(5);
    ASSERT_EQ(CountDownText(), "GO");
    ASSERT_EQ(player->currentGear, 1);
    ASSERT_FALSE(Shown(View().EG_Guild()));
    CarAudioController& engine = *window->carAudioController;
    // A volume other than full shows that the shift puts back the value saved at the pause, not a
    // fixed one.
    engine.masterVolume = 0.8f;
    Needle(In(ShiftType::Green, 1));
    ASSERT_TRUE(window->stopTime);
    EXPECT_FALSE(player->Enabled());
    EXPECT_FALSE(rival->Enabled());
    EXPECT_FLOAT_EQ(window->audioValue, 0.8f);
    EXPECT_EQ(engine.masterVolume, 0);
    EXPECT_TRUE(sub->GetComponent<SubStageView>()->stopTime);
    EXPECT_TRUE(Shown(View().EG_Guild()));
    EXPECT_TRUE(Shown(View().EG_Shift()));
    game.RunFrames(60); // the line types in
    UIGuild* guild = UIComponentSystem::GetWindow<UIGuild>(Windows());
    ASSERT_NE(guild, nullptr);
    EXPECT_EQ(UIGuildSystem::View(*guild)->E_DescText()->Text(), "Shift gears when the pointer is in the green area.");
    EXPECT_FALSE(Shown(UIGuildSystem::View(*guild)->E_ButtonButton()));
    EXPECT_FALSE(Shown(UIGuildSystem::View(*guild)->E_MaskImage()));
    const float speed = player->currentSpeed, needle = window->turnValue;
    game.RunFrames(30);
    EXPECT_EQ(player->currentSpeed, speed) << "the cars stand";
    EXPECT_EQ(window->turnValue, needle) << "the window does not refresh";

    // This one tap both ends the pause and shifts. It also records that the first-race lesson is
    // done, so HasGear turns true, and cars, sound and stage view all have to run again when it
    // returns.
    UISecondaryPlaySystem::OnGear(*window);
    EXPECT_TRUE(HasGear());
    EXPECT_EQ(player->perfectCount, 1) << "the tap is a Green shift";
    EXPECT_EQ(player->currentGear, 2);
    EXPECT_FALSE(window->stopTime);
    EXPECT_TRUE(player->Enabled());
    EXPECT_TRUE(rival->Enabled());
    EXPECT_FLOAT_EQ(engine.masterVolume, 0.8f);
    EXPECT_FALSE(sub->GetComponent<SubStageView>()->stopTime);
    EXPECT_FALSE(Shown(View().EG_Guild()));
    game.RunFrames(1);
    // The guide window is still found by its type, but its node is inactive: it is hidden, not
    // removed.
    EXPECT_EQ(UIComponentSystem::GetWindow(Windows(), &UIGuild::StaticType())->UITransform()->ActiveSelf(), false);
}

TEST_F(SecondaryPlay, TheStartFingerComesBackAfterEachPressAndTheShiftFingerFollowsTheGo) {
    BuildRace(false);
    Show();
    game.RunFrames(2);
    // Climbs from each visible finger through its parents, so a finger nested at any depth below
    // the anchor counts.
    auto fingerUnder = [&](Platform::RectTransform* anchor) {
        for (Platform::Node* finger : BeginnerGuideFingerViewSystem::Shown())
            for (Platform::Node* n = finger; n != nullptr; n = n->Parent())
                if (n == &anchor->GetNode()) return true;
        return false;
    };
    EXPECT_TRUE(fingerUnder(View().EG_StartGuild())) << "shown when the window opens";
    UISecondaryPlaySystem::OnStartDown(*window);
    UISecondaryPlaySystem::OnStartUp(*window);
    game.RunFrames(1);
    EXPECT_TRUE(BeginnerGuideFingerViewSystem::Shown().empty()) << "a press takes it away";
    // With the frame before it this makes about 1.92 s since the press, still under the 2 s wait.
    // The next 0.2 s passes it.
    Seconds(1.9);
    EXPECT_TRUE(BeginnerGuideFingerViewSystem::Shown().empty());
    Seconds(0.2);
    EXPECT_TRUE(fingerUnder(View().EG_StartGuild())) << "back 2 s after the press";

    window->isDownStart = true;
    Seconds(1.4); // green: the countdown runs
    window->turnAddMul = window->turnReduceMul = 0;
    window->turnValue = Center(0);
    Seconds(5);
    ASSERT_TRUE(player->IsPlaying());
    EXPECT_FALSE(fingerUnder(View().EG_StartGuild())) << "the start finger goes at the go";
    Needle(In(ShiftType::Green, 1)); // the first-race pause shows the shift button
    game.RunFrames(1);
    EXPECT_TRUE(fingerUnder(View().EG_Shift())) << "the first shift is guided";
    UISecondaryPlaySystem::OnGear(*window);
    // Gear 2 gets a needle in a zone where shifting is possible, so a missing finger here is due
    // to the gear and not to a disabled button.
    Needle(In(ShiftType::Orange, 2));
    game.RunFrames(1);
    EXPECT_FALSE(fingerUnder(View().EG_Shift())) << "none after the first gear";
}

TEST_F(SecondaryPlay, WithoutACurrentSubStageTheWindowIsInertAndSaysSoOnce) {
    BuildRace(true);
    // No chapter has the id 0 here, so the window finds no current sub-stage. The log is emptied
    // afterwards, so the single error counted below covers both shows.
    current->GetComponent<ChapterComponent>()->currentChapterId = 0;
    game.Log().Clear();
    Show();
    Hide();
    game.RunFrames(1);
    Show();
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error, "no current sub-stage"), 1);
    UISecondaryPlaySystem::OnStartDown(*window);
    Seconds(2);
    EXPECT_FALSE(window->startTimer);
    EXPECT_EQ(window->turnValue, 0);
    UISecondaryPlaySystem::OnGear(*window); // nothing to shift
    EXPECT_EQ(player->currentGear, 1);
}

TEST_F(SecondaryPlay, AFadedWindowUpdatesUntilHiddenAndASecondShowStartsAfresh) {
    BuildRace(true);
    Show();
    UISecondaryPlaySystem::SetAlpha(*window, 0);
    Seconds(3.1);
    EXPECT_NEAR(window->panelAlphaGroup->alpha, 0, 1e-4);
    // Half a second of holding takes the gauge to 0.25, which is above the 0.2 checked and shows
    // that a transparent window still runs.
    window->isDownStart = true;
    Seconds(0.5);
    EXPECT_GT(window->turnValue, 0.2f) << "still updating while faded";
    Hide();
    game.RunFrames(1);
    Show();
    EXPECT_EQ(window->panelAlphaGroup->alpha, 1);
    EXPECT_FALSE(window->startTimer);
    EXPECT_EQ(CountDownText(), "");
}

} // namespace

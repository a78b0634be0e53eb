// The race car's effects: drift sound, smoke and trails by the steering, sounds under the
// player's sound setting, the crash sound's threshold, the boost wind and one pair of trails.
#include "race/series/SeriesRaceFixture.h"

#include "platform/AudioSource.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Collider.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "race/series/RaceCarEffects.h"
#include "ui/PlayerSettings.h"

using namespace SeriesTest;

namespace {

class CarEffectsTest : public SeriesRace {
protected:
    // The order matters: the base sets up the game, Load makes the player's car, and only then can
    // its effects be fetched. The car is given the opponent's unit before its controls are
    // enabled.
    void SetUp() override {
        SeriesRace::SetUp();
        Load();
        effects = player->GetNode().GetComponent<RaceCarEffects>();
        player->SetUnit(race->enemyUnit.get());
        player->EnableControls(-1);
    }
    // Current() hands out a pointer to const, so the cast is what lets a test change the setting.
    // The tests call InitBehaviour after it to bring the sources in line.
    void SoundOn(bool on) { const_cast<SettingComponent*>(PlayerSettings::Current())->soundOn = on; }
    // Owned by the player's node; the fixture only borrows it.
    RaceCarEffects* effects = nullptr;
};

// The threshold itself does not count as drifting: 0.8 stays quiet. Both cases run on the same
// car, so the second also shows that sound, smoke and trails go off again once the steering eases.
TEST_F(CarEffectsTest, DriftSoundSmokeAndTrailsStartAboveTheThreshold) {
    struct Case {
        const char* name;
        float steering;
        bool drifting;
    } cases[] = {{"steering 0.9", 0.9f, true}, {"steering 0.8", 0.8f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->HorizontalPosition(c.steering);
        player->VerticalPosition(0.5f);
        player->PhysicsBody()->SetVelocity({0, 0, 10}); // v = 0.5
        game.RunFrames(10);
        // Given again so that the direct calls below read this case's input, whatever the ten
        // frames left.
        player->HorizontalPosition(c.steering);
        player->VerticalPosition(0.5f);
        // Read after the frames, since the speed may have moved from 0.5 by then. At exactly 0.5
        // the drift volume would be 0.5 x 0.5, a quarter of DriftSoundVolume.
        const float v = player->NormalizedSpeed();
        effects->ManageSounds();
        effects->SmokeControl();
        EXPECT_NEAR(effects->DriftSound->volume, c.drifting ? 0.5f * v * effects->DriftSoundVolume : 0.f, 1e-4);
        EXPECT_NEAR(effects->SmokeLeft->startSizeMultiplier, c.drifting ? 0.5f * effects->SmokesMultiplier : 0.f, 1e-5);
        EXPECT_EQ(effects->SkidMarkTrailActive(), c.drifting);
    }
}

TEST_F(CarEffectsTest, WithTheSoundOffNoSourceIsUsedOrChanged) {
    SoundOn(false);
    effects->InitBehaviour();
    for (auto* source : {effects->EngineSound.Get(), effects->DriftSound.Get(), effects->CrashSound.Get(), effects->BoostSound.Get()})
        EXPECT_FALSE(source->GetNode().ActiveSelf());
    // The engine's volume must stay as it was through ten frames at speed, which shows that the
    // per-frame update leaves the sources alone too.
    const float before = effects->EngineSound->volume;
    player->PhysicsBody()->SetVelocity({0, 0, 10});
    game.RunFrames(10);
    EXPECT_EQ(effects->EngineSound->volume, before);
    // Turning the setting back on and initialising again has to both activate the node and start
    // the engine sound.
    SoundOn(true);
    effects->InitBehaviour();
    EXPECT_TRUE(effects->EngineSound->GetNode().ActiveSelf());
    EXPECT_TRUE(effects->EngineSound->IsPlaying());
}

TEST_F(CarEffectsTest, ACrashSoundsFromASpeedOfTwoAndNeverAgainstTheGround) {
    Platform::Node* wall = Host().CreateNode("Wall");
    wall->AddComponent<Platform::BoxCollider>();
    Platform::Node* ground = track->Find("Ground");
    struct Case {
        const char* name;
        float speed;
        Platform::Node* other;
        bool sounds;
    } cases[] = {{"1.9", 1.9f, wall, false}, {"2", 2, wall, true}, {"the ground at 9", 9, ground, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A sound begun by the case before would still be playing: the ground case follows one
        // that does sound.
        effects->CrashSound->Stop();
        // The hit is built by hand and passed straight in, so the speed is exact and no physics
        // step is needed.
        Platform::Collision hit;
        hit.collider = c.other->GetComponent<Platform::Collider>();
        hit.relativeVelocity = {c.speed, 0, 0};
        effects->OnCollisionEnter(hit);
        EXPECT_EQ(effects->CrashSound->IsPlaying(), c.sounds);
    }
}

// Shown is boost / fullWindValue, capped at 1, times WindIntensity: 0.3 / 0.6 x 0.8 = 0.4, and a
// boost of 1.2 shows no more than 0.8.
TEST_F(CarEffectsTest, TheBoostWindShowsByTheBoostsShareOfTheFullValue) {
    effects->fullWindValue = 0.6f;
    effects->WindIntensity = 0.8f;
    struct Case {
        float boost, shown;
    } cases[] = {{0.6f, 0.8f}, {0.3f, 0.4f}, {0, 0}, {1.2f, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boost);
        player->MaximumVelocitySpeedUpItemMul = c.boost;
        effects->SetBoostEffectIntensity();
        EXPECT_NEAR(effects->WindShown(), c.shown, 1e-5);
    }
}

// The first five calls come before any frame has run, the next five after the load had time to
// finish. Ten calls may leave just two instances, one for each side.
TEST_F(CarEffectsTest, DriftingWhileTheTrailsLoadMakesOnePair) {
    const int before = Host().Assets().LiveInstanceCount("ui/objects/Race/SkidMarks");
    player->HorizontalPosition(1);
    for (int i = 0; i < 5; ++i) effects->SkidMarks();
    game.RunFrames(5);
    for (int i = 0; i < 5; ++i) effects->SkidMarks();
    game.RunFrames(5);
    EXPECT_EQ(Host().Assets().LiveInstanceCount("ui/objects/Race/SkidMarks") - before, 2);
    ASSERT_NE(effects->SkidmarksLeft(), nullptr);
    // Hung on the wheel, so the trail follows it while the car drifts.
    EXPECT_EQ(effects->SkidmarksLeft()->Parent(), effects->BackLeftWheel.Get());
    // Released when the drift ends: the marks stay a while, then go.
    player->HorizontalPosition(0);
    effects->SkidMarks();
    EXPECT_FALSE(effects->SkidMarkTrailActive());
    // skidDuration is in seconds, turned into frames at 60 a second, with ten to spare for the
    // release.
    game.RunFrames(static_cast<int>(effects->skidDuration * 60) + 10);
    EXPECT_EQ(Host().Assets().LiveInstanceCount("ui/objects/Race/SkidMarks") - before, 0);
}

} // namespace

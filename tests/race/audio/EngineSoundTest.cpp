// The layered engine loops of a race car and the RPM-driven engine sound.
#include "../RaceTestSupport.h"

#include "core/EntityScene.h"
#include "core/Root.h"
#include "core/SettingComponent.h"
#include "platform/AssetStore.h"
#include "platform/AudioSource.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "race/audio/CarAudioController.h"
#include "race/audio/RpmEngineSound.h"
#include "support/EngineSoundRig.h"

using namespace Quarvel;
using namespace RaceTest;
using Platform::AudioEvent;
using Platform::AudioRecorder;
using Platform::AudioSource;

namespace {

// Runs the sound components frame by frame and reads the volume, pitch and play state that their
// audio sources end up with. SetUp turns the sound on, gets one clip for all loops and empties the
// shared recorder, so a test counts only the events it caused itself. A layer test usually takes a
// car from Car(), sets its value, runs frames and then asserts, because the sources change only as
// frames pass. The first test needs no frames, as it asks a bare controller for its mixing ratios.
// The RPM test builds its own node and gives every loop simple curves, so that the expected
// numbers can be worked out by hand.
class EngineSoundTest : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        // The base SetUp has to come first, since the clip below is made from its game's host. The
        // fatal asserts here keep a test body from running with a null setting or an empty clip.
        settings = TestSupport::EngineSoundRig::SoundOn();
        ASSERT_NE(settings, nullptr);
        clip = TestSupport::EngineSoundRig::EngineClip(game.Host());
        ASSERT_TRUE(clip);
        AudioRecorder::Instance().Clear();
    }
    CarAudioController* Car() { return TestSupport::EngineSoundRig::Build<CarAudioController>(game.Host(), "Car", clip); }
    SettingComponent* settings = nullptr;
    Platform::Handle<Platform::AudioClip> clip;
};

TEST_F(EngineSoundTest, LayersByRevValueWithEdgesInTheLowerCase) {
    CarAudioController car;
    // Each crossfade reaches 0.05 to either side of its threshold. The edges are taken from the
    // controller's own fields, while the literal rows below fit thresholds of 0.35 and 0.65, which
    // put the edges at 0.30, 0.40, 0.60 and 0.70. Changing a threshold means changing those rows
    // as well.
    const float idleEdge = car.idleToMedThreshold - 0.05f, idleTop = car.idleToMedThreshold + 0.05f;
    const float highEdge = car.medToHighThreshold - 0.05f, highTop = car.medToHighThreshold + 0.05f;
    struct Case {
        float v, idle, low, med, high;
        bool max;
    };
    // Both ends of a crossfade belong to the crossfade: at its top the idle-to-low blend has
    // reached low 1, with medium still 0. Halfway, at 0.35, each side has 0.5. The maximum flag
    // includes its limit, so 0.89 leaves it off and 0.9 sets it, and the high ratio stays at 1
    // beside it.
    const Case cases[] = {
        {0.29f, 1, 0, 0, 0, false},     {idleEdge, 1, 0, 0, 0, false}, {0.35f, 0.5f, 0.5f, 0, 0, false},
        {idleTop, 0, 1, 0, 0, false},   {0.5f, 0, 0, 1, 0, false},     {highEdge, 0, 0, 1, 0, false},
        {0.65f, 0, 0, 0.5f, 0.5f, false}, {highTop, 0, 0, 0, 1, false}, {0.70001f, 0, 0, 0, 1, false},
        {0.89f, 0, 0, 0, 1, false},     {0.9f, 0, 0, 0, 1, true},      {1.0f, 0, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v " << c.v);
        const CarAudioController::Ratios r = car.RatiosAt(c.v);
        EXPECT_NEAR(r.idle, c.idle, 1e-4);
        EXPECT_NEAR(r.low, c.low, 1e-4);
        EXPECT_NEAR(r.med, c.med, 1e-4);
        EXPECT_NEAR(r.high, c.high, 1e-4);
        EXPECT_EQ(r.maxTriggered, c.max);
    }
    // The low band is empty with these thresholds: just above the idle crossfade is medium.
    EXPECT_NEAR(car.RatiosAt(0.41f).med, 1, 1e-6);
}

TEST_F(EngineSoundTest, LayersFadeTowardTheirTargetsAndPlayAndPauseAtTheThreshold) {
    CarAudioController* car = Car();
    // At 0.5 only the medium loop has a target above 0. One frame covers 0.3 of the distance: the
    // volume goes from 0 to 0.3 and the pitch from 1 toward 1.4, which gives 1.12.
    car->value = 0.5f;
    game.RunFrames(1);
    EXPECT_FLOAT_EQ(car->medDrive->volume, 0.3f);
    EXPECT_FLOAT_EQ(car->medDrive->pitch, 1 + (1.4f - 1) * 0.3f);
    game.RunFrames(1);
    // The second step takes 0.3 of what is left, not of the whole: 0.3 + 0.7 * 0.3 = 0.51.
    EXPECT_FLOAT_EQ(car->medDrive->volume, 0.3f + 0.7f * 0.3f);
    EXPECT_TRUE(car->medDrive->IsPlaying());
    EXPECT_FALSE(car->lowDrive->IsPlaying());
    EXPECT_FLOAT_EQ(car->idleAudio->volume, 0) << "the idle loop is set, not faded";

    // Back to idle: the medium loop fades out and pauses once below 0.01.
    car->value = 0;
    // A fade by shares never quite reaches 0, so the pause limit is what ends it. From 0.51,
    // losing 0.3 of the rest each frame, the volume passes below 0.01 on the twelfth frame. The
    // cap of 100 keeps a loop that never pauses from hanging the test, and the checks after it
    // then fail.
    int frames = 0;
    while (car->medDrive->IsPlaying() && frames < 100) {
        game.RunFrames(1);
        ++frames;
    }
    EXPECT_LT(car->medDrive->volume, 0.01f);
    EXPECT_GT(frames, 5) << "the fade takes a share per frame, not a jump";
    EXPECT_TRUE(car->medDrive->IsPaused());
    EXPECT_FLOAT_EQ(car->idleAudio->volume, 1);

    // The maximum-rev loop sounds from its trigger on, pitched 1.2 times the high loop.
    car->value = 0.95f;
    // After 30 frames at a share of 0.3 about 0.00002 of the distance is left, well inside the
    // tolerance of 1e-3. The maximum loop settles at 0.8, not at full volume.
    game.RunFrames(30);
    EXPECT_TRUE(car->maxRPM->IsPlaying());
    EXPECT_NEAR(car->maxRPM->volume, 0.8f, 1e-3);
    EXPECT_NEAR(car->maxRPM->pitch, 1.2f * car->highDrive->pitch, 1e-3);
    // A value of 0.8 lies below the 0.9 trigger but still in the high band, so the maximum loop
    // alone has to fall silent.
    car->value = 0.8f;
    game.RunFrames(30);
    EXPECT_FALSE(car->maxRPM->IsPlaying());
}

TEST_F(EngineSoundTest, MasterVolumeScalesTheLayers) {
    CarAudioController* car = Car();
    car->masterVolume = 0.5f;
    car->value = 0.5f;
    // The master volume scales the target of the fade, so the medium loop needs many frames to
    // settle at 1 * 0.5. The idle loop is set directly and shows the same factor after one frame.
    game.RunFrames(40);
    EXPECT_NEAR(car->medDrive->volume, 0.5f, 1e-3);
    car->value = 0.1f;
    game.RunFrames(1);
    EXPECT_FLOAT_EQ(car->idleAudio->volume, 0.5f);
}

TEST_F(EngineSoundTest, SoundEventsPlayWithTheSettingOnly) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "sound on" : "sound off");
        settings->soundOn = on;
        // The recorder is shared by both passes. Without this the Play events of the pass with
        // sound on would spoil the zero count at the end of the pass with sound off.
        AudioRecorder::Instance().Clear();
        CarAudioController* car = Car();
        // Both fields are given values that Reset has to undo; left at their defaults, the two
        // checks after it would prove nothing.
        car->value = 0.7f;
        car->isStart = true;
        car->Reset();
        EXPECT_EQ(car->value, 0);
        EXPECT_FALSE(car->isStart);
        EXPECT_EQ(car->startAudio->IsPlaying(), on) << "the start sound honours the setting";
        EXPECT_EQ(car->idleAudio->IsPlaying(), on);
        car->StartAudio();
        EXPECT_EQ(car->isStart, on);
        car->value = 0.5f;
        // Ten frames bring the medium loop to about 0.97 of its target, so a volume of 0 can only
        // mean that layering did not run.
        game.RunFrames(10);
        EXPECT_EQ(car->medDrive->IsPlaying(), on);
        EXPECT_EQ(car->medDrive->volume > 0, on) << "layers stay silent with sound off";
        car->FinishAudio();
        EXPECT_EQ(car->isFinish, on);
        EXPECT_EQ(car->finishAudio->IsPlaying(), on);
        // This holds in both passes: with sound on the finish stops a loop that was playing, and
        // with sound off the loop never began.
        EXPECT_FALSE(car->medDrive->IsPlaying());
        if (!on) {
            EXPECT_EQ(AudioRecorder::Instance().Count(AudioEvent::Play), 0u);
        }
    }
}

TEST_F(EngineSoundTest, AFinishedSoundStopsLayeringAndFinishesOnce) {
    CarAudioController* car = Car();
    car->Reset();
    car->FinishAudio();
    // A value of 0.5 would normally raise the medium loop from the first frame, so five silent
    // frames show that the finished state holds layering back.
    car->value = 0.5f;
    game.RunFrames(5);
    EXPECT_FLOAT_EQ(car->medDrive->volume, 0);
    EXPECT_FALSE(car->medDrive->IsPlaying());
    car->FinishAudio();
    int finishPlays = 0;
    // The second FinishAudio must not start the sound again. Each entry adds 1 only if it is a
    // Play on a node whose name ends in "Finish", so other sources and other events don't count.
    for (const AudioRecorder::Entry& e : AudioRecorder::Instance().Entries())
        finishPlays += e.event == AudioEvent::Play && e.node.ends_with("Finish");
    EXPECT_EQ(finishPlays, 1);
    car->Reset();
    EXPECT_FALSE(car->isFinish);
}

TEST_F(EngineSoundTest, RpmSoundPitchesByCurveAndMovesThePedalAtItsRate) {
    Platform::Node* node = game.Host().CreateNode("Engine");
    auto* engine = node->AddComponent<RpmEngineSound>();
    using P = Platform::Keyframe;
    // A single key makes the volume curve constant at 1, which leaves the pedal as the only
    // influence on volume. The pitch curve is a straight line from 0.5 to 1.5, so at 0.5 it reads
    // 1.0.
    for (auto& loop : engine->loops) {
        loop.clip = clip;
        loop.volumeCurve = Platform::AnimationCurve({P{0, 1, 0, 0}});
        loop.pitchCurve = Platform::AnimationCurve({P{0, 0.5f, 1, 1}, P{1, 1.5f, 1, 1}});
    }
    engine->pitchMultiplier = 2;
    engine->engineCurrentRPM = 3500;
    engine->gasPedalValue = 1;
    // With the pedal released its value falls by 5.5 a second. At a frame of 1/60 s that is about
    // 0.092, from 1 down to about 0.908.
    engine->gasPedalPressing = false;
    const double dt = game.Host().DeltaTime() > 0 ? game.Host().DeltaTime() : 1.0 / 60;
    game.RunFrames(1);
    EXPECT_FLOAT_EQ(engine->clipsValue, 0.5f);
    const float pedal = 1 - static_cast<float>(5.5 * game.Host().DeltaTime());
    EXPECT_NEAR(engine->gasPedalValue, pedal, 1e-4) << "dt " << dt;
    ASSERT_NE(engine->Source(RpmEngineSound::MedOn), nullptr);
    EXPECT_NEAR(engine->Source(RpmEngineSound::MedOn)->pitch, 2 * 1.0f, 1e-4);
    // The pedal splits the volume between the on and off loops of the same band, so the two add up
    // to 1.
    EXPECT_NEAR(engine->Source(RpmEngineSound::MedOn)->volume, pedal, 1e-4);
    EXPECT_NEAR(engine->Source(RpmEngineSound::MedOff)->volume, 1 - pedal, 1e-4);
    EXPECT_TRUE(engine->Source(RpmEngineSound::Idle)->IsPlaying());
    // The reversing loop has a source only while the car reverses, so a caller must check for null
    // and fetch it again after the state changes.
    EXPECT_EQ(engine->Source(RpmEngineSound::Reversing), nullptr);

    engine->engineCurrentRPM = 20000; // clamped to the limit
    engine->isReversing = true;
    game.RunFrames(1);
    EXPECT_FLOAT_EQ(engine->clipsValue, 1);
    // The clamped value reads the last key of the pitch curve, 1.5, and the multiplier of 2 makes
    // it 3.
    EXPECT_NEAR(engine->Source(RpmEngineSound::MaxRpm)->pitch, 2 * 1.5f, 1e-4);
    ASSERT_NE(engine->Source(RpmEngineSound::Reversing), nullptr);
    engine->isReversing = false;
    game.RunFrames(1);
    EXPECT_EQ(engine->Source(RpmEngineSound::Reversing), nullptr);

    // Disabling removes the audio sources from the node instead of pausing them, so a source
    // pointer fetched earlier must not be used after this.
    engine->SetEnabled(false);
    EXPECT_EQ(engine->Source(RpmEngineSound::Idle), nullptr);
    EXPECT_EQ(node->GetComponent<AudioSource>(), nullptr);
}

} // namespace

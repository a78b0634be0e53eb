// The chase's engine sound: the race car's crossfade without its maximum-rev layer, silence with
// the sound setting off, and the rev value of the chase car by gear.
#include "../EscapeTestSupport.h"

#include "core/Root.h"
#include "core/EntityScene.h"
#include "core/SettingComponent.h"
#include "escape/view/EscapeCarAudioController.h"
#include "platform/AssetStore.h"
#include "platform/AudioSource.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "support/EngineSoundRig.h"

using namespace Quarvel;
using namespace EscapeTest;
using Platform::AudioSource;

namespace {

// Checks the chase car's engine sound on a rig of audio sources that share one clip. SetUp turns
// the sound setting on and builds the controller; tests then set its rev value, run frames and
// read the volume and play state of each layer. The setting is kept as a pointer so that a test
// can switch it while the controller lives.
class EscapeCarAudioControllerTest : public EscapeFixture {
protected:
    void SetUp() override {
        EscapeFixture::SetUp();
        settings = TestSupport::EngineSoundRig::SoundOn();
        ASSERT_NE(settings, nullptr);
        clip = TestSupport::EngineSoundRig::EngineClip(game.Host());
        ASSERT_TRUE(clip);
        engine = TestSupport::EngineSoundRig::Build<EscapeCarAudioController>(game.Host(), "车变化音效", clip);
    }
    void TearDown() override { game.Shutdown(); }
    SettingComponent* settings = nullptr;
    Platform::Handle<Platform::AudioClip> clip;
    EscapeCarAudioController* engine = nullptr;
};

TEST_F(EscapeCarAudioControllerTest, LayersCrossfadeByRevValueAndTheMaximumLayerStaysSilent) {
    struct Case {
        float v, idle, low, med, high;
    };
    // At 0.38 two layers overlap, idle at 0.2 and low at 0.8, adding up to 1. The other values
    // each lie where a single layer has full volume. At 0.95 that is still the high layer, where a
    // maximum layer might be expected.
    for (const Case& c : {Case{0.38f, 0.2f, 0.8f, 0, 0}, Case{0.5f, 0, 0, 1, 0}, Case{0.2f, 1, 0, 0, 0}, Case{0.95f, 0, 0, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << "v " << c.v);
        engine->value = c.v;
        game.RunFrames(60);
        EXPECT_NEAR(engine->idleAudio->volume, c.idle, 1e-3);
        EXPECT_NEAR(engine->lowDrive->volume, c.low, 1e-3);
        EXPECT_NEAR(engine->medDrive->volume, c.med, 1e-3);
        EXPECT_NEAR(engine->highDrive->volume, c.high, 1e-3);
        EXPECT_FALSE(engine->maxRPM->IsPlaying());
        EXPECT_FLOAT_EQ(engine->maxRPM->volume, 0);
    }
}

TEST_F(EscapeCarAudioControllerTest, NothingSoundsWithTheSettingOff) {
    settings->soundOn = false;
    engine->Reset();
    EXPECT_FALSE(engine->startAudio->IsPlaying()) << "the start sound honours the setting";
    EXPECT_FALSE(engine->idleAudio->IsPlaying());
    engine->value = 0.5f;
    game.RunFrames(30);
    EXPECT_FALSE(engine->medDrive->IsPlaying());
    engine->StartAudio();
    // With the setting off, both calls return without marking the start or finish as done.
    EXPECT_FALSE(engine->isStart);
    engine->FinishAudio();
    EXPECT_FALSE(engine->isFinish);
    EXPECT_FALSE(engine->finishAudio->IsPlaying());

    settings->soundOn = true;
    // Reset is called again after the setting returns; it plays the start sound and the idle loop.
    engine->Reset();
    EXPECT_TRUE(engine->startAudio->IsPlaying());
    EXPECT_TRUE(engine->idleAudio->IsPlaying());
    engine->value = 0.5f;
    game.RunFrames(30);
    EXPECT_TRUE(engine->medDrive->IsPlaying());
    engine->FinishAudio();
    EXPECT_TRUE(engine->isFinish);
    EXPECT_TRUE(engine->finishAudio->IsPlaying());
    EXPECT_FALSE(engine->medDrive->IsPlaying()) << "the loops pause at the finish";
}

TEST(EscapeCarAudioGearValue, FromTheGearsStartByTheSpeedGained) {
    struct Case {
        const char* what;
        bool slowed;
        float start, speed, preGear, gearSpeed, value;
    };
    // The value is the start plus the speed gained over the gear's speed: 0.2 + (20 - 10) / 20 =
    // 0.7. A gear speed of zero gives the start back, which avoids the division. Results are held
    // between 0 and 1: 0.8 + 40 / 10 gives 1, and 0.1 - 10 / 5 gives 0. The held-up case skips
    // this sum, which would have ended at 1.
    const Case cases[] = {
        {"held up behind a car", true, 0.9f, 50, 10, 20, 0.4f},
        {"half the gear's speed gained", false, 0.2f, 20, 10, 20, 0.7f},
        {"no gear speed yet", false, 0.35f, 12, 10, 0, 0.35f},
        {"clamped above", false, 0.8f, 40, 0, 10, 1},
        {"clamped below", false, 0.1f, 0, 10, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EscapeCarAudioController::GearValue(c.slowed, c.start, c.speed, c.preGear, c.gearSpeed), c.value, 1e-5) << c.what;
}

} // namespace

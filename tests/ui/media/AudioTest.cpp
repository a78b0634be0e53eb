/*
 * Drives the game's sound through its player facade and checks what is really played, using the
 * recorder's count of plays per clip. The facade applies the sound, music and mute switches and
 * hands requests on to the audio component, which keeps one object per loop key and a single music
 * object. Sound objects come from the scene's pool: one-shots return after their clip, and music
 * returns when another key replaces it. Time moves in fixed frames, so waits and fades end on
 * exact frames. The last tests publish show events and check which music they start.
 */
#include "../PresentationFixture.h"

#include "cars/WorkShopEvents.h"
#include "core/EntityEventSystem.h"
#include "escape/CityEscapeEvents.h"
#include "platform/Node.h"
#include "race/RaceEvents.h"
#include "stages/StageEvents.h"
#include "support/AllocationCounter.h"
#include "world/WorldEvents.h"
#include "ui/media/AudioFader.h"
#include "ui/assets/BehaviourPoolObject.h"

using namespace Quarvel;
using namespace uitest;
using Platform::AudioSource;
using Platform::Node;

namespace {

// One frame is 15.625 ms, so sums of frames carry no rounding and a wait ends on the very frame
// expected.
constexpr double Frame = 1.0 / 64; // exact in binary: 16 frames are 250 ms

class AudioTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        host.SetFrameDelta(Frame);
    }
    // Null for a key that was never played and for an object that has since gone.
    Node* LoopObject(const std::string& key) {
        auto it = audio->loopDict.find(key);
        return it == audio->loopDict.end() || !it->second ? nullptr : &it->second->GetNode();
    }
    // Needs a key whose loop object exists; it does not check for null.
    AudioSource* LoopSource(const std::string& key) { return LoopObject(key)->GetComponent<AudioSource>(); }
    AudioSource* Music() { return audio->bgmSceneObject ? audio->bgmSceneObject->GetComponent<AudioSource>() : nullptr; }
    // The one object in the pool's free stack of the key, or null.
    Node* Pooled(const std::string& key) {
        // Uses find because indexing would add an empty stack for the key and so change the pool
        // under test.
        auto it = pool->pools.find(key);
        return it == pool->pools.end() || it->second.empty() ? nullptr : it->second.back()->NodePtr();
    }
};

// Runs all eight combinations of the three switches. One-shots need sound, music needs music, and
// other loops need both; mute silences everything.
TEST_F(AudioTest, SwitchesAndMuteGateEachKindOfSound) {
    struct Case {
        bool sound, music, mute;
    };
    // A source on another object (a car's horn) goes by the same switches as a one-shot.
    auto* horn = host.CreateNode("Horn")->AddComponent<AudioSource>();
    horn->clip = host.Assets().Load<Platform::AudioClip>("ui/audio/Long");
    const Case cases[] = {{true, true, false},  {true, false, false}, {false, true, false}, {false, false, false},
                          {true, true, true},   {true, false, true},  {false, true, true},  {false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << " music " << c.music << " mute " << c.mute);
        settings->soundOn = c.sound;
        settings->musicOn = c.music;
        player->isMute = c.mute;
        // Plays adds up over the whole test, so each case compares against the counts from before
        // its own requests.
        const size_t oneShots = Plays("ui/audio/Tap"), loops = Plays("ui/audio/Loop"), music = Plays("ui/audio/Theme");

        AudioPlayerViewComponentSystem::PlaySound(Player(), "Audio/Tap").Coroutine();
        AudioPlayerViewComponentSystem::PlayLoopSound(Player(), "Audio/Plain", false).Coroutine();
        AudioPlayerViewComponentSystem::PlayLoopSound(Player(), "Audio/BGM_Idle", true).Coroutine();
        const size_t others = Plays("ui/audio/Long");
        AudioPlayerViewComponentSystem::PlaySound(Player(), horn, false).Coroutine();

        EXPECT_EQ(Plays("ui/audio/Long") - others, c.sound && !c.mute ? 1u : 0u);
        EXPECT_EQ(Plays("ui/audio/Tap") - oneShots, c.sound && !c.mute ? 1u : 0u);
        EXPECT_EQ(Plays("ui/audio/Loop") - loops, c.sound && c.music && !c.mute ? 1u : 0u);
        EXPECT_EQ(Plays("ui/audio/Theme") - music, c.music && !c.mute ? 1u : 0u);
        // Quiet again for the next case, past the facade's mute.
        AudioViewComponentSystem::StopAllLoopSound(*audio);
        AudioViewComponentSystem::StopBGM(*audio);
    }
    EXPECT_EQ(Problems(), 0);
}

TEST_F(AudioTest, AOneShotGoesBackToThePoolAfterItsClipAndThePauseHoldsTheWait) {
    // The clip is 0.2505 s: 250 whole milliseconds, that is 16 frames.
    KivTask<> played = AudioPlayerViewComponentSystem::PlaySound(Player(), "Audio/Tap");
    // Playing starts inside the call; the task stands for the wait and the return to the pool that
    // follow.
    ASSERT_EQ(Plays("ui/audio/Tap"), 1u);
    EXPECT_EQ(Pooled("Audio/Tap"), nullptr);
    RunFrames(8);
    // Frames spent in the pause must not count. The wait has 8 frames behind it, stands still for
    // 100, and ends with the 8 after the restart: 16 x 15.625 = 250 ms.
    TimeScaleComponentSystem::Pause(*timeScale);
    RunFrames(100);
    EXPECT_FALSE(played.IsCompleted());
    TimeScaleComponentSystem::Restart(*timeScale);
    // The fifteenth counted frame, at 234.375 ms, is still too early.
    RunFrames(7);
    EXPECT_FALSE(played.IsCompleted());
    EXPECT_EQ(Pooled("Audio/Tap"), nullptr);
    RunFrames(1);
    EXPECT_TRUE(played.IsCompleted());
    Node* back = Pooled("Audio/Tap");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->ActiveSelf());
    // A pooled object that kept playing would be heard after it was given back.
    EXPECT_FALSE(back->GetComponent<AudioSource>()->IsPlaying());
}

TEST_F(AudioTest, AWarmPoolPlaysOneShotsWithoutAllocating) {
    // The scaled clock files each wait in a node of its own; the sound may add nothing to that.
    auto waitOnce = [&] {
        // The same 250 ms that the clip takes, so the bare wait can be set against the sound's
        // own.
        KivTask<> waited = ScaleTimerComponentSystem::WaitAsync(timeScale->ScaleTimerComponent, 250);
        RunFrames(16);
        EXPECT_TRUE(waited.IsCompleted());
    };
    auto playOnce = [&] {
        KivTask<> played = AudioPlayerViewComponentSystem::PlaySound(Player(), "Audio/Tap");
        RunFrames(16);
        EXPECT_TRUE(played.IsCompleted());
    };
    // Two rounds of each fill the pools before anything is counted.
    for (int i = 0; i < 2; ++i) {
        waitOnce();
        playOnce();
    }
    // The recorder's own notes would otherwise be counted as allocations of the sound.
    Platform::AudioRecorder::Instance().SetRecording(false);
    TestSupport::AllocationCounter allocations;
    for (int i = 0; i < 3; ++i) waitOnce();
    const size_t clockOnly = allocations.Count();
    allocations.Reset();
    for (int i = 0; i < 3; ++i) playOnce();
    // Three sounds may cost exactly what three bare waits cost. One object in the stack shows that
    // it was the same one each time.
    EXPECT_EQ(allocations.Count(), clockOnly);
    EXPECT_EQ(pool->pools["Audio/Tap"].size(), 1u);
}

// Removing the component must clear the static pointer, or later callers would reach a component
// that is gone.
TEST_F(AudioTest, TheFacadeInstanceIsTheLiveComponent) {
    EXPECT_EQ(AudioPlayerViewComponent::Instance, player);
    client->RemoveComponent<AudioPlayerViewComponent>();
    EXPECT_EQ(AudioPlayerViewComponent::Instance, nullptr);
}

// Without a clip there is nothing to wait for, so the object is fetched and returned within the
// call. An empty key does not even reach the pool.
TEST_F(AudioTest, ATemplateWithoutAClipIsRecycledAtOnce) {
    KivTask<> played = AudioPlayerViewComponentSystem::PlaySound(Player(), "Audio/Mute");
    EXPECT_TRUE(played.IsCompleted());
    EXPECT_NE(Pooled("Audio/Mute"), nullptr);
    EXPECT_EQ(Plays(), 0u);
    // An empty key asks for nothing.
    EXPECT_TRUE(AudioPlayerViewComponentSystem::PlaySound(Player(), "").IsCompleted());
    EXPECT_EQ(pool->pools.count(""), 0u);
}

TEST_F(AudioTest, MusicKeepsItsObjectForItsKeyAndReplacesItForAnother) {
    auto play = [&](const char* key) { AudioPlayerViewComponentSystem::PlayLoopSound(Player(), key, true).Coroutine(); };
    play("Audio/BGM_Idle");
    Node* idle = audio->bgmSceneObject.Get();
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(Music()->loop);
    // 30 frames are 0.46875 s, so a play time above 0.4 further down proves the music was not
    // restarted.
    RunFrames(30);

    play("Audio/BGM_Idle"); // the same key: no restart
    EXPECT_EQ(audio->bgmSceneObject.Get(), idle);
    EXPECT_EQ(Plays("ui/audio/Theme"), 1u);
    EXPECT_GT(Music()->PlayTime(), 0.4);

    // An empty key means the music. It is paused and keeps its object, so the next request for the
    // same key resumes on that object and counts as another play.
    AudioPlayerViewComponentSystem::StopLoopSound(*player, "", false);
    EXPECT_TRUE(Music()->IsPaused());
    play("Audio/BGM_Idle"); // paused: plays again
    EXPECT_EQ(audio->bgmSceneObject.Get(), idle);
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_EQ(Plays("ui/audio/Theme"), 2u);

    // "BGM" stands inside the name "BGM_Idle", yet it is another key.
    play("Audio/BGM");
    // Keys must be compared whole: a search for one name within the other would take this for the
    // music already playing.
    ASSERT_NE(audio->bgmSceneObject.Get(), nullptr);
    EXPECT_NE(audio->bgmSceneObject.Get(), idle);
    EXPECT_EQ(audio->bgmKey, "Audio/BGM");
    // The replaced object is back in its own key's stack and silent, which is why the request
    // below gets the same node again.
    EXPECT_EQ(Pooled("Audio/BGM_Idle"), idle);
    EXPECT_FALSE(idle->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_EQ(Plays("ui/audio/Other"), 1u);

    // Back to the first key: fetched anew, from the pool.
    play("Audio/BGM_Idle");
    EXPECT_EQ(audio->bgmSceneObject.Get(), idle);
    EXPECT_EQ(Plays("ui/audio/Theme"), 3u);
}

// With music off nothing is fetched, yet the key is noted, so the music asked for last can be
// started once the switch is on.
TEST_F(AudioTest, TheLastMusicKeyIsRememberedWhileMusicIsOff) {
    settings->musicOn = false;
    AudioPlayerViewComponentSystem::PlayLoopSound(Player(), "Audio/BGM_Race", true).Coroutine();
    EXPECT_EQ(audio->bgmSceneObject.Get(), nullptr);
    EXPECT_EQ(audio->lastBgmKey, "Audio/BGM_Race");
    EXPECT_EQ(Plays(), 0u);
    settings->musicOn = true;
    AudioPlayerViewComponentSystem::PlayLoopSound(Player(), audio->lastBgmKey, true).Coroutine();
    EXPECT_EQ(audio->bgmKey, "Audio/BGM_Race");
    EXPECT_EQ(Plays("ui/audio/Other"), 1u);
}

// The fader moves the volume by speed times frame time: 16 frames x 1/64 s x 2 per second = 0.5.
// It starts from 0, takes 32 frames to reach the top and stays there.
TEST_F(AudioTest, AFaderRisesAtItsSpeedAndStopsWithOrWithoutFade) {
    auto start = [&] { AudioPlayerViewComponentSystem::PlayLoopSound(Player(), "Audio/Faded", false).Coroutine(); };
    start();
    AudioSource* source = LoopSource("Audio/Faded");
    EXPECT_FLOAT_EQ(source->volume, 0);
    RunFrames(16); // 0.25 s at 2 per second
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    RunFrames(16);
    EXPECT_FLOAT_EQ(source->volume, 1);
    RunFrames(4);
    EXPECT_FLOAT_EQ(source->volume, 1); // held at maxVolume

    // With a fade the source plays on until the volume has come down to 0, again after 32 frames.
    AudioPlayerViewComponentSystem::StopLoopSound(*player, "Audio/Faded", true);
    RunFrames(16);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    RunFrames(16);
    EXPECT_FLOAT_EQ(source->volume, 0);
    EXPECT_FALSE(source->IsPlaying());

    start(); // the same object again
    EXPECT_EQ(LoopSource("Audio/Faded"), source);
    RunFrames(16);
    // Without a fade the volume drops inside the call, but the source itself stops on the next
    // frame.
    AudioPlayerViewComponentSystem::StopLoopSound(*player, "Audio/Faded", false);
    EXPECT_FLOAT_EQ(source->volume, 0);
    RunFrames(1);
    EXPECT_FALSE(source->IsPlaying());
    // A key never played is ignored.
    AudioPlayerViewComponentSystem::StopLoopSound(*player, "Audio/Never", true);
    // Stopping an unknown key must not leave an entry for it.
    EXPECT_EQ(audio->loopDict.count("Audio/Never"), 0u);
}

TEST_F(AudioTest, StopAllLoopSoundSilencesFadedLoopsAndPausesTheOthers) {
    AudioPlayerViewComponentSystem::PlayLoopSound(Player(), "Audio/Faded", false).Coroutine();
    AudioPlayerViewComponentSystem::PlayLoopSound(Player(), "Audio/Plain", false).Coroutine();
    // 40 frames would raise the volume to 1.25; the maximum holds it at 1.
    RunFrames(40);
    AudioSource* faded = LoopSource("Audio/Faded");
    AudioSource* plain = LoopSource("Audio/Plain");
    ASSERT_FLOAT_EQ(faded->volume, 1);
    ASSERT_TRUE(plain->IsPlaying());
    // Loops with a fader are silenced through it and end a frame later, while the others are
    // paused inside the call. Both keep their objects.
    AudioPlayerViewComponentSystem::StopAllLoopSound(*player);
    EXPECT_FLOAT_EQ(faded->volume, 0);
    EXPECT_TRUE(plain->IsPaused());
    RunFrames(1);
    EXPECT_FALSE(faded->IsPlaying());
    // Loops are kept: the next request plays the same objects.
    AudioPlayerViewComponentSystem::PlayLoopSound(Player(), "Audio/Plain", false).Coroutine();
    EXPECT_EQ(LoopSource("Audio/Plain"), plain);
    EXPECT_TRUE(plain->IsPlaying());
    EXPECT_EQ(audio->loopDict.size(), 2u);
}

TEST_F(AudioTest, TheShownRaceStageAndChasePlayTheRaceMusic) {
    const std::string raceKey = TableConfigComponent::Instance->tables->TbAudioConfig.RaceBGM;
    // The counts below are taken on this key's clip, so another key in the configuration has to
    // fail here, where the cause is plain.
    ASSERT_EQ(raceKey, "Audio/BGM_Race");
    struct Case {
        const char* name;
        void (*publish)(EntityScene&);
    };
    const Case cases[] = {
        {"race", [](EntityScene& s) { EntityEventSystem::Instance()->Publish(s, ShowRaceEvent{}); }},
        {"stage", [](EntityScene& s) { EntityEventSystem::Instance()->Publish(s, ShowStageEvent{}); }},
        {"chase", [](EntityScene& s) { EntityEventSystem::Instance()->Publish(s, ShowCityEscapeEvent{}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the idle music, otherwise the race music left by the previous case
        // would be kept and nothing new would play.
        AudioPlayerViewComponentSystem::PlayLoopSound(Player(), "Audio/BGM_Idle", true).Coroutine();
        const size_t before = Plays("ui/audio/Other");
        c.publish(*client);
        EXPECT_EQ(audio->bgmKey, raceKey);
        EXPECT_EQ(Plays("ui/audio/Other") - before, 1u);
        c.publish(*client); // shown again: kept, not restarted
        EXPECT_EQ(Plays("ui/audio/Other") - before, 1u);
    }
    EXPECT_EQ(Problems(), 0);
}

TEST_F(AudioTest, TheShownIdleWorldPlaysTheIdleMusic) {
    const std::string idleKey = TableConfigComponent::Instance->tables->TbAudioConfig.IdleBGM;
    // Other music plays first, so that the key can only be the idle one if the event changed it.
    AudioPlayerViewComponentSystem::PlayLoopSound(Player(), TableConfigComponent::Instance->tables->TbAudioConfig.RaceBGM,
                                                  true)
        .Coroutine();
    EntityEventSystem::Instance()->Publish(*client, ShowWorldEvent{});
    EXPECT_EQ(audio->bgmKey, idleKey);
    EXPECT_EQ(Problems(), 0);
}

TEST_F(AudioTest, TheShownWorkshopPlaysTheWorkshopMusicWhereThereIsAPlayer) {
    const std::string workshopKey = TableConfigComponent::Instance->tables->TbAudioConfig.WorkShopBGM;
    ASSERT_EQ(workshopKey, "Audio/BGM_WorkShop");
    AudioPlayerViewComponentSystem::PlayLoopSound(Player(), TableConfigComponent::Instance->tables->TbAudioConfig.IdleBGM, true)
        .Coroutine();
    // The event's handler is the thing under test here; no sound call is made after it.
    EntityEventSystem::Instance()->Publish(*client, ShowWorkShopEvent{});
    EXPECT_EQ(audio->bgmKey, workshopKey);
    EXPECT_EQ(Problems(), 0);

    // Without a sound player (the model on its own) the show plays nothing and fails nothing.
    client->RemoveComponent<AudioPlayerViewComponent>();
    const size_t before = Plays();
    EntityEventSystem::Instance()->Publish(*client, ShowWorkShopEvent{});
    // The handler has to cope with a missing player: no play is added and no problem is logged.
    EXPECT_EQ(Plays(), before);
    EXPECT_EQ(Problems(), 0);
}

} // namespace

// Audio sources on the host clock, skeleton data with skin attachments, atlases and the skeletal
// runtime, and both as templates name them.
#include "platform/AssetStore.h"
#include "platform/AudioSource.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/SkeletalView.h"
#include "platform/TweenAnimation.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh folder of small asset files and a host whose asset store is rooted there,
// so loads go through the real readers. The members are built in order and destroyed in reverse,
// so the log capture spans the host's whole life and the folder outlives the host that reads from
// it.
class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("audio/clips.audio", "Beep length=0.5\n");
        // Four attachment lines, with wheel_a listed under both skins and last under b. The merge
        // test needs that clash of slot and name, and the order of the lines decides which wheel
        // comes first.
        Write("skel/car.skel", "skins a b\nslots wheel body\nanimation idle 2\n"
                               "attachment a wheel wheel_a\nattachment b wheel wheel_b\nattachment b body body_b\n"
                               "attachment b wheel wheel_a\n");
        Write("skel/lights.atlas", "regions tail head\nregions fog\n");
        Write("ui/Car.ui", "Car AudioSource(clip=audio/Beep loop=false volume=0.5)\n"
                           "  View SkeletonAnimation(skeletonData=skel/car timeScale=2) MeshRenderer\n");
        Write("ui/Hand.ui", "Hand\n  Tap TweenAnimation(pulse=1.5 duration=1) scale=2,2,2\n");
        host.Assets().SetRoot(folder.Path());
        // A quarter second has an exact binary value, so sums of frames stay exact and the tests
        // can compare clock times with plain equality.
        host.SetFrameDelta(0.25);
        // The recorder is one instance shared by the whole process, so entries left by an earlier
        // test would otherwise show up in this one's list.
        AudioRecorder::Instance().Clear();
    }
    void TearDown() override { AudioRecorder::Instance().Clear(); }
    void Write(const std::string& relative, const std::string& text) {
        fs::path path = fs::path(folder.Path()) / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a load can read it.
        std::ofstream(path) << text;
    }

    LogCapture log;
    TestSupport::TempFolder folder{"media-test"};
    Host host;
};

TEST_F(MediaTest, ASourcePlaysItsClipOnTheHostClock) {
    Node* node = host.CreateNode("Speaker");
    auto* source = node->AddComponent<AudioSource>();
    source->clip = host.Assets().Load<AudioClip>("audio/Beep");
    ASSERT_TRUE(source->clip);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    host.RunFrames(1);
    source->Pause(); // at 0.25 s
    // The host clock goes on to 1.25 s while the play time stays at 0.25 s. The one frame after
    // the resume then brings it to 0.5 s, the clip's full length.
    host.RunFrames(4);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->PlayTime(), 0.25);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    host.RunFrames(1);
    EXPECT_FALSE(source->IsPlaying()); // the clip's half second has run
    EXPECT_DOUBLE_EQ(source->PlayTime(), 0.5);

    source->loop = true;
    source->Play();
    // Three frames are 0.75 s of play, which wraps once round the half-second clip and leaves 0.25
    // s.
    host.RunFrames(3);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->PlayTime(), 0.25);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    source->UnPause(); // no pause to resume
    EXPECT_FALSE(source->IsPlaying());

    std::vector<std::pair<double, AudioEvent>> seen;
    for (const auto& e : AudioRecorder::Instance().Entries()) {
        EXPECT_EQ(e.node, "/Speaker");
        EXPECT_EQ(e.clip, "audio/Beep");
        seen.emplace_back(e.time, e.event);
    }
    // Times are on the host clock, not the clip's. The clip running out at 1.5 s adds no entry of
    // its own, and neither does the UnPause that found nothing to resume.
    EXPECT_EQ(seen, (std::vector<std::pair<double, AudioEvent>>{{0, AudioEvent::Play},
                                                                {0.25, AudioEvent::Pause},
                                                                {1.25, AudioEvent::UnPause},
                                                                {1.5, AudioEvent::Play},
                                                                {2.25, AudioEvent::Stop}}));
}

TEST_F(MediaTest, SkinAttachmentsAndAtlasesAreRead) {
    auto* data = host.Assets().Load<SkeletonData>("skel/car");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->attachments.size(), 4u);
    EXPECT_EQ(data->attachments[2].skin, "b");
    EXPECT_EQ(data->attachments[2].slot, "body");
    EXPECT_EQ(data->attachments[2].attachment, "body_b");
    auto* atlas = host.Assets().Load<Atlas>("skel/lights");
    ASSERT_NE(atlas, nullptr);
    // Several regions lines add up in file order, and the lookup below is case-sensitive.
    EXPECT_EQ(atlas->regions, (std::vector<std::string>{"tail", "head", "fog"}));
    EXPECT_TRUE(atlas->HasRegion("fog"));
    EXPECT_FALSE(atlas->HasRegion("Fog"));

    // Both texts go to both loaders. The first is an attachment line without its attachment name,
    // the second starts with a word that neither format accepts. A bad line fails the whole load,
    // and the log names the file and line.
    for (const char* bad : {"attachment a wheel\n", "region tail\n"}) {
        SCOPED_TRACE(bad);
        Write("skel/bad.skel", bad);
        Write("skel/bad.atlas", bad);
        host.Assets().SetRoot(folder.Path() + "/."); // another folder name: nothing cached
        EXPECT_EQ(host.Assets().Load<SkeletonData>("skel/bad"), nullptr);
        EXPECT_EQ(host.Assets().Load<Atlas>("skel/bad"), nullptr);
    }
    EXPECT_GE(log.Count(LogLevel::Error, "bad.skel:1"), 1);
    EXPECT_GE(log.Count(LogLevel::Error, "bad.atlas:1"), 1);
}

TEST_F(MediaTest, SkinsMergeAndTheSetupPoseShowsTheirFirstAttachment) {
    auto* data = host.Assets().Load<SkeletonData>("skel/car");
    Skeleton skeleton(*data);
    ASSERT_NE(skeleton.FindSkin("b"), nullptr);
    EXPECT_EQ(skeleton.FindSkin("b")->Entries().size(), 3u);
    EXPECT_EQ(skeleton.FindSkin("nope"), nullptr);
    Skin merged("base");
    merged.AddSkin(*skeleton.FindSkin("a"));
    merged.AddSkin(*skeleton.FindSkin("b"));
    // b's wheel_a replaces a's entry of the same slot and name, in its place.
    ASSERT_EQ(merged.Entries().size(), 3u);
    EXPECT_EQ(merged.Entries()[0].name, "wheel_a");
    EXPECT_EQ(merged.Entries()[1].name, "wheel_b");
    skeleton.SetSkin(merged);
    // The colour is spoiled first so that the check below proves the setup pose resets it to
    // white.
    skeleton.FindSlot("wheel")->color = {1, 0, 0, 0.2f};
    skeleton.SetSlotsToSetupPose();
    // The merged skin holds wheel_a, wheel_b, body_b in that order, and the first entry for a slot
    // wins. Were the replaced entry moved to the end instead, the wheel would show wheel_b.
    EXPECT_EQ(skeleton.FindSlot("wheel")->attachment->name, "wheel_a");
    EXPECT_EQ(skeleton.FindSlot("body")->attachment->name, "body_b");
    EXPECT_EQ(skeleton.FindSlot("wheel")->color, (Color{1, 1, 1, 1}));

    AnimationState state(*data);
    EXPECT_THROW(state.SetAnimation(0, "fly", true), std::out_of_range);
    state.SetMix("", "idle", 0.4f);
    // The track has nothing playing yet, and the mix set above still applies. A pair that was
    // never given a mix reads 0.
    EXPECT_FLOAT_EQ(state.SetAnimation(0, "idle", true).mixDuration, 0.4f);
    EXPECT_FLOAT_EQ(state.GetMix("idle", "idle"), 0);
    state.SetEmptyAnimations(0);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST_F(MediaTest, TemplatesCarrySourcesAndSkeletalViews) {
    Node* car = host.Assets().Instantiate(*host.Assets().Load<Template>("ui/Car"));
    ASSERT_NE(car, nullptr);
    auto* source = car->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_EQ(source->clip->Path(), "audio/Beep");
    auto* view = car->GetComponentInChildren<SkeletonAnimation>();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(car->GetComponentInChildren<MeshRenderer>(), nullptr);
    EXPECT_FLOAT_EQ(view->TimeScale(), 2);
    ASSERT_NE(view->GetSkeleton(), nullptr);
    EXPECT_EQ(view->GetSkeleton()->Slots().size(), 2u);

    SkeletonRecorder::Instance().Clear();
    view->SetAnimation(0, "idle", true);
    view->SetAttachment("body", std::nullopt);
    EXPECT_THROW(view->SetAttachment("roof", std::nullopt), std::out_of_range);
    // The call for the unknown slot threw and left no record, so two entries remain. Detaching is
    // written as none.
    EXPECT_EQ(SkeletonRecorder::Instance().Calls(), (std::vector<std::string>{"SetAnimation 0 idle loop", "SetAttachment body none"}));
    EXPECT_EQ(SkeletonRecorder::Instance().Entries().front().node, "/Car/View");
}

// The authored pulse: out to `pulse` times the authored scale and back over `duration`, on a loop;
// a pause holds it where it stands and play goes on from there.
TEST_F(MediaTest, AnAuthoredPulsePlaysPausesAndRestarts) {
    // The authored scale is 2 and the pulse 1.5, so the peak is 3. With a duration of 1 s and
    // quarter-second frames a round takes four frames: 2.5, 3, 2.5, 2.
    Node* hand = host.Assets().Instantiate(*host.Assets().Load<Template>("ui/Hand"));
    ASSERT_NE(hand, nullptr);
    Node* tap = hand->Find("Tap");
    auto* tween = tap->GetComponent<TweenAnimation>();
    ASSERT_NE(tween, nullptr);
    EXPECT_FALSE(tween->IsPlaying());
    host.RunFrames(1);
    EXPECT_FLOAT_EQ(tap->LocalScale().x, 2) << "not played: at rest";

    tween->DoPlay();
    host.RunFrames(1); // a quarter in: half-way out
    EXPECT_FLOAT_EQ(tap->LocalScale().x, 2.5f);
    host.RunFrames(1); // the top of the pulse
    EXPECT_FLOAT_EQ(tap->LocalScale().y, 3);
    tween->DoPause();
    host.RunFrames(3);
    EXPECT_FLOAT_EQ(tap->LocalScale().y, 3) << "paused where it stood";
    tween->DoPlay();
    // The pause came half a second in, so two more frames complete the round at 2. Starting over
    // instead would have put the scale at the peak here.
    host.RunFrames(2); // back at the start, and on round again
    EXPECT_FLOAT_EQ(tap->LocalScale().x, 2);
    host.RunFrames(1);
    EXPECT_FLOAT_EQ(tap->LocalScale().x, 2.5f);

    tween->DoRestart();
    EXPECT_EQ(tween->Restarts(), 1);
    // No frame has run since DoRestart, so the scale must be put back by the call itself.
    EXPECT_FLOAT_EQ(tap->LocalScale().x, 2) << "a restart starts the pulse over";
    EXPECT_TRUE(tween->IsPlaying());
}

} // namespace

/*
 * Plays pooled particle effects, flying icons and fly texts in a headless game and checks where
 * their objects stand and when they return to the pool. A play call takes its objects out before
 * it returns its task, so a test collects the nodes straight after the call, then steps frames by
 * hand and looks at the task and the pool again. Time is counted in frames of a sixtieth of a
 * second, and the timing checks sit just before and just after the expected end. Every test also
 * has to finish without an error left in the captured log.
 */
#include "core/ClientSceneManagerComponent.h"
#include "core/KivTask.h"
#include "core/TimeScaleComponent.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/TextSpriteSet.h"
#include "support/HeadlessGame.h"
#include "ui/assets/BehaviourPoolObject.h"
#include "ui/media/ParticleHelper.h"
#include "ui/media/ParticleViewComponent.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/window/UIComponent.h"
#include "ui/UIUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;
using Platform::Node;
using Platform::Vec3;

namespace {

// The scene and component pointers are borrowed from the booted game and looked up anew for each
// test. The log capture is declared after the game, so it is destroyed first and the game's own
// teardown runs without it.
class ParticleEffectsTest : public ::testing::Test {
protected:
    // A failed ASSERT here ends the set-up and keeps the test body from running, so the bodies use
    // these pointers without checking them again.
    void SetUp() override {
        ASSERT_TRUE(game.Boot());
        game.RunFrames(3);
        client = ClientSceneManagerComponentSystem::Get(1);
        ASSERT_NE(client, nullptr);
        ASSERT_NE(client->GetComponent<ParticleViewComponent>(), nullptr); // added at start-up
        // The window manager is not added at start-up yet; its Other layer root is the entry object's.
        ui = client->GetComponent<UIComponent>();
        if (ui == nullptr) ui = client->AddComponent<UIComponent>();
        ASSERT_TRUE(ui->OtherRoot);
        pool = client->GetComponent<SceneObjectPoolContainer>();
        // Comes last so that messages from booting don't count: TearDown then judges just what the
        // test itself logged.
        log.Clear();
    }
    // A test that provokes an error on purpose has to clear the log before it ends. Warnings are
    // not counted.
    void TearDown() override { EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0); }

    // A node without the marker counts as not pooled, just like one that is out in the scene.
    static bool Pooled(Node* node) {
        auto* marker = node->GetComponent<BehaviourPoolObject>();
        return marker != nullptr && marker->IsPooled;
    }
    // Gives 0 both for a key that was never fetched and for one whose objects are all out. Tests
    // that must tell these apart ask pools.count instead.
    size_t Free(const std::string& key) const {
        auto it = pool->pools.find(key);
        return it == pool->pools.end() ? 0 : it->second.size();
    }
    // The objects of `key` that are out of the pool under the Other layer root.
    std::vector<Node*> FlyingUnderOther(const std::string& key) const {
        std::vector<Node*> out;
        for (Node* child : ui->OtherRoot->Children()) {
            auto* marker = child->GetComponent<BehaviourPoolObject>();
            if (marker != nullptr && marker->Key == key && !marker->IsPooled) out.push_back(child);
        }
        return out;
    }
    static void Pause(bool paused) {
        if (paused)
            TimeScaleComponentSystem::Pause(*TimeScaleComponent::Instance);
        else
            TimeScaleComponentSystem::Restart(*TimeScaleComponent::Instance);
    }

    TestSupport::HeadlessGame game;
    Platform::LogCapture log;
    EntityScene* client = nullptr;
    UIComponent* ui = nullptr;
    SceneObjectPoolContainer* pool = nullptr;
};

TEST_F(ParticleEffectsTest, PlayOnceUnderAParentStaysOutForTheUnscaledTimeAndStandsStillInAPause) {
    Node* parent = game.Host().CreateNode("Item");
    parent->SetPosition({5, 6, 0});
    KivTask<> effect = ParticleHelper::PlayOnce(Ref<EntityScene>(*client), "LightEffect", parent);
    ASSERT_EQ(parent->ChildCount(), 1u);
    // Kept for the whole test, because the object leaves this parent once it is recycled.
    Node* fx = parent->Child(0);
    EXPECT_EQ(fx->Position(), (Vec3{5, 6, 0}));
    EXPECT_TRUE(fx->ActiveInHierarchy());
    EXPECT_EQ(fx->GetComponent<Platform::ParticleSystem>()->PlayCount(), 1);

    TimeScaleComponent::Instance->timeScaleValue = 3; // the scaled clock plays no part
    game.RunFrames(30);
    // The 300 paused frames would be 5 seconds, far past the end of the effect, so a wait that ran
    // on through the pause would have completed here.
    Pause(true);
    game.RunFrames(300);
    EXPECT_FALSE(effect.IsCompleted());
    Pause(false);
    // Set again so that the second stretch also runs at a scale of 3, whatever the restart left in
    // the field. With scaled time, 40 frames would count as 2 seconds and end the effect too
    // early.
    TimeScaleComponent::Instance->timeScaleValue = 3;
    game.RunFrames(40); // 70 frames: 1167 ms
    EXPECT_FALSE(effect.IsCompleted());
    EXPECT_FALSE(Pooled(fx));
    // 73 frames make 1217 ms, so the end must fall between 1167 and 1217 ms of unpaused time.
    game.RunFrames(3);
    EXPECT_TRUE(effect.IsCompleted());
    EXPECT_TRUE(Pooled(fx));
    EXPECT_EQ(parent->ChildCount(), 0u);

    // The next play takes the same object back out.
    KivTask<> again = ParticleHelper::PlayOnce(Ref<EntityScene>(*client), "LightEffect", parent);
    EXPECT_EQ(parent->Child(0), fx);
    EXPECT_EQ(fx->GetComponent<Platform::ParticleSystem>()->PlayCount(), 2);
}

TEST_F(ParticleEffectsTest, ThePositionFormsRecycleAtTheWorldOrigin) {
    Node* window = game.Host().CreateNode("Main");
    window->SetPosition({1, 1, 0});
    // Two routes to a position: the first gives no parent, while the second names a window but
    // still takes the place in world space. The window stands off the origin at (1, 1), so a
    // mix-up of local and world places would show.
    KivTask<> hit = ParticleHelper::PlayOnce(Ref<EntityScene>(*client), "RoundHitYellow", Vec3{3, 4, 0});
    KivTask<> tap = ParticleHelper::PlayAnimVfx(Ref<EntityScene>(*client), "点击特效", window, Vec3{-2, 7, 0});
    game.RunFrames(10);
    ASSERT_EQ(window->ChildCount(), 1u);
    Node* ripple = window->Child(0);
    EXPECT_EQ(ripple->Position(), (Vec3{-2, 7, 0}));
    EXPECT_EQ(ripple->GetComponentInChildren<Platform::Image>()->Enabled(), true);
    // 75 frames in all, 1250 ms, by which time both tasks must have ended.
    game.RunFrames(65);
    EXPECT_TRUE(hit.IsCompleted());
    EXPECT_TRUE(tap.IsCompleted());
    ASSERT_EQ(Free("RoundHitYellow"), 1u);
    ASSERT_EQ(Free("点击特效"), 1u);
    // Both were set back to the world origin before they went home (recycling keeps the local
    // place: the origin of the scene, and the window's origin seen from the window).
    Node* hitNode = pool->pools["RoundHitYellow"].back()->NodePtr();
    EXPECT_EQ(hitNode->LocalPosition(), (Vec3{0, 0, 0}));
    // The window stands at (1, 1), so the world origin seen from it is (-1, -1). That local place
    // is unchanged after the move to the pool root.
    EXPECT_EQ(ripple->LocalPosition(), (Vec3{-1, -1, 0}));
    EXPECT_EQ(hitNode->Parent(), pool->poolRoot.Get());
    EXPECT_EQ(ripple->Parent(), pool->poolRoot.Get());
}

TEST_F(ParticleEffectsTest, AnEffectWhoseParentDiesEndsQuietly) {
    Node* parent = game.Host().CreateNode("Card");
    KivTask<> effect = ParticleHelper::PlayOnce(Ref<EntityScene>(*client), "LightEffect", parent);
    game.RunFrames(20);
    // Destroyed after 20 frames, 333 ms, while the effect is still waiting to recycle its object.
    game.Host().Destroy(parent);
    game.RunFrames(60);
    EXPECT_TRUE(effect.IsCompleted());
    // GetResult would rethrow a stored fault and fail the test, so this proves that the task ended
    // normally and not by an exception.
    effect.GetResult();
    // The effect's object died with its parent and must not be put back in the pool.
    EXPECT_EQ(Free("LightEffect"), 0u);
    // A missing key faults only the task.
    KivTask<> missing = ParticleHelper::PlayOnce(Ref<EntityScene>(*client), "NoSuchEffect", static_cast<Node*>(nullptr));
    EXPECT_TRUE(missing.IsCompleted());
    EXPECT_ANY_THROW(missing.GetResult());
    // Drops whatever the failed play logged, since TearDown accepts no errors.
    log.Clear();
}

TEST_F(ParticleEffectsTest, CurrencyIconAndSoundPerType) {
    struct Row {
        int type;
        const char* icon;
        const char* sound;
    };
    // The last two rows are values outside 1 to 4. They fall back to the money icon but to the gem
    // sound, so the two fallbacks differ.
    const Row rows[] = {
        {1, "UI/Fly/Money", "Audio/SFX_GetMoney"},  {2, "UI/Fly/Gem", "Audio/SFX_GetGem"},
        {3, "UI/Fly/Petrol", "Audio/SFX_GetGem"},   {4, "UI/Fly/AdTicket", "Audio/SFX_GetGem"},
        {0, "UI/Fly/Money", "Audio/SFX_GetGem"},    {9, "UI/Fly/Money", "Audio/SFX_GetGem"},
    };
    for (const Row& row : rows) {
        auto type = static_cast<CurrencyType>(row.type);
        EXPECT_EQ(UIUtil::GetFlyCurrencyKey(type), row.icon) << row.type;
        EXPECT_EQ(ParticleHelper::FlySound(type), row.sound) << row.type;
        KivTask<> fly = ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), {0, 0, 0}, {1, 1, 0}, 1, type);
        EXPECT_EQ(FlyingUnderOther(row.icon).size(), 1u) << row.type;
        // 75 frames, 1250 ms, let the icon go home before the next row. Three rows share the money
        // icon, and one still flying would make the count 2.
        game.RunFrames(75);
        EXPECT_TRUE(fly.IsCompleted()) << row.type;
    }
}

TEST_F(ParticleEffectsTest, NoIconsStillTakeTheBurstTime) {
    KivTask<> fly = ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), {0, 0, 0}, {1, 1, 0}, 0, CurrencyType::Money);
    EXPECT_EQ(pool->pools.count("UI/Fly/Money"), 0u); // nothing fetched
    // 29 frames are 483 ms and 31 are 517 ms, so the task ends between the two even though there
    // is no icon to move.
    game.RunFrames(29);
    EXPECT_FALSE(fly.IsCompleted());
    game.RunFrames(2);
    EXPECT_TRUE(fly.IsCompleted());
    // A count below zero behaves like zero: the same wait and no icon taken.
    KivTask<> negative = ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), {0, 0, 0}, {1, 1, 0}, -3, CurrencyType::Gem);
    game.RunFrames(31);
    EXPECT_TRUE(negative.IsCompleted());
    EXPECT_EQ(pool->pools.count("UI/Fly/Gem"), 0u);
}

TEST_F(ParticleEffectsTest, TenIconsBurstThenArriveTogetherAndAllGoHome) {
    const Vec3 start{0, 0, 0}, end{4, 3, 0};
    KivTask<> fly = ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), start, end, 10, CurrencyType::Gem);
    std::vector<Node*> icons = FlyingUnderOther("UI/Fly/Gem");
    ASSERT_EQ(icons.size(), 10u);
    // The slack of 0.0001 leaves room for float rounding on an icon at the very edge of the
    // circle.
    game.RunFrames(29); // the burst: each within the unit circle around the start
    bool spread = false;
    for (Node* icon : icons) {
        EXPECT_LE(Vec3::Distance(icon->Position(), start), 1.0001f);
        // One icon away from the first is enough. This fails just when all ten stand on the same
        // spot.
        spread = spread || Vec3::Distance(icon->Position(), icons[0]->Position()) > 1e-3f;
    }
    EXPECT_TRUE(spread);
    game.RunFrames(42); // 71 frames: 1183 ms, the flights have not ended
    EXPECT_FALSE(fly.IsCompleted());
    for (Node* icon : icons) EXPECT_FALSE(Pooled(icon));
    // 73 frames, 1217 ms: the burst of about 500 ms and the 700 ms flight have both run out.
    game.RunFrames(2);
    EXPECT_TRUE(fly.IsCompleted());
    EXPECT_EQ(Free("UI/Fly/Gem"), 10u);
    // Pooled icons hang under another root, so their world places say nothing about the flight.
    // The end point is therefore turned into the local space they flew in and compared there.
    const Vec3 arrived = ui->OtherRoot->InverseTransformPoint(end);
    for (Node* icon : icons) {
        EXPECT_TRUE(Pooled(icon));
        // Recycling keeps the local place they reached: all of them the end point.
        EXPECT_LT(Vec3::Distance(icon->LocalPosition(), arrived), 1e-3f);
    }
    // A second fly reuses them: nothing new is made.
    KivTask<> second = ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), start, end, 10, CurrencyType::Gem);
    // All ten are taken during the call itself. If extra icons had been made, more than 10 would
    // be free at the end.
    EXPECT_EQ(Free("UI/Fly/Gem"), 0u);
    game.RunFrames(75);
    EXPECT_EQ(Free("UI/Fly/Gem"), 10u);
}

TEST_F(ParticleEffectsTest, AnIconDestroyedInFlightIsLeftAndTheRestGoHome) {
    KivTask<> fly = ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), {0, 0, 0}, {2, 2, 0}, 3, CurrencyType::Money);
    std::vector<Node*> icons = FlyingUnderOther("UI/Fly/Money");
    ASSERT_EQ(icons.size(), 3u);
    game.Host().Destroy(icons[0]); // during the burst
    // 40 frames are 667 ms, past the burst and well before the end of the flight at about 1200 ms.
    game.RunFrames(40);
    game.Host().Destroy(icons[1]); // during the flight
    game.RunFrames(40);
    EXPECT_TRUE(fly.IsCompleted());
    fly.GetResult();
    // Of three icons two were destroyed, so exactly one is left to recycle, and the dead ones
    // leave no entries behind.
    EXPECT_EQ(Free("UI/Fly/Money"), 1u);
}

TEST_F(ParticleEffectsTest, FlyTextShowsTheAbbreviatedAmountInItsFormat) {
    KivTask<> fly = ParticleHelper::PlayFlyText(Ref<EntityScene>(*client), {0, 0, 0}, {0, 5, 0}, 1234567, "字体格式/金币", false);
    std::vector<Node*> texts = FlyingUnderOther("UIFlyText");
    ASSERT_EQ(texts.size(), 1u);
    auto* label = texts[0]->GetComponentInChildren<Platform::TextLabel>(true);
    ASSERT_NE(label, nullptr);
    // 1234567 is 1.234567 million, shown with two decimals as 1.23M. The format adds the sprite
    // tag in front.
    EXPECT_EQ(label->Text(), "<sprite name=T_钱>1.23M");
    EXPECT_EQ(label->PlainText(), "$1.23M"); // the sprite set's alt text
    EXPECT_EQ(texts[0]->Position(), (Vec3{0, 0, 0}));
    game.RunFrames(41);
    EXPECT_FALSE(fly.IsCompleted()); // no hop: only the 700 ms flight
    // 41 frames are 683 ms and 44 are 733 ms, one on each side of the flight's end.
    game.RunFrames(3);
    EXPECT_TRUE(fly.IsCompleted());
    EXPECT_EQ(Free("UIFlyText"), 1u);

    KivTask<> small = ParticleHelper::PlayFlyText(Ref<EntityScene>(*client), {0, 0, 0}, {0, 5, 0}, 999.5, "字体格式/分数", true);
    // The label found earlier belongs to the pooled object, and the second text shows up in it, so
    // the object was reused and its old text replaced. 999.5 is rounded to 1000 and gets no
    // suffix.
    EXPECT_EQ(label->Text(), "Score 1000");
    game.RunFrames(44);
    EXPECT_TRUE(small.IsCompleted());
}

TEST_F(ParticleEffectsTest, FlyImageHopsUpAndLeftWithTheCircleFlag) {
    KivTask<> fly = UIUtil::FlyImage(Ref<EntityScene>(*client), {1, 1, 0}, {6, 1, 0}, "UI/Fly/SaiBi", true);
    std::vector<Node*> images = FlyingUnderOther("UI/Fly/SaiBi");
    ASSERT_EQ(images.size(), 1u);
    game.RunFrames(29);
    // The hop goes one unit at 135 degrees, and the cosine and sine of that angle are -0.7071 and
    // 0.7071. From (1, 1) it ends near (0.293, 1.707), although the target lies to the right.
    EXPECT_NEAR(images[0]->Position().x, 1 - 0.7071068f, 1e-3f);
    EXPECT_NEAR(images[0]->Position().y, 1 + 0.7071068f, 1e-3f);
    game.RunFrames(42);
    EXPECT_FALSE(fly.IsCompleted());
    // 71 frames, 1183 ms, were too few and 74 frames, 1233 ms, are enough, as the hop comes before
    // the flight.
    game.RunFrames(3);
    EXPECT_TRUE(fly.IsCompleted());
    EXPECT_TRUE(Pooled(images[0]));
}

TEST_F(ParticleEffectsTest, TheSpriteSetComesFromTheTextSettings) {
    EXPECT_TRUE(Platform::TextSpriteSet::Installed());
    for (const char* name : {"T_钱", "T_赛币", "T_汽油", "T_广告", "T_时间", "T_广告票"}) EXPECT_TRUE(Platform::TextSpriteSet::Contains(name)) << name;
    auto* label = game.Host().CreateNode("L")->AddComponent<Platform::TextLabel>();
    // One of the installed names, T_广告, is the beginning of T_广告票, so the tag has to be matched by
    // its whole name to give Tickets.
    label->SetText("<sprite name=T_汽油> 3 <sprite name=T_时间> 12.3s <sprite name=T_广告票> 1");
    EXPECT_EQ(label->PlainText(), "Fuel 3 Time 12.3s Tickets 1");
    label->SetText("<sprite name=T_钻石> 1");
    label->SetText("<sprite name=T_钻石> 2");
    // Two texts use the unknown sprite but just one warning is logged, so a label that is
    // refreshed often does not flood the log. The plain text falls back to the name in brackets.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "T_钻石"), 1);
    EXPECT_EQ(label->PlainText(), "[T_钻石] 2");
}

} // namespace

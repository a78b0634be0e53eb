// The road into a race and back on the booted game: the race button, the chapter map, the stage
// card's Go, and every failure on the way ending in the idle world with the fuel given back.
#include "StagesTestSupport.h"

#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "merge/window/UIMerge.h"
#include "platform/AudioSource.h"
#include "stages/view/ESSelectStageBtn.h"
#include "stages/window/UIStage.h"
#include "stages/window/UIStageSelect.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIGameLoading.h"
#include "world/PetrolComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"
#include "world/window/UIGetGas.h"
#include "world/window/UIMain.h"

#include <memory>

using namespace Quarvel;
using namespace StagesTest;

namespace racefake {

// Stands for the gear-shift window, which is found by its class name.
class UISecondaryPlay final : public Entity {
    KIV_ENTITY(UISecondaryPlay)
};

class Handler final : public IAUIEventHandler {
public:
    void OnInitWindowData(UIWindow& window) override { window.WindowType = UIWindowType::Normal; }
    KivTask<> OnInitComponentAsync(Ref<UIWindow>) override { co_return; }
    void OnRegisterUIEvent(UIWindow&) override {}
    KivTask<> OnShowWindowAsync(Ref<UIWindow>, Ref<Entity>) override { co_return; }
    void OnHideWindow(UIWindow&) override {}
};

} // namespace racefake

namespace {

class StageWindowsTest : public StagesFixture {
protected:
    UIComponent& UI() { return *ClientSceneManagerComponentSystem::Get(1)->GetComponent<UIComponent>(); }
    template <class W>
    bool Visible() { return UIComponentSystem::IsWindowInVisible(UI(), &W::StaticType()); }
    void OpenGate() { ChapterComponentSystem::Activate(Chapters(), 1'000'000); }
    void AddRaceWindow() {
        UI().uiEventHandlers.TryAdd(&racefake::UISecondaryPlay::StaticType(), std::make_shared<racefake::Handler>());
        UI().windowIdPaths.TryAdd(&racefake::UISecondaryPlay::StaticType(), "UI_NoSpace");
    }
    template <class T>
    bool Finish(KivTask<T>& task) {
        for (int i = 0; i < 600 && !task.IsCompleted(); ++i) game.RunFrames(1);
        return task.IsCompleted();
    }
    PetrolComponent& Fuel() { return *PetrolComponentSystem::GetMy(Current()); }
    GameStatsComponent& Stats() { return *UnitHelper::GetMyUnit(Current())->GetComponent<GameStatsComponent>(); }
    ESSelectStageBtn& RaceButton() { return *UIMainSystem::Find(Current())->View()->SelectStageBtn(); }
    // The stage window open on the chapter, its card filled.
    ESStageItem& OpenCard(int32_t chapterId) {
        KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow(Ref<UIComponent>(&UI()), &UIStage::StaticType(),
                                                                 Ref<Entity>(&ChapterOf(chapterId)));
        EXPECT_TRUE(Finish(shown));
        game.RunFrames(2);
        return *UIStageSystem::Card(*UIComponentSystem::GetWindow<UIStage>(UI()));
    }
    void Go(ESStageItem& card) {
        ESStageItemSystem::View(card)->ESGetBtn()->GetComponent<ESGetBtnViewComponent>()->E_GetButtonButton()->onClick.Invoke();
    }
    void ExpectIdleWorld() {
        EXPECT_TRUE(Visible<UIMain>());
        EXPECT_TRUE(Visible<UIMerge>());
        EXPECT_TRUE(Visible<UICurrencyBar>());
        EXPECT_FALSE(Visible<UIStage>());
        EXPECT_FALSE(Visible<UIStageSelect>());
        EXPECT_FALSE(Visible<UIGameLoading>());
        EXPECT_TRUE(WorldComponentSystem::GetCurrent(Current())->isShow);
    }
    static size_t ButtonSounds() { return Platform::AudioRecorder::Instance().Count(Platform::AudioEvent::Play, "ui/audio/SFX_Button"); }
};

TEST_F(StageWindowsTest, TheRaceButtonShowsWithItsFingerOnceTheGateOpens) {
    ESSelectStageBtn& button = RaceButton();
    ESSelectStageBtnSystem::Refresh(button);
    game.RunFrames(2);
    EXPECT_FALSE(button.uiTransform->ActiveSelf()) << "before the gate";
    EXPECT_FALSE(button.beginnerGuideFingerView);
    OpenGate();
    game.RunFrames(2);
    EXPECT_TRUE(button.uiTransform->ActiveSelf());
    EXPECT_TRUE(button.beginnerGuideFingerView);
}

TEST_F(StageWindowsTest, TheCountdownFollowsTheShortestCoolDownWhileNoStageIsReady) {
    OpenGate();
    game.RunFrames(2);
    Platform::TextLabel* label = ESSelectStageBtnSystem::View(RaceButton())->E_TimeText();
    EXPECT_FALSE(label->GetNode().ActiveSelf()) << "a stage is ready";
    Stage& first = StageOf(1);
    StageSystem::StartCoolDown(first);
    first.coolDownTimer->restTime = 30'500;
    game.RunFrames(1);
    EXPECT_TRUE(label->GetNode().ActiveSelf());
    EXPECT_EQ(label->Text(), "00:30");
}

TEST_F(StageWindowsTest, GoWithFuelPaysOnceAndEntersOnce) {
    OpenGate();
    AddRaceWindow();
    PetrolComponentSystem::SetPetrol(Fuel(), 20);
    ESStageItem& card = OpenCard(ChapterComponentSystem::GetCurrent(Chapters())->configId);
    const int32_t cost = StageSystem::GetCost(*card.stage);
    Go(card);
    Go(card);
    EXPECT_EQ(Fuel().count, 20 - cost);
    EXPECT_TRUE(card.isGo);
    game.RunFrames(240);
    SubStage* sub = StageSystem::GetCurrent(*card.stage);
    EXPECT_TRUE(sub->isShow);
    EXPECT_TRUE(sub->isStart);
    EXPECT_EQ(Count("show " + std::to_string(sub->configId)), 1);
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible(UI(), &racefake::UISecondaryPlay::StaticType()));
    EXPECT_FALSE(Visible<UIMain>());
    EXPECT_FALSE(WorldComponentSystem::GetCurrent(Current())->isShow);
    EXPECT_EQ(Fuel().count, 20 - cost);
    EXPECT_TRUE(GameStatsComponentSystem::GetBool(Stats(), GameStatsType::HasGoStage));
}

TEST_F(StageWindowsTest, GoShortOfFuelOpensTheFuelWindowAndNothingElse) {
    OpenGate();
    PetrolComponentSystem::SetPetrol(Fuel(), 0);
    ESStageItem& card = OpenCard(ChapterComponentSystem::GetCurrent(Chapters())->configId);
    ASSERT_GT(StageSystem::GetCost(*card.stage), 0);
    const size_t sounds = ButtonSounds();
    Go(card);
    game.RunFrames(30);
    EXPECT_TRUE(Visible<UIGetGas>());
    EXPECT_EQ(ButtonSounds(), sounds);
    EXPECT_FALSE(card.isGo);
    EXPECT_FALSE(GameStatsComponentSystem::GetBool(Stats(), GameStatsType::HasGoStage));
}

// A failed entry gives the fuel back, leaves the player in the idle world and Go usable.
TEST_F(StageWindowsTest, AnEntryThatFailsGivesTheFuelBackAndReturnsToTheWorld) {
    enum class Break { NoRaceWindow, NoTransition };
    for (Break broken : {Break::NoRaceWindow, Break::NoTransition}) {
        SCOPED_TRACE(static_cast<int>(broken));
        ASSERT_TRUE(Restart());
        OpenGate();
        PetrolComponentSystem::SetPetrol(Fuel(), 20);
        std::string loadingPath;
        if (broken == Break::NoTransition) {
            loadingPath = *UI().windowIdPaths.Find(&UIGameLoading::StaticType());
            UI().windowIdPaths.Remove(&UIGameLoading::StaticType());
        }
        ESStageItem& card = OpenCard(ChapterComponentSystem::GetCurrent(Chapters())->configId);
        Go(card);
        game.RunFrames(300);
        if (broken == Break::NoTransition) UI().windowIdPaths.Set(&UIGameLoading::StaticType(), loadingPath);
        EXPECT_EQ(Fuel().count, 20) << "given back";
        EXPECT_FALSE(card.isGo) << "Go can be pressed again";
        ExpectIdleWorld();
        SubStage* sub = StageSystem::GetCurrent(*card.stage);
        EXPECT_FALSE(sub->isShow);
        EXPECT_FALSE(sub->isStart);
    }
}

TEST_F(StageWindowsTest, TheRaceButtonLeadsToTheChapterMapAndTheBackButtonHome) {
    OpenGate();
    KivTask<bool> there = ESSelectStageBtnSystem::EnterStage(Ref<ESSelectStageBtn>(&RaceButton()));
    ASSERT_TRUE(Finish(there));
    EXPECT_TRUE(there.GetResult());
    EXPECT_TRUE(Visible<UIStageSelect>());
    EXPECT_FALSE(Visible<UIMain>());
    EXPECT_TRUE(Visible<UICurrencyBar>());
    EXPECT_FALSE(WorldComponentSystem::GetCurrent(Current())->isShow);
    KivTask<bool> back = UIStageSelectSystem::EnterDriftWorld(Ref<UIStageSelect>(UIComponentSystem::GetWindow<UIStageSelect>(UI())));
    ASSERT_TRUE(Finish(back));
    EXPECT_TRUE(back.GetResult());
    ExpectIdleWorld();
}

TEST_F(StageWindowsTest, AChapterMapThatCannotOpenEndsInTheIdleWorld) {
    OpenGate();
    UI().windowIdPaths.Remove(&UIStageSelect::StaticType());
    KivTask<bool> there = ESSelectStageBtnSystem::EnterStage(Ref<ESSelectStageBtn>(&RaceButton()));
    ASSERT_TRUE(Finish(there));
    EXPECT_FALSE(there.GetResult());
    ExpectIdleWorld();
}

TEST_F(StageWindowsTest, TheVenueCardsTimeShowsWhileItRuns) {
    OpenGate();
    KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow<UIStageSelect>(Ref<UIComponent>(&UI()));
    ASSERT_TRUE(Finish(shown));
    UIStageSelect& select = *UIComponentSystem::GetWindow<UIStageSelect>(UI());
    ESTimeText& time = *UIStageSelectSystem::View(select)->ESTimeText();
    Platform::Node* root = ESTimeTextSystem::View(time)->uiTransform.Get();
    EXPECT_FALSE(root->ActiveSelf());
    ASSERT_TRUE(ChapterComponentSystem::StartAction(Chapters(), 3'599'999));
    game.RunFrames(1);
    EXPECT_TRUE(root->ActiveSelf()) << "the start event";
    EXPECT_EQ(ESTimeTextSystem::View(time)->E_TimeTextText()->Text(), "00:59:59");
    ChapterComponentSystem::FinishAction(Chapters());
    game.RunFrames(1);
    EXPECT_FALSE(root->ActiveSelf()) << "the stop event";
}

TEST_F(StageWindowsTest, ClosingAndReopeningForAnotherChapterRefillsTheCardAndResetsGo) {
    OpenGate();
    ESStageItem& card = OpenCard(1);
    card.isGo = true;
    UIStageSystem::OnClose(*UIComponentSystem::GetWindow<UIStage>(UI()));
    EXPECT_FALSE(card.isShow);
    EXPECT_FALSE(Visible<UIStage>());
    ESStageItem& again = OpenCard(2);
    EXPECT_EQ(&again, &card);
    EXPECT_TRUE(again.isShow);
    EXPECT_FALSE(again.isGo);
    EXPECT_EQ(again.stage.get(), ChapterSystem::GetCurrent(ChapterOf(2)));
}

TEST_F(StageWindowsTest, AButtonNeverShownCountsNothingAndRaisesNothing) {
    const int errors = game.Log().Count(Platform::LogLevel::Error);
    ESSelectStageBtn& button = *Current().AddChild<ESSelectStageBtn>(static_cast<Platform::Node*>(nullptr));
    game.RunFrames(3);
    EXPECT_FALSE(button.data);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), errors);
}

} // namespace

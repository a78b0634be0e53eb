// The dialog window on the whole game (the dialog guide itself ended): the typing time and its
// interruption, Next after the typing, the panel's two-part move, the first-equip panel, and the
// tap bar's colours, decay, mark and fill on the game's frames.
#include "blocks/items/ItemHelper.h"
#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/LoginHelper.h"
#include "guides/GuideComponent.h"
#include "guides/window/UIGuild.h"
#include "platform/Node.h"
#include "support/HeadlessGame.h"
#include "tables/Tables.h"
#include "ui/window/UIComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Quarvel;

namespace {

// Drives the dialog window by calling its systems directly, then runs frames and reads the view's
// nodes and the tap bar's fields. The coroutines are started without being awaited, so their
// progress shows only as frames pass; Flag wraps one and raises a bool when it ends, and that bool
// must outlive the task. The fixture boots the game, shows the window and keeps plain pointers to
// the window, its view and its bar, which the tests use throughout. Timed checks look shortly
// before and shortly after the expected moment.
KivTask<> Flag(KivTask<> task, bool* done) {
    co_await std::move(task);
    *done = true;
}

class UIGuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Boot());
        ASSERT_TRUE(game.RunUntilStarted());
        ui = Client().GetComponent<UIComponent>();
        UIComponentSystem::ShowWindow<UIGuild>(Ref<UIComponent>(*ui)).Coroutine();
        // Showing the window is a coroutine that is not awaited, so it gets two frames before the
        // window is looked up.
        game.RunFrames(2);
        window = UIComponentSystem::GetWindow<UIGuild>(*ui);
        ASSERT_NE(window, nullptr);
        view = UIGuildSystem::View(*window);
        bar = view->ESTapProgress();
        ASSERT_NE(bar, nullptr);
    }
    static EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone); }
    static const DocGuide* Row(int32_t id) { return &ItemHelper::LoadedTables().TbGuide.Get(id); }
    // Frames of 1/60 s for that many seconds.
    void Seconds(double s) { game.RunFrames(static_cast<int>(std::lround(s * 60))); }
    bool NextShown() { return view->E_ButtonButton()->GetNode().ActiveInHierarchy(); }

    TestSupport::HeadlessGame game;
    UIComponent* ui = nullptr;
    UIGuild* window = nullptr;
    UIGuildViewComponent* view = nullptr;
    ESTapProgress* bar = nullptr;
};

TEST_F(UIGuildTest, ALineTypesForItsLengthAndALaterOneEndsIt) {
    struct Case {
        std::string text;
        double seconds;
    };
    // The times fit 0.016 s for each 16-bit unit with a floor of 0.5 s: 10 units would need only
    // 0.16 s and get 0.5, 100 need 1.6, and 40 characters of two units each need 80 * 0.016 =
    // 1.28.
    const Case cases[] = {
        {std::string(10, 'a'), 0.5},
        {std::string(100, 'a'), 1.6},
        // Forty CJK characters: forty 16-bit units, 0.64 s; a character beyond the 16-bit plane counts two.
        {[] { std::string t; for (int i = 0; i < 40; ++i) t += "车"; return t; }(), 0.64},
        {[] { std::string t; for (int i = 0; i < 40; ++i) t += "\xF0\x9F\x9A\x97"; return t; }(), 1.28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_FLOAT_EQ(UIGuildSystem::TypingSeconds(c.text), static_cast<float>(c.seconds));
        // Written through a pointer when the typing ends, so this scope has to outlast it. The two
        // waits add up to about 0.05 s more than the typing time.
        bool done = false;
        Flag(UIGuildSystem::SetText(Ref<UIGuild>(*window), c.text), &done).Coroutine();
        Seconds(c.seconds - 0.1);
        EXPECT_FALSE(done);
        Seconds(0.15);
        EXPECT_TRUE(done);
        EXPECT_EQ(view->E_DescText()->Text(), c.text);
    }

    bool first = false;
    bool second = false;
    // This text alone would type for 1.6 s; the second call comes after 0.2 s.
    Flag(UIGuildSystem::SetText(Ref<UIGuild>(*window), std::string(100, 'a')), &first).Coroutine();
    Seconds(0.2);
    Flag(UIGuildSystem::SetText(Ref<UIGuild>(*window), "the newer"), &second).Coroutine();
    game.RunFrames(1);
    EXPECT_TRUE(first) << "the earlier typing ends without typing the rest";
    EXPECT_FALSE(second);
    // Nine characters fall under the floor of 0.5 s, so 0.55 s is enough for them.
    Seconds(0.55);
    EXPECT_TRUE(second);
    EXPECT_EQ(view->E_DescText()->Text(), "the newer");
}

TEST_F(UIGuildTest, NextWaitsForTheTypingAndANewerLineOwnsIt) {
    // The last argument says whether the line gets a Next once it is typed.
    UIGuildSystem::Load(Ref<UIGuild>(*window), Row(3), true).Coroutine();
    game.RunFrames(1);
    EXPECT_FALSE(NextShown());
    Seconds(1);
    EXPECT_TRUE(NextShown());

    UIGuildSystem::Load(Ref<UIGuild>(*window), Row(3), true).Coroutine();
    Seconds(0.1);
    UIGuildSystem::Load(Ref<UIGuild>(*window), Row(4), false).Coroutine();
    // Long enough for the overtaken load of row 3 to have shown its Next, had it still been able
    // to.
    Seconds(1.5);
    EXPECT_FALSE(NextShown()) << "the line loaded last has no Next";
}

TEST_F(UIGuildTest, ThePanelMovesUpThenAcrossInProportion) {
    auto* panel = window->GetComponent<UIGuildViewComponent>()->uiTransform->Find("Panel")->GetComponent<Platform::RectTransform>();
    ASSERT_NE(panel, nullptr);
    ASSERT_FLOAT_EQ(static_cast<Platform::Vec2>(panel->anchoredPosition).y, 0);
    ASSERT_FLOAT_EQ(panel->OffsetMin().x, 0);
    // The waits below fit a move of one second shared out by distance: 700 of 1000 units up take
    // 0.7 s, 300 across take 0.3 s. So 0.35 s is halfway up, 0.75 s just past the corner and 1.05
    // s past the end.
    UIGuildSystem::SetUIPosition(*window, 700, 300);
    Seconds(0.35);
    EXPECT_GT(static_cast<Platform::Vec2>(panel->anchoredPosition).y, 0);
    EXPECT_FLOAT_EQ(panel->OffsetMin().x, 0) << "across only once up";
    Seconds(0.4);
    EXPECT_NEAR(static_cast<Platform::Vec2>(panel->anchoredPosition).y, 700, 0.01);
    EXPECT_LT(panel->OffsetMin().x, 300);
    Seconds(0.3);
    EXPECT_NEAR(panel->OffsetMin().x, 300, 0.01);
}

TEST_F(UIGuildTest, TheFirstLinesNextOpensTheBoxPanelWithGetHalfASecondLater) {
    UIGuildSystem::Load(Ref<UIGuild>(*window), Row(1), true).Coroutine();
    // Lets the line finish typing first, so the click acts as Next on a complete line.
    Seconds(1);
    UIGuildSystem::OnClick(*window);
    game.RunFrames(1);
    EXPECT_TRUE(view->EG_FirstEquip()->GetNode().ActiveInHierarchy());
    ESGetBtn* get = view->ESGetBtn();
    auto shown = [&] { return ESGetBtnSystem::View(*get)->uiTransform->ActiveInHierarchy(); };
    EXPECT_FALSE(shown());
    // With the one frame above this makes 28 frames, about 0.47 s; the 0.1 s that follows brings
    // it to about 0.57 s, so the half second lies between the two checks.
    Seconds(0.45);
    EXPECT_FALSE(shown());
    Seconds(0.1);
    EXPECT_TRUE(shown());
    UIGuildSystem::OnBox(*window);
    EXPECT_TRUE(view->EG_FirstEquipAnimator()->GetBool("Open"));
}

TEST_F(UIGuildTest, TheTapBarsColoursDecayMarkAndFill) {
    struct Shade {
        double r;
        Platform::Color color;
    };
    const Platform::Color green = bar->colors[0], orange = bar->colors[1], red = bar->colors[2];
    // The colour holds green up to 0.4, blends evenly to orange at 0.6 and to red at 0.8, then
    // stays red. The values at 0.5 and 0.7 are the midpoints of the two blends.
    const Shade shades[] = {{0.4, green},
                            {0.5, {(green.r + orange.r) / 2, (green.g + orange.g) / 2, (green.b + orange.b) / 2, 1}},
                            {0.6, orange},
                            {0.7, {(orange.r + red.r) / 2, (orange.g + red.g) / 2, (orange.b + red.b) / 2, 1}},
                            {0.8, red},
                            {0.95, red}};
    for (const Shade& s : shades) {
        const Platform::Color c = ESTapProgressSystem::ColorAt(*bar, s.r);
        EXPECT_NEAR(c.r, s.color.r, 1e-5) << s.r;
        EXPECT_NEAR(c.g, s.color.g, 1e-5) << s.r;
        EXPECT_NEAR(c.b, s.color.b, 1e-5) << s.r;
    }
    // Text that can't be parsed gives white instead of failing.
    EXPECT_EQ(ESTapProgressSystem::ParseColor("not a colour"), Platform::Color::White());

    // A tap on another line feeds nothing.
    UIGuildSystem::Load(Ref<UIGuild>(*window), Row(7), false).Coroutine();
    UIGuildSystem::OnTap(*window);
    EXPECT_FALSE(bar->isShow);

    GuideComponent& guide = *GuideComponentSystem::Of(Client());
    // Set by hand, so that the tap counts for row 8 and the step to 9 can be seen further down.
    guide.curId = 8;
    UIGuildSystem::Load(Ref<UIGuild>(*window), Row(8), false).Coroutine();
    UIGuildSystem::OnTap(*window);
    // The bar is full at 20, and one tap adds two: 2 / 20 = 10 %. The first tick then takes one
    // back and leaves 1.
    EXPECT_EQ(ESTapProgressSystem::Describe(*bar), "tap bar 10% (green)");
    ESTapProgressSystem::Tick(*bar, 0.01f);
    EXPECT_EQ(bar->count, 1) << "the next frame takes one tap back";
    // Nothing more goes 0.29 s after the first tap was taken back; the next tick makes it 0.31 s
    // and the second goes.
    ESTapProgressSystem::Tick(*bar, 0.29f);
    EXPECT_EQ(bar->count, 1);
    ESTapProgressSystem::Tick(*bar, 0.02f);
    EXPECT_EQ(bar->count, 0) << "and one each TapReduceTime";

    // Count and progress are set together so that one short tick sees the bar at 13 of 20, 65 %,
    // without waiting for it to climb.
    bar->count = 13;
    bar->progress = 13;
    ESTapProgressSystem::Tick(*bar, 0.01f);
    EXPECT_EQ(guide.curId, 9) << "past 60 %";
    // At 70 % the bar is still past the mark, but the guide has already been moved on in this run
    // and stays at 9.
    bar->count = 14;
    bar->progress = 14;
    ESTapProgressSystem::Tick(*bar, 0.01f);
    EXPECT_EQ(guide.curId, 9) << "once a run";

    bar->count = 20;
    bar->progress = 20;
    ESTapProgressSystem::Tick(*bar, 0.01f);
    EXPECT_TRUE(bar->isMax);
    EXPECT_TRUE(GameStatsComponentSystem::GetBool(*UnitHelper::GetMyGameStats(Client()), GameStatsType::HasFinishSpeedUp));
    // From here the game's own frames move the bar, not direct ticks.
    Seconds(2.6);
    EXPECT_NEAR(ESTapProgressSystem::View(*bar)->E_ColorProgressImage()->FillAmount(), 0, 1e-4) << "drained over TapMaxTime - 0.5 s";
    EXPECT_FALSE(bar->isShow);
    // The drain has already cleared isShow; the fade and the hiding of the node come after it and
    // get their own wait.
    Seconds(1.1);
    EXPECT_FALSE(ESTapProgressSystem::View(*bar)->uiTransform->ActiveSelf()) << "faded and hidden";
    EXPECT_NEAR(bar->canvasGroup->alpha, 0, 1e-4);

    // Shown again: the count stays, the filled bar does nothing more.
    UIComponentSystem::HideWindow(*ui, &UIGuild::StaticType());
    UIComponentSystem::ShowWindow<UIGuild>(Ref<UIComponent>(*ui)).Coroutine();
    game.RunFrames(2);
    EXPECT_EQ(bar->count, 20);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

} // namespace

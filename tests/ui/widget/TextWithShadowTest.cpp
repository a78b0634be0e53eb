/*
 * Steps a shadowed text label through counting rolls, fades and a colour change, one frame at a
 * time. The tests make the widget, ask ESTextWithShadowSystem for a change and read the result
 * from the labels. A frame is 1/60 s, so the seconds of a roll times 60 give the frames it needs.
 */
#include "../WidgetFixture.h"

#include "platform/Graphics.h"

#include <cmath>
#include <cstdlib>

using namespace Quarvel;
using namespace uitest;

namespace {

// std::stoll stops at the first character that is no digit, so "1,000" would read as 1, and it
// throws when no number leads the text.
int64_t Number(ESTextWithShadow* text) { return std::stoll(uitest::WidgetTest::Text(text)); }
// The out-quad curve at time t of 1.
double OutQuad(double t) { return 1 - (1 - t) * (1 - t); }

TEST_F(WidgetTest, OverlappingRollsStopTheFirstAndFollowTheCurve) {
    ESTextWithShadow* text = Make<ESTextWithShadow>();
    ASSERT_NE(text, nullptr);
    KivTask<> first = ESTextWithShadowSystem::CountTo(Ref<ESTextWithShadow>(text), 0, 1000, 1.0f);
    game.RunFrames(30);
    const int64_t halfway = Number(text);
    // 30 frames are half of the roll, where the curve gives 0.75, so about 750 is due.
    EXPECT_LE(std::llabs(halfway - std::llround(1000 * OutQuad(0.5))), 20) << halfway;
    EXPECT_FALSE(first.IsCompleted());

    KivTask<> second = ESTextWithShadowSystem::CountTo(Ref<ESTextWithShadow>(text), 2000, 3000, 1.0f);
    EXPECT_EQ(Number(text), halfway); // the first roll stopped where it stood
    game.RunFrames(1);
    EXPECT_LE(std::llabs(Number(text) - 2000), 40) << Number(text);
    game.RunFrames(14);
    // At 15 of 60 frames the curve gives 1 - 0.75 * 0.75 = 0.4375, so about 2438 is due.
    EXPECT_LE(std::llabs(Number(text) - std::llround(2000 + 1000 * OutQuad(0.25))), 25) << Number(text);
    // The first call still ends after its own duration.
    game.RunFrames(20);
    // 65 frames have passed since the first call but 35 since the second.
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    game.RunFrames(40);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(Number(text), 3000);
}

TEST_F(WidgetTest, DisposedMidRollStopsQuietly) {
    ESTextWithShadow* text = Make<ESTextWithShadow>();
    ASSERT_NE(text, nullptr);
    Ref<ESTextWithShadow> held(text);
    Platform::Node* root = ESTextWithShadowSystem::View(*text)->uiTransform.Get();
    KivTask<> roll = ESTextWithShadowSystem::CountTo(held, 0, 100, 0.5f);
    game.RunFrames(5);
    // The roll is 5 frames into its 30, so the remaining 25 would fall on a disposed entity and a
    // destroyed node.
    text->Dispose();
    game.Host().Destroy(root);
    game.RunFrames(40);
    EXPECT_TRUE(roll.IsCompleted());
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(WidgetTest, FadeCompletesAtOnceWhileBothLabelsFade) {
    ESTextWithShadow* text = Make<ESTextWithShadow>();
    ASSERT_NE(text, nullptr);
    auto* view = ESTextWithShadowSystem::View(*text);
    KivTask<> fade = ESTextWithShadowSystem::FadeTo(*text, 0.0f, 0.5f);
    EXPECT_TRUE(fade.IsCompleted());
    game.RunFrames(15);
    for (Platform::TextLabel* label : {view->E_OutlineShadowText(), view->E_TextText()}) {
        EXPECT_GT(label->color.a, 0.0f);
        EXPECT_LT(label->color.a, 0.9f);
    }
    game.RunFrames(30);
    EXPECT_FLOAT_EQ(view->E_TextText()->color.a, 0.0f);
    EXPECT_FLOAT_EQ(view->E_OutlineShadowText()->color.a, 0.0f);
}

TEST_F(WidgetTest, ColourGoesToTheMainLabelOnly) {
    ESTextWithShadow* text = Make<ESTextWithShadow>();
    ASSERT_NE(text, nullptr);
    auto* view = ESTextWithShadowSystem::View(*text);
    // A copy by value, so the later comparison is with the colour before the change.
    const Platform::Color shadow = view->E_OutlineShadowText()->color;
    ESTextWithShadowSystem::SetColor(*text, Platform::Color{1, 0, 0, 1});
    EXPECT_FLOAT_EQ(view->E_TextText()->color.g, 0.0f);
    EXPECT_FLOAT_EQ(view->E_OutlineShadowText()->color.g, shadow.g);
}

} // namespace

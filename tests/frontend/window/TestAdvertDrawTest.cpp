// The test advert in the window: its panel is drawn over every window, dimming them, with its
// Close button, and goes when the advert ends.
#include "WindowTestSupport.h"
#include "platform/UiTestSupport.h"

#include "platform/Adverts.h"
#include "platform/Canvas.h"
#include "platform/TestAdvert.h"

using namespace windowtest;

namespace {

constexpr Color Red{0.9f, 0.1f, 0.1f, 1};

class TestAdvertDrawTest : public DrawingFixture {
protected:
    void SetUp() override {
        DrawingFixture::SetUp();
        Adverts::Instance().Reset();
        Adverts::Instance().SetAvailable(true);
        // A window of the top layer's order, filling the screen.
        Node* canvas = uitest::MakeCanvas(host, "Canvas");
        canvas->GetComponent<Canvas>()->sortingOrder = 4;
        uitest::MakeImage(canvas, "Window", {Width / 2, Height / 2}, {Width, Height})->color = Red;
    }
    void TearDown() override {
        Adverts::Instance().Reset();
        DrawingFixture::TearDown();
    }
};

TEST_F(TestAdvertDrawTest, ThePanelIsDrawnOverEveryWindowUntilTheAdvertEnds) {
    TestAdvert advert(host, Adverts::Instance());
    Draw();
    EXPECT_EQ(At(10, 10), ToRgb(Red)) << "no advert, no panel";

    ASSERT_TRUE(Adverts::Instance().ShowRewarded("vl_A", Adverts::Action{}, Adverts::Action{}));
    Draw();
    const Rgb dimmed = At(10, 10);
    EXPECT_LT(dimmed.r, 60) << "the backdrop dims the window: " << dimmed;
    EXPECT_TRUE(Near(At(Width / 2 - 150, Height * 0.3f), ToRgb({0.25f, 0.27f, 0.33f, 1}))) << "Close: " << At(Width / 2 - 150, Height * 0.3f);
    EXPECT_EQ(host.Pointers().TopmostAt({Width / 2 - 150, Height * 0.3f}), advert.Panel()->Find("Close"));

    host.RunFrames(static_cast<int>(TestAdvert::Seconds * 60) + 2, 1.0 / 60);
    Draw();
    EXPECT_EQ(advert.Panel(), nullptr);
    EXPECT_EQ(At(10, 10), ToRgb(Red)) << "the panel went with the advert";
}

} // namespace

// The banner across the top of the window: drawn while it has a text, gone once it is cleared.
#include "WindowTestSupport.h"
#include "frontend/window/Banner.h"

using namespace windowtest;

namespace {
class BannerTest : public DrawingFixture {
protected:
    void DrawWith(const Banner& banner) {
        window->BeginFrame();
        renderer->Draw(host);
        banner.Draw(*renderer);
        renderer->GetPainter().Submit();
        std::string why;
        ASSERT_TRUE(window->ReadPixels(pixels, why)) << why;
    }
    // The top strip of the target and the rest below it.
    int TopChanged() const { return Changed(0, Height - 40, Width, 40); }
    int BelowChanged() const { return Changed(0, 0, Width, Height - 80); }
};
} // namespace

TEST_F(BannerTest, ShownWhileItHasATextOnly) {
    Banner banner;
    DrawWith(banner);
    EXPECT_EQ(TopChanged(), 0) << "no text, no banner";

    banner.Set("the game cannot save: write error on /save/SaveFile1.data.tmp: No space left on device");
    DrawWith(banner);
    EXPECT_EQ(TopChanged(), static_cast<int>(Width) * 40) << "a strip over the whole width";
    EXPECT_EQ(BelowChanged(), 0) << "the game's screen below it stays visible";
    // The text shows on the strip: not every pixel of it is the strip's own colour.
    const Rgb strip = AtTarget(2, 2);
    int text = 0;
    for (float x = 0; x < Width; ++x)
        for (float y = 0; y < 40; ++y) text += AtTarget(x, y) == strip ? 0 : 1;
    EXPECT_GT(text, 50);

    banner.Set("");
    DrawWith(banner);
    EXPECT_EQ(TopChanged(), 0);
}

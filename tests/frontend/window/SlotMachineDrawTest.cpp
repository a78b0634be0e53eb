// The shipped slot machine drawn: each reel shows the one picture of its strip that stands in its
// frame, and nothing of the strip above or below it.
#include "WindowTestSupport.h"

#include "guides/view/SlotMachine.h"
#include "platform/AssetStore.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "support/TableAssets.h"
#include "ui/RegisterUI.h"

using namespace windowtest;

namespace {

class SlotMachineDrawTest : public DrawingFixture {};

TEST_F(SlotMachineDrawTest, EachReelShowsOnePictureInsideItsFrame) {
    host.Assets().SetRoot(TestSupport::DataDir());
    Quarvel::RegisterUIComponents(ComponentRegistry::Instance());
    Node* canvas = host.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    auto* asset = host.Assets().Load<Template>("ui/widgets/TigerMachine");
    ASSERT_NE(asset, nullptr);
    Node* machine = host.Assets().Instantiate(*asset, canvas);
    ASSERT_NE(machine, nullptr);
    machine->SetLocalScale({0.5f, 0.5f, 0.5f}); // 260 x 90 at the screen's middle: reels at x 115, 200, 285
    host.RunFrames(1);
    auto* slot = machine->GetComponent<Quarvel::SlotMachine>();
    ASSERT_NE(slot, nullptr);
    const int shown[3] = {0, 3, 1}; // blank, money, race coins
    const char* sprites[3] = {"ui/sprites/Icon/Slot/None", "ui/sprites/Icon/Slot/Money", "ui/sprites/Icon/Slot/SaiBi"};
    for (int k = 0; k < 3; ++k) slot->Reel(k)->reelContent->anchoredPosition = Vec2{0, 140.0f * static_cast<float>(shown[k])};
    Draw();
    const Rgb frame = ToRgb(Color{0x3A / 255.0f, 0x2A / 255.0f, 0x1A / 255.0f, 1});
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(sprites[k]);
        auto* sprite = host.Assets().Load<Sprite>(sprites[k]);
        ASSERT_NE(sprite, nullptr);
        const float x = 115 + 85 * static_cast<float>(k) - 30; // inside the reel's window, left of the caption
        // The window spans y 115 to 185: its picture fills it, top to bottom.
        EXPECT_TRUE(Near(At(x, 118), ToRgb(sprite->color))) << At(x, 118);
        EXPECT_TRUE(Near(At(x, 182), ToRgb(sprite->color))) << At(x, 182);
        // The strip goes on below the window (its next pictures) and is not drawn there.
        EXPECT_TRUE(Near(At(x, 109), frame)) << At(x, 109);
        EXPECT_EQ(At(x, 60), Background());
        EXPECT_EQ(At(x, 20), Background());
    }
}

} // namespace

// Every shipped window laid out at the game's screen size: no two shown controls overlap unless
// the template says the overlap is meant, and none reaches outside the screen.
#include "platform/Asset.h"
#include "platform/AssetStore.h"
#include "platform/Host.h"
#include "platform/TemplateBuilder.h"
#include "platform/TemplateParser.h"
#include "support/HeadlessGame.h"
#include "support/TableAssets.h"
#include "ui/UITemplateValidator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

constexpr Platform::Vec2 Screen{1242, 2688};

class WindowLayout : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.Boot()); }

    std::unique_ptr<Platform::Node> Build(const std::string& text) {
        Platform::TemplateParseResult parsed = Platform::TemplateParser::Parse(text, "test.ui");
        EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors[0]);
        if (!parsed.ok()) return nullptr;
        std::vector<std::string> errors, expanding;
        Platform::TemplateBuilder::Expand(game.Host().Assets(), *parsed.root, expanding, errors);
        std::unique_ptr<Platform::Node> root = Platform::TemplateBuilder::Build(*parsed.root, game.Host().Assets(), errors);
        EXPECT_TRUE(errors.empty()) << errors[0];
        return root;
    }

    TestSupport::HeadlessGame game;
};

TEST_F(WindowLayout, FindsOverlappingAndOffScreenControlsOnly) {
    // A: overlaps B. C lies inside D's button (nested: fine). E is meant to lie over B. F sticks
    // out at the top. G is hidden over A.
    auto window = Build(
        "W RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0)\n"
        "  A RectTransform(sizeDelta=200,100) Image Button position=0,0,0\n"
        "  B RectTransform(sizeDelta=200,100) Image Button position=150,50,0\n"
        "  D RectTransform(sizeDelta=300,300) Image Button position=0,-600,0\n"
        "    C RectTransform(sizeDelta=100,100) Image Button\n"
        "  E RectTransform(sizeDelta=100,100) Image Button OverlapMeant position=200,60,0\n"
        "  F RectTransform(sizeDelta=200,100) Image Button position=0,1320,0\n"
        "  G RectTransform(sizeDelta=200,100) Image Button position=0,0,0 active=false\n"
        "  Bar RectTransform(anchorMin=0,0 anchorMax=1,0 pivot=0.5,0 sizeDelta=0,200) HorizontalLayoutGroup(spacing=0 childControlWidth=false childControlHeight=false)\n"
        "    H RectTransform(sizeDelta=700,200) Image Button\n"
        "    I RectTransform(sizeDelta=700,200) Image Button\n");
    ASSERT_NE(window, nullptr);
    // The layout group puts I at 700..1400: past the right edge, beside H, not over it.
    EXPECT_EQ(UITemplateValidator::LayoutFaults(*window, Screen),
              (std::vector<std::string>{"W/A overlaps W/B", "W/F reaches outside the screen", "W/Bar/I reaches outside the screen"}));
}

TEST_F(WindowLayout, EveryShippedWindowLaysOutCleanly) {
    const std::filesystem::path folder = std::filesystem::path(TestSupport::DataDir()) / "ui" / "windows";
    int windows = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".ui") continue;
        const std::string path = "ui/windows/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        auto* asset = game.Host().Assets().Load<Platform::Template>(path);
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(UITemplateValidator::LayoutFaults(asset->Root(), Screen), std::vector<std::string>{});
        ++windows;
    }
    EXPECT_GE(windows, 17);
}

} // namespace

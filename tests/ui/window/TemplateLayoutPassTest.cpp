// Every shipped template, shown on a screen canvas, laid out by the frame's pass lands where a
// rebuild of everything lands, before and after each of its labels gets a longer text.
#include "platform/AssetStore.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Layout.h"
#include "platform/RectTransform.h"
#include "support/HeadlessGame.h"
#include "support/TableAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The four values that place a rectangle against its parent. The defaulted comparison is exact,
// with no tolerance, so the two passes must agree to the last digit.
struct RectState {
    Platform::Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta;
    bool operator==(const RectState&) const = default;
};

// Walks parent before children, in child order. A node without a RectTransform adds nothing, but
// its children are still visited. The same tree gives the same order, so two lists can be compared
// entry by entry.
void Record(const Platform::Node& node, std::vector<RectState>& out) {
    if (const Platform::RectTransform* r = node.Rect())
        out.push_back({r->anchorMin, r->anchorMax, r->anchoredPosition, r->sizeDelta});
    for (size_t i = 0; i < node.ChildCount(); ++i) Record(*node.Child(i), out);
}

std::vector<RectState> Rects(const Platform::Node& node) {
    std::vector<RectState> out;
    Record(node, out);
    return out;
}

class TemplateLayoutPass : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.Boot()); }
    TestSupport::HeadlessGame game;
};

TEST_F(TemplateLayoutPass, EveryShippedTemplateLaysOutAlikeByBothPasses) {
    Platform::Host& host = game.Host();
    Platform::Node* canvas = host.CreateNode("LayoutCheck");
    canvas->AddComponent<Platform::Canvas>();
    int templates = 0;
    for (const char* folder : {"windows", "widgets"}) {
        const std::filesystem::path dir = std::filesystem::path(TestSupport::DataDir()) / "ui" / folder;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".ui") continue;
            // Folder and file name without extension make the asset path: windows/UI_Loading.ui is
            // loaded as ui/windows/UI_Loading.
            const std::string path = std::string("ui/") + folder + "/" + entry.path().stem().string();
            SCOPED_TRACE(path);
            auto* asset = host.Assets().Load<Platform::Template>(path);
            ASSERT_NE(asset, nullptr);
            Platform::Node* copy = host.Assets().Instantiate(*asset, canvas);
            ASSERT_NE(copy, nullptr);
            // Round 0 compares the template as built and then lengthens its texts; round 1
            // compares the result of that.
            for (int round = 0; round < 2; ++round) {
                host.RunFrames(3);
                // Copied before the full rebuild, which works on the same rectangles and would
                // overwrite what the frame's pass had left.
                std::vector<RectState> byFrame = Rects(*copy);
                Platform::LayoutRebuilder::RebuildAllFull();
                EXPECT_TRUE(byFrame == Rects(*copy)) << (round == 0 ? "as built" : "with longer texts");
                for (Platform::TextLabel* label : copy->GetComponentsInChildren<Platform::TextLabel>(true))
                    label->SetText(label->Text() + " and more");
            }
            // Removed before the next template, so that the canvas holds one copy at a time.
            host.Destroy(copy);
            ++templates;
        }
    }
    // Guards against an empty or wrong folder, where the loops would compare nothing and the test
    // would pass.
    EXPECT_GE(templates, 40);
}

} // namespace

// Every shipped window laid out at the game's screen size: no two shown controls overlap unless
// the template says the overlap is meant, and none reaches outside the screen.
#include "core/Global.h"
#include "platform/Asset.h"
#include "platform/AssetStore.h"
#include "platform/Host.h"
#include "platform/RectTransform.h"
#include "platform/TemplateBuilder.h"
#include "platform/TemplateParser.h"
#include "support/TerminalGame.h"
#include "support/TableAssets.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "ui/window/UITemplateValidator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

// The template controls below hang from the middle of their parent unless they set anchors.
// Measured from the screen's centre, x therefore runs from -621 to 621 and y from -1344 to 1344.
constexpr Platform::Vec2 Screen{1242, 2688};

class WindowLayout : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no layout is judged on a game
    // that did not boot.
    void SetUp() override { ASSERT_TRUE(game.Boot()); }

    // Turns template text into a node tree in three steps: parse, expand, build. A parse failure
    // is reported and gives null, so callers check the result before using it. The checks are
    // EXPECT because gtest's ASSERT macros return without a value and cannot stand in a function
    // that returns one.
    std::unique_ptr<Platform::Node> Build(const std::string& text) {
        Platform::TemplateParseResult parsed = Platform::TemplateParser::Parse(text, "test.ui");
        EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors[0]);
        if (!parsed.ok()) return nullptr;
        std::vector<std::string> errors, expanding;
        Platform::TemplateBuilder::Expand(game.Host().Assets(), *parsed.root, expanding, errors);
        std::unique_ptr<Platform::Node> root = Platform::TemplateBuilder::Build(*parsed.root, game.Host().Assets(), errors);
        // The streamed message is evaluated only when the check fails, so errors[0] is read only
        // when there is an entry. Expansion and building share this one list.
        EXPECT_TRUE(errors.empty()) << errors[0];
        return root;
    }

    TestSupport::HeadlessGame game;
};

// Each control is a case of its own, placed so that it can break at most one rule. A covers x
// -100..100, y -50..50 and B covers x 50..250, y 0..100, so they share a 50 by 50 corner. F's top
// edge is at 1320 + 50 = 1370, past 1344. D's bottom edge and List's top edge meet at -750, which
// is not reported.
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
        "    I RectTransform(sizeDelta=700,200) Image Button\n"
        "  List RectTransform(sizeDelta=600,200) ScrollRect(content=Viewport/Content vertical=false) position=0,-850,0\n"
        "    Viewport RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0)\n"
        "      Content RectTransform(anchorMin=0,0.5 anchorMax=0,0.5 pivot=0,0.5 sizeDelta=1400,200)\n"
        "        J RectTransform(sizeDelta=200,200) Image Button position=400,0,0\n"
        "        K RectTransform(sizeDelta=200,200) Image Button position=650,0,0\n"
        "  Stuck RectTransform(sizeDelta=600,150) ScrollRect position=0,-1050,0\n"
        "    L RectTransform(sizeDelta=200,150) Image Button position=600,0,0\n");
    // In the list, Content starts at the left edge and is 1400 wide, so its middle is at 700. J
    // spans 1000..1200 of it and is reachable by scrolling; K spans 1250..1450 and passes the end.
    // L spans 500..700 from the screen's centre, past 621. The comparison is exact, so a missing,
    // additional or reordered fault fails the test.
    ASSERT_NE(window, nullptr);
    // The layout group puts I at 700..1400: past the right edge, beside H, not over it. J lies
    // off the screen on content its list scrolls in; K sticks out of that content; L's list has
    // no content to scroll.
    EXPECT_EQ(UITemplateValidator::LayoutFaults(*window, Screen),
              (std::vector<std::string>{"W/A overlaps W/B", "W/F reaches outside the screen", "W/Bar/I reaches outside the screen",
                                        "W/List/Viewport/Content/K lies beyond the content its list scrolls", "W/Stuck/L reaches outside the screen"}));
}

TEST_F(WindowLayout, EveryShippedWindowLaysOutCleanly) {
    // The folder is read from disk, so a newly added window is covered without changing this test.
    // Subfolders are not entered.
    const std::filesystem::path folder = std::filesystem::path(TestSupport::DataDir()) / "ui" / "windows";
    int windows = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".ui") continue;
        // Assets are loaded by path without extension: a file Shop.ui would be asked for as
        // ui/windows/Shop.
        const std::string path = "ui/windows/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        auto* asset = game.Host().Assets().Load<Platform::Template>(path);
        ASSERT_NE(asset, nullptr);
        // Comparing with an empty list, rather than testing for emptiness, prints the faults on
        // failure. EXPECT lets the loop go on to the remaining windows.
        EXPECT_EQ(UITemplateValidator::LayoutFaults(asset->Root(), Screen), std::vector<std::string>{});
        ++windows;
    }
    // Without a lower bound, a wrong or empty folder would pass with nothing checked.
    EXPECT_GE(windows, 17);
}

// The workshop and the garage as a player reaches them, filled with their cards.
class PlayedWindowLayout : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start());
        // Parts of level 5 on the car open the workshop and the garage.
        for (const char* line : {"SetMoney 500000", "CreateItem 1005", "CreateItem 2005", "CreateItem 3005", "wait 1", "drag \"Frame level 5\" car",
                                 "wait 1", "drag \"Engine level 5\" car", "wait 1", "drag \"Wheels level 5\" car", "wait 2",
                                 "Workshop", "wait 2"})
            Run(line);
    }
    // The front end goes while the rest of the fixture still exists, since gtest calls TearDown
    // before destroying the fixture.
    void TearDown() override { front.reset(); }

    // ASSERT leaves only this function, so the tests wrap their calls in ASSERT_NO_FATAL_FAILURE
    // to stop at the first command that fails.
    void Run(const std::string& line) {
        const TerminalFrontEnd::Result result = front->Execute(line);
        ASSERT_TRUE(result.ok) << line << ": " << result.why;
    }
    // Searches under the normal root only; the currency bar is looked up through uiFixedRoot
    // instead. The window has to be open already.
    Platform::Node& Shown(const char* window) {
        Platform::Node* node = Global::Instance()->uiNormalRoot->Find(window);
        EXPECT_NE(node, nullptr) << window;
        return *node;
    }

};

TEST_F(PlayedWindowLayout, TheWorkshopPageOfCardsScrollsClearOfTheEquippedRow) {
    ASSERT_NO_FATAL_FAILURE(Run("press UI_Refit/Panel/EG_Store/EG_SheetBg/Tabs/ES_TabsToggleTail/E_NoSelect"));
    ASSERT_NO_FATAL_FAILURE(Run("wait 1"));
    Platform::Node& refit = Shown("UI_Refit");
    ASSERT_NE(refit.Find("Panel/EG_Store/EG_StoreItemGroup/Viewport/EG_StoreItemContent"), nullptr);
    // The exact count keeps an empty page, which has nothing to overlap, from passing the layout
    // check.
    EXPECT_EQ(refit.Find("Panel/EG_Store/EG_StoreItemGroup/Viewport/EG_StoreItemContent")->ChildCount(), 4u);
    EXPECT_EQ(UITemplateValidator::LayoutFaults(refit, Screen), std::vector<std::string>{});
    // Only the open page's tab shows its selected look.
    const Platform::Node* tabs = refit.Find("Panel/EG_Store/EG_SheetBg/Tabs");
    // The expected value is true for the Tail tab alone. Building a std::string makes == compare
    // the text, not the pointers.
    for (const char* tab : {"ES_TabsToggleGlobal", "ES_TabsToggleTail", "ES_TabsToggleExhaust", "ES_TabsToggleRoof", "ES_TabsToggleSeat"})
        EXPECT_EQ(tabs->Find(std::string(tab) + "/E_Select")->ActiveInHierarchy(), std::string(tab) == "ES_TabsToggleTail") << tab;
}

TEST_F(PlayedWindowLayout, TheGarageListStartsBelowTheCurrencyBar) {
    ASSERT_NO_FATAL_FAILURE(Run("Garage"));
    ASSERT_NO_FATAL_FAILURE(Run("wait 2"));
    Platform::Node& garage = Shown("UI_Garage");
    EXPECT_EQ(UITemplateValidator::LayoutFaults(garage, Screen), std::vector<std::string>{});
    const Platform::Node* list = garage.Find("E_ScrollView");
    // The bar hangs under another root, so the fault check on the garage cannot see it against the
    // list. World corners put both in one coordinate space.
    const Platform::Node* bar = Global::Instance()->uiFixedRoot->Find("UI_CurrencyBar/Panel");
    ASSERT_TRUE(list != nullptr && bar != nullptr);
    Platform::Vec3 listCorners[4], barCorners[4];
    list->Rect()->GetWorldCorners(listCorners);
    bar->Rect()->GetWorldCorners(barCorners);
    // Corner 1 is the top left and corner 0 the bottom left, with y growing upwards. Equal values
    // pass, so the two may touch.
    EXPECT_LE(listCorners[1].y, barCorners[0].y) << "the list's top edge against the bar's bottom edge";
}

} // namespace

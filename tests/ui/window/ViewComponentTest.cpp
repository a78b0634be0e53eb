/*
 * Tests the layer that ties template nodes to code: the search for nodes by name or path, views
 * that cache their elements and own their widgets, the button that repeats while held, scaling to
 * a parent, and listeners that replace one another. Nodes are mostly built by hand, and the host
 * steps the frames and delivers the presses. The view attributes describe which elements a
 * template needs; the validator checks templates against them and the skeleton writer makes
 * templates from them, so one test feeds the writer's output to the validator.
 */
#include "../TestViews.h"

#include "platform/PointerRouter.h"
#include "ui/widget/UIButton.h"
#include "ui/window/UIFindHelper.h"
#include "ui/UIScaleToFitParent.h"
#include "support/TempFolder.h"
#include "ui/window/UITemplateSkeleton.h"
#include "ui/window/UITemplateValidator.h"
#include "ui/widget/UIWidgetHelper.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace Quarvel;
using namespace uitest;
using Platform::Node;
namespace fs = std::filesystem;

namespace {

TEST(FindDeepChild, DirectPathFirstThenDepthFirst) {
    // root: A/A1/E_Text (depth 3 below the first child), B/E_Text (depth 2 below the second).
    std::unique_ptr<Node> root = Node::CreateDetached("root");
    Node* a = root->AddChild("A");
    Node* deepFirst = a->AddChild("A1")->AddChild("E_Text");
    Node* b = root->AddChild("B");
    Node* shallowSecond = b->AddChild("E_Text");
    // Holds the E_Title node, not Panel, as the second AddChild returns the child it made.
    Node* panelInB = b->AddChild("Panel")->AddChild("E_Title");

    // The whole branch under A is searched before B, so the deeper node in A wins over the nearer
    // one in B.
    EXPECT_EQ(UIFindHelper::FindDeepChild(*root, "E_Text"), deepFirst);
    EXPECT_EQ(UIFindHelper::FindDeepChild(*root, "Panel/E_Title"), panelInB);
    // There is no A1 directly under the root. The path is tried again from the nodes further down
    // and matches from A.
    EXPECT_EQ(UIFindHelper::FindDeepChild(*root, "A1/E_Text"), deepFirst);
    EXPECT_EQ(UIFindHelper::FindDeepChild(*b, "E_Text"), shallowSecond);
    EXPECT_EQ(UIFindHelper::FindDeepChild(*root, "Nope"), nullptr);
    EXPECT_EQ(UIFindHelper::FindDeepChild<Platform::TextLabel>(*root, "E_Text"), nullptr); // found, but no label

    Node* direct = root->AddChild("E_Text");
    direct->AddComponent<Platform::TextLabel>();
    // The new child was added last and still wins, because the direct path is tried before any
    // branch is searched.
    EXPECT_EQ(UIFindHelper::FindDeepChild(*root, "E_Text"), direct);
    EXPECT_EQ(UIFindHelper::FindDeepChild<Platform::TextLabel>(*root, "E_Text"), direct->GetComponent<Platform::TextLabel>());
}

class ViewComponentTest : public ViewTest {
protected:
    // Shows the window and attaches its view to the UITestA component, not to the UIWindow that
    // holds it. The view then finds its root by itself, which the first test checks against the
    // window's transform.
    UITestAViewComponent* ShowViewA() {
        UIWindow* window = ShowNow<UITestA>();
        return window->GetComponent<UITestA>()->AddComponent<UITestAViewComponent>();
    }
};

TEST_F(ViewComponentTest, WindowViewFindsAndCachesItsElements) {
    UITestAViewComponent* view = ShowViewA();
    Node* root = UIComponentSystem::GetWindow(*ui, &UITestA::StaticType())->UITransform();
    ASSERT_EQ(view->uiTransform.Get(), root);

    Platform::Button* close = view->E_CloseButtonButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->NodePtr(), root->Find("E_CloseButton"));
    EXPECT_EQ(view->EG_PanelGroup(), root->Find("Panel/EG_Panel")->Rect());
    EXPECT_EQ(view->E_TitleLabel()->Text(), "title");
    EXPECT_EQ(view->ES_Later(), root->Find("ES_Later"));

    // Cached: a renamed object is still the element.
    close->GetNode().SetName("Renamed");
    EXPECT_EQ(view->E_CloseButtonButton(), close);
    // Gone: searched again, and found anew under the name.
    host.Destroy(&close->GetNode());
    // The cached button went with its node, so the view searches again and gives null. Once a node
    // of that name has its button, the next call finds it without any reset of the view.
    EXPECT_EQ(view->E_CloseButtonButton(), nullptr);
    Node* again = root->AddChild("E_CloseButton");
    auto* button = again->AddComponent<Platform::Button>();
    EXPECT_EQ(view->E_CloseButtonButton(), button);
    // Looking for an element that is not there is no error: it gives null and logs nothing, unlike
    // a view that has no root.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(ViewComponentTest, WidgetIsMadeOnceAndDisposedWithTheView) {
    UITestAViewComponent* view = ShowViewA();
    ESTestBadge* badge = view->ESTestBadge();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(view->ESTestBadge(), badge);
    // The widget is a child of the view, which ties its life to the view's.
    EXPECT_EQ(badge->Parent(), view);
    auto* badgeView = badge->GetComponent<ESTestBadgeViewComponent>();
    ASSERT_NE(badgeView, nullptr);
    EXPECT_EQ(badgeView->uiTransform.Get(), view->uiTransform->Find("ES_TestBadge"));
    EXPECT_EQ(badgeView->E_LabelLabel()->Text(), "0");

    Ref<ESTestBadge> held(badge);
    // Disposes the widget and clears the view's root as well. The element lookup that follows has
    // nothing to search, so it gives null and accounts for the single error.
    view->DestroyWidget();
    EXPECT_TRUE(held->IsDisposed());
    EXPECT_FALSE(view->uiTransform);
    EXPECT_EQ(view->E_CloseButtonButton(), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "uiTransform is null."), 1);
}

TEST_F(ViewComponentTest, ClosingTheWindowDisposesItsWidgets) {
    UITestAViewComponent* view = ShowViewA();
    Ref<ESTestBadge> badge(view->ESTestBadge());
    // Another way to the same end: the test does not call DestroyWidget, so closing the window has
    // to take the widget along.
    Close<UITestA>();
    EXPECT_TRUE(badge->IsDisposed());
}

TEST_F(ViewComponentTest, ViewWithoutRootLogsAndYieldsNothing) {
    auto* owner = client->AddChild<TestContext>();
    // The cast gives the null the type Node*, so it is passed as a root that is missing and not as
    // a bare nullptr.
    auto* view = owner->AddComponent<ESTestBadgeViewComponent>(static_cast<Node*>(nullptr));
    EXPECT_EQ(view->E_LabelLabel(), nullptr);
    EXPECT_EQ(view->E_LabelLabel(), nullptr);
    // Two lookups, two errors: the failed result is not cached, and each call reports the missing
    // root again.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "uiTransform is null."), 2);
}

TEST_F(ViewComponentTest, MissingWidgetObjectIsLoggedOnce) {
    UITestAViewComponent* view = ShowViewA();
    host.Destroy(view->uiTransform->Find("ES_TestBadge"));
    // The widget is made although its object is gone, so callers get a usable pointer. It is
    // cached too, which is why the second call adds no second error. Its own view has no root,
    // though, so its label is null and that lookup logs an error of its own.
    ESTestBadge* badge = view->ESTestBadge();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(view->ESTestBadge(), badge);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "UITestAViewComponent: no widget object at ES_TestBadge"), 1);
    EXPECT_EQ(badge->GetComponent<ESTestBadgeViewComponent>()->E_LabelLabel(), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "uiTransform is null."), 1);
}

// A button on the Normal layer with its down and up actions counted.
class UIButtonTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        node = layers[1]->AddChild("Hold");
        // The image and the size of 200 by 200 give the pointer something to hit.
        node->AddComponent<Platform::Image>();
        node->Rect()->sizeDelta = {200, 200};
        button = node->AddComponent<UIButton>();
        button->enableLongPress = true;
        // Notes the time since the press and not just a count, so a test can check when the
        // actions came as well as how many.
        button->pointDownAction.AddListener([this] { downs.push_back(host.Time() - pressedAt); });
        button->pointUpAction.AddListener([this] { ++ups; });
    }
    void Press() {
        // Set before the finger goes down, because the first action may run inside that call and
        // would otherwise be measured from the press before.
        pressedAt = host.Time();
        host.Pointers().FingerDown(0, host.Pointers().ScreenPointOf(*node));
    }
    void Release() { host.Pointers().FingerUp(0, host.Pointers().ScreenPointOf(*node)); }
    // Turns seconds into frames at 60 a second, so 3.5 becomes 210 frames. Rounding keeps a
    // product just below a whole number from losing a frame.
    void Hold(double seconds) { host.RunFrames(static_cast<int>(std::lround(seconds * 60))); }

    Node* node = nullptr;
    UIButton* button = nullptr;
    double pressedAt = 0;
    std::vector<double> downs; // seconds after the press
    int ups = 0;
};

TEST_F(UIButtonTest, LongPressRepeatsOnGameTime) {
    struct Case {
        const char* what;
        bool longPress;
        double hold;
        std::vector<double> downs;
    };
    // The first action comes with the press, the second after 3 seconds, then one a second. Held
    // for 5.5 seconds this gives 0, 3, 4 and 5; a release at 2 seconds comes before the second
    // action. With the long press off only the first is left.
    const Case cases[] = {
        {"released before the long press", true, 2.0, {0}},
        {"held past it", true, 3.5, {0, 3}},
        {"held on", true, 5.5, {0, 3, 4, 5}},
        {"long press off", false, 5.5, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        downs.clear();
        ups = 0;
        button->enableLongPress = c.longPress;
        Press();
        Hold(c.hold);
        Release();
        // Must stop the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(downs.size(), c.downs.size());
        // Actions fall on frames, so the times may be off by up to two and a half of them, about
        // 0.04 seconds.
        for (size_t i = 0; i < downs.size(); ++i) EXPECT_NEAR(downs[i], c.downs[i], 2.5 / 60) << i;
        EXPECT_EQ(ups, 1);
        EXPECT_FALSE(button->IsLongPress());
        Hold(2); // nothing goes on after the release
        EXPECT_EQ(downs.size(), c.downs.size());
    }
}

TEST_F(UIButtonTest, DisablingStopsTheRepetition) {
    Press();
    Hold(3.5);
    ASSERT_EQ(downs.size(), 2u);
    // The finger stays down throughout. Without the stop, these 3 seconds would bring the actions
    // at 4, 5 and 6. Disabling ends the press without an up action, and enabling the node again
    // does not pick it up.
    node->SetActive(false);
    Hold(3);
    EXPECT_EQ(downs.size(), 2u);
    EXPECT_EQ(ups, 0);
    node->SetActive(true);
    Hold(3);
    EXPECT_EQ(downs.size(), 2u);
}

TEST_F(ViewTest, ScaleToFitParent) {
    struct Case {
        Platform::Vec2 parent;
        float scale;
    };
    // The expected scale is the smaller of width / 1242 and height / 2688, at most 1. So 621 wide
    // gives 0.5, 2484 wide stays at 1, 1344 high gives 0.5, and a width of 0 gives 0.
    const Case cases[] = {{{621, 2688}, 0.5f}, {{1242, 2688}, 1}, {{2484, 2688}, 1}, {{1242, 1344}, 0.5f}, {{0, 2688}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parent.x << " x " << c.parent.y);
        Node* parent = layers[1]->AddChild("Parent");
        parent->AddComponent<Platform::RectTransform>()->sizeDelta = c.parent;
        Node* child = parent->AddChild("Fit");
        child->AddComponent<Platform::RectTransform>();
        auto* fit = child->AddComponent<UIScaleToFitParent>();
        // The position is scaled along with the child: posY 100 at a scale of 0.5 ends at 50.
        fit->fitPosY = true;
        fit->posY = 100;
        host.RunFrames(1);
        EXPECT_FLOAT_EQ(child->LocalScale().x, c.scale);
        EXPECT_FLOAT_EQ(child->LocalScale().y, c.scale);
        EXPECT_FLOAT_EQ(child->Rect()->anchoredPosition.Get().y, c.scale * 100);
        // One fit is switched off before the other goes on, since both would move the same child
        // vertically.
        fit->fitPosY = false;
        fit->fitBottom = true;
        fit->bottom = 40;
        // Read before the frame runs, because at a scale of 0 the bottom edge must stay where it
        // was. Otherwise it is scaled like the position: 40 at 0.5 gives 20.
        float before = child->Rect()->OffsetMin().y;
        host.RunFrames(1);
        EXPECT_FLOAT_EQ(child->Rect()->OffsetMin().y, c.scale != 0 ? c.scale * 40 : before);
        host.Destroy(parent);
    }
}

TEST_F(ViewTest, ValidatorNamesWindowElementAndPath) {
    // Stays empty if the view is not registered, and the comparison below then fails.
    std::vector<std::string> faults;
    for (const UIViewAttribute* view : UITemplateValidator::Views()) {
        if (view->ViewName != "UITestBViewComponent") continue;
        faults = UITemplateValidator::Validate(*view, host.Assets(), *keys);
    }
    // The validator goes on after a fault and reports all four in one run. The comparison fixes
    // their order as well as their wording.
    const std::vector<std::string> expected = {
        "window UI_TestB (UITestBViewComponent), element E_MissingButton at E_Missing: no object at that path",
        "window UI_TestB (UITestBViewComponent), element E_LabelButton at E_Label: the object has no Platform::Button (control)",
        "window UI_TestB (UITestBViewComponent), element E_DeepButton at E_Deep: no object at that path",
        "window UI_TestB (UITestBViewComponent), element ESOrphan at ES_Orphan: the widget class ESOrphan has no template",
    };
    EXPECT_EQ(faults, expected);
}

TEST_F(ViewTest, ValidatorPassesTheGoodTestTemplates) {
    for (const UIViewAttribute* view : UITemplateValidator::Views()) {
        // This view is left out because its template is faulty on purpose; the test above expects
        // its faults.
        if (view->ViewName == "UITestBViewComponent") continue;
        // The game's own views have their templates in the shipped data, checked at start-up.
        if (view->ViewName != "UITestAViewComponent" && view->ViewName != "ESTestBadgeViewComponent") continue;
        SCOPED_TRACE(view->ViewName);
        EXPECT_EQ(UITemplateValidator::Validate(*view, host.Assets(), *keys), std::vector<std::string>{});
    }
}

} // namespace

namespace {

// Gives the first registered view of that name or null, so the tests check the result before they
// use it.
const UIViewAttribute* ViewNamed(const std::string& name) {
    for (const UIViewAttribute* view : UITemplateValidator::Views())
        if (view->ViewName == name) return view;
    return nullptr;
}

TEST_F(ViewTest, SkeletonListsEveryElementAtItsPath) {
    const UIViewAttribute* view = ViewNamed("UITestAViewComponent");
    ASSERT_NE(view, nullptr);
    // Two spaces of indent stand for one level. Panel is written once as the parent that EG_Panel
    // and E_Title share, and the widget appears as a reference to its own template with @, not as
    // a copy of its contents.
    EXPECT_EQ(UITemplateSkeleton::Write(*view), "# the template of UITestAViewComponent\n"
                                                 "UI_TestA RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0)\n"
                                                 "  E_CloseButton Image Button\n"
                                                 "  Panel RectTransform\n"
                                                 "    EG_Panel RectTransform\n"
                                                 "    E_Title TextLabel\n"
                                                 "  ES_TestBadge @ESTestBadge\n"
                                                 "  ES_Later RectTransform\n");
}

TEST_F(ViewTest, SkeletonsPassTheValidator) {
    TestSupport::TempFolder data("vorlane-skeleton");
    fs::create_directories(fs::path(data.Path()) / "ui/windows");
    fs::create_directories(fs::path(data.Path()) / "ui/widgets");
    fs::create_directories(fs::path(data.Path()) / "ui/keys");
    // The star carries the rest of the key over into the path, so UI_TestA leads to
    // ui/windows/UI_TestA.
    std::ofstream(fs::path(data.Path()) / "ui/keys/ui.keys") << "UI_* ui/windows/UI_*\n";
    const UIViewAttribute* window = ViewNamed("UITestAViewComponent");
    const UIViewAttribute* widget = ViewNamed("ESTestBadgeViewComponent");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(widget, nullptr);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the asset store reads it.
    std::ofstream(fs::path(data.Path()) / "ui/windows/UI_TestA.ui") << UITemplateSkeleton::Write(*window);
    std::ofstream(fs::path(data.Path()) / "ui/widgets/ESTestBadge.ui") << UITemplateSkeleton::Write(*widget);

    // From here the assets come from the temporary folder. The folder was filled first, so the
    // templates and the key list are in place when they are asked for.
    host.Assets().SetRoot(data.Path());
    // The detached node owns the key container, so it has to live until both validations are done.
    std::unique_ptr<Node> holder = Node::CreateDetached("Keys");
    auto* skeletonKeys = holder->AddComponent<ResourcesReferenceContainer>();
    skeletonKeys->Load(data.Path());
    EXPECT_EQ(UITemplateValidator::Validate(*window, host.Assets(), *skeletonKeys), std::vector<std::string>{});
    EXPECT_EQ(UITemplateValidator::Validate(*widget, host.Assets(), *skeletonKeys), std::vector<std::string>{});
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

} // namespace

namespace {

// A global, because the listeners are plain functions and have no test object to write to. A test
// that uses it sets it to 0 first.
int g_clicks = 0;
KivTask<> CountClick() {
    ++g_clicks;
    co_return;
}
// Adds 10 where the other adds 1, so the sum tells which listener ran.
KivTask<> CountTen() {
    g_clicks += 10;
    co_return;
}

TEST_F(ViewTest, AsyncListenerReplacesTheOthers) {
    Node* node = layers[1]->AddChild("Button");
    node->AddComponent<Platform::Image>();
    auto* button = node->AddComponent<Platform::Button>();
    int plain = 0;
    button->onClick.AddListener([&plain] { ++plain; });
    g_clicks = 0;
    UIWidgetHelper::AddListenerAsync(*button, &CountClick);
    ASSERT_TRUE(host.Pointers().Press(node).Clicked());
    ASSERT_TRUE(host.Pointers().Press(node).Clicked());
    EXPECT_EQ(g_clicks, 2);
    // The listener added in the plain way was dropped when the async one came, so two presses left
    // it at 0.
    EXPECT_EQ(plain, 0);
    UIWidgetHelper::AddListenerAsync(*button, &CountTen);
    ASSERT_TRUE(host.Pointers().Press(node).Clicked());
    // 2 from before and 10 from this press. Had the first async listener stayed, the sum would be
    // 13.
    EXPECT_EQ(g_clicks, 12);
    EXPECT_EQ(button->onClick.ListenerCount(), 1u);
}

} // namespace

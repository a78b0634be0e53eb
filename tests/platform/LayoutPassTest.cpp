// The frame's layout pass lays out only what changed, and lands where a rebuild of everything
// would have.
#include "UiTestSupport.h"

#include "platform/AssetStore.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Layout.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Counts the node itself and, below it, those with no inactive node on the way, which is what a
// layout of that subtree should visit. A row with two active labels gives 3; hiding one of them
// gives 2. The node passed in counts whether it is active or not.
size_t CountActive(const Node& node) {
    size_t n = 1;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (node.Child(i)->ActiveSelf()) n += CountActive(*node.Child(i));
    return n;
}

// The counter is a running total, so the visits of one frame are the difference around it. Changes
// made before the call are laid out by this frame and counted.
size_t VisitsOfFrame(Host& host) {
    size_t before = LayoutRebuilder::VisitedNodes();
    host.RunFrames(1);
    return LayoutRebuilder::VisitedNodes() - before;
}

TextLabel* Label(Node* parent, const std::string& name, const std::string& text) {
    Node* node = uitest::Box(parent, name, {0, 0}, {10, 10});
    auto* label = node->AddComponent<TextLabel>();
    label->SetText(text);
    return label;
}

// Panel (no group) holding two rows side by side: labels in the first, a label and a sprite image
// in the second.
struct TwoRows {
    Node* canvas;
    Node* rowA;
    Node* rowB;
    TextLabel* first;
    TextLabel* second;
    Image* icon;
    explicit TwoRows(Host& host) {
        host.Assets().SetRoot(uitest::DataDir());
        canvas = uitest::MakeCanvas(host, "Canvas");
        Node* panel = uitest::Box(canvas, "Panel", {600, 1300}, {1000, 1000});
        rowA = uitest::Box(panel, "RowA", {0, 0}, {800, 100});
        rowB = uitest::Box(panel, "RowB", {0, 200}, {800, 100});
        for (Node* row : {rowA, rowB}) {
            auto* h = row->AddComponent<HorizontalLayoutGroup>();
            // With the group controlling widths, a label's text decides its width and so the
            // position of what follows it; this is what lets a text change be seen in the layout.
            h->childControlWidth = true;
            h->spacing = 10;
        }
        first = Label(rowA, "First", "abc");
        second = Label(rowA, "Second", "de");
        Label(rowB, "Other", "xyz");
        icon = uitest::Box(rowB, "Icon", {0, 0}, {10, 10})->AddComponent<Image>();
        icon->sprite = host.Assets().Load<Sprite>("ui/sprites/T_钱");
    }
};

TEST(LayoutPassTest, AFrameWithoutChangesVisitsNoNode) {
    Host host;
    TwoRows ui(host);
    EXPECT_GT(VisitsOfFrame(host), 0u);
    host.RunFrames(2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(VisitsOfFrame(host), 0u) << "frame " << i;
    // Setting what is already there changes nothing either.
    ui.first->SetText("abc");
    ui.rowA->Rect()->sizeDelta = Vec2{800, 100};
    ui.rowA->GetComponent<HorizontalLayoutGroup>()->spacing = 10;
    ui.rowB->SetActive(true);
    EXPECT_EQ(VisitsOfFrame(host), 0u);
}

TEST(LayoutPassTest, ALabelsNewTextLaysOutOnlyItsRow) {
    Host host;
    TwoRows ui(host);
    host.RunFrames(3);
    float secondX = ui.second->GetNode().Rect()->anchoredPosition.Get().x;
    ui.first->SetText("abcdef");
    // The row and its two labels make 3 visits; the panel and the other row must stay out.
    EXPECT_EQ(VisitsOfFrame(host), CountActive(*ui.rowA));
    // The wider first label pushes the second one right by three characters of 0.6 em.
    EXPECT_NEAR(ui.second->GetNode().Rect()->anchoredPosition.Get().x - secondX, 3 * 0.6f * ui.first->fontSize, 1e-3);
    // Moving the second label is itself a write to a rect inside a group. The pass has to come to
    // rest after such writes of its own and not mark the row again in each frame.
    host.RunFrames(2);
    EXPECT_EQ(VisitsOfFrame(host), 0u);
}

TEST(LayoutPassTest, WhatMarksALayout) {
    enum Laid { Nothing, RowA, RowB, Everything }; // what the next frame lays out
    struct Case {
        const char* what;
        std::function<void(TwoRows&)> change;
        Laid laid;
    };
    const std::vector<Case> cases = {
        {"a row's size", [](TwoRows& u) { u.rowA->Rect()->sizeDelta = Vec2{700, 100}; }, RowA},
        {"a row's anchors", [](TwoRows& u) { u.rowB->Rect()->SetAnchors({0, 0}, {1, 0}); }, RowB},
        {"a label's position in its group", [](TwoRows& u) { u.second->GetNode().Rect()->anchoredPosition = Vec2{5, 5}; }, RowA},
        {"a row moving (no group above)", [](TwoRows& u) { u.rowB->Rect()->anchoredPosition = Vec2{5, 5}; }, Nothing},
        {"a group's spacing", [](TwoRows& u) { u.rowB->GetComponent<HorizontalLayoutGroup>()->spacing = 20; }, RowB},
        {"a label hidden", [](TwoRows& u) { u.first->GetNode().SetActive(false); }, RowA},
        {"a child added", [](TwoRows& u) { u.rowB->AddChild("New")->AddComponent<RectTransform>(); }, RowB},
        {"a child destroyed", [](TwoRows& u) { Host::Instance()->Destroy(&u.second->GetNode()); }, RowA},
        {"children reordered", [](TwoRows& u) { u.second->GetNode().SetAsFirstSibling(); }, RowA},
        {"a layout element", [](TwoRows& u) { u.first->GetNode().AddComponent<LayoutElement>()->preferredWidth = 300; }, RowA},
        {"a label disabled", [](TwoRows& u) { u.second->SetEnabled(false); }, RowA},
        {"a group disabled", [](TwoRows& u) { u.rowA->GetComponent<HorizontalLayoutGroup>()->SetEnabled(false); }, RowA},
        {"a label's font size", [](TwoRows& u) { u.first->fontSize = 48; }, RowA},
        {"a label's rich text", [](TwoRows& u) { u.second->richText = false; }, RowA},
        {"an image's sprite", [](TwoRows& u) { u.icon->sprite = Host::Instance()->Assets().Load<Sprite>("ui/sprites/T_广告"); }, RowB},
        {"an image's sprite cleared", [](TwoRows& u) { u.icon->sprite = nullptr; }, RowB},
        {"an image's sprite unloaded", [](TwoRows&) { Host::Instance()->Assets().Unload("ui/sprites/T_钱", AssetType::Sprite); }, RowB},
        {"the canvas's render mode", [](TwoRows& u) { u.canvas->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace; }, Everything},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that the Host of one case is gone before the next is made; a
        // second one alive at the same time would throw.
        Host host;
        TwoRows ui(host);
        host.RunFrames(3);
        c.change(ui);
        size_t visits = VisitsOfFrame(host);
        // Counted after the change and its frame, hence on the tree as it now stands: with a label
        // hidden or destroyed RowA expects 2, with a child added RowB expects 4. Disabling a label
        // leaves its node active, so that case still expects 3.
        size_t expected = 0;
        if (c.laid == RowA) expected += CountActive(*ui.rowA);
        if (c.laid == RowB) expected += CountActive(*ui.rowB);
        if (c.laid == Everything) expected = CountActive(*ui.canvas);
        EXPECT_EQ(visits, expected);
    }
}

// ---- the same random changes to two equal trees: one laid out by the frame's pass, one rebuilt whole

struct RandomTree {
    std::vector<Node*> nodes;
    std::vector<TextLabel*> labels;

    // Equal seeds give equal trees: the random draws happen in the same order in both, so nodes[i]
    // and labels[i] are counterparts. A draw added or skipped for just one tree would shift what
    // follows.
    void Grow(Node* root, unsigned seed) {
        std::mt19937 rng(seed);
        nodes.push_back(root);
        for (int i = 0; i < 40; ++i) {
            Node* parent = nodes[rng() % nodes.size()];
            Node* node = parent->AddChild(std::string(1, 'N').append(std::to_string(i)));
            auto* rect = node->AddComponent<RectTransform>();
            rect->sizeDelta = Vec2{static_cast<float>(20 + rng() % 200), static_cast<float>(20 + rng() % 200)};
            if (rng() % 3 == 0) rect->SetAnchors({0, 0}, {1, 1});
            switch (rng() % 6) {
            case 0: {
                auto* v = node->AddComponent<VerticalLayoutGroup>();
                v->childControlHeight = rng() % 2 == 0;
                v->childControlWidth = rng() % 2 == 0;
                v->childForceExpandWidth = rng() % 2 == 0;
                v->spacing = static_cast<float>(rng() % 10);
                break;
            }
            case 1: {
                auto* h = node->AddComponent<HorizontalLayoutGroup>();
                h->childControlWidth = rng() % 2 == 0;
                h->childForceExpandWidth = rng() % 2 == 0;
                h->padding = Padding{1, 2, 3, 4};
                break;
            }
            case 2: node->AddComponent<GridLayoutGroup>()->cellSize = Vec2{30, 40}; break;
            case 3: labels.push_back(node->AddComponent<TextLabel>()); labels.back()->SetText(std::string(rng() % 8, 'x')); break;
            default: break;
            }
            if (rng() % 4 == 0) {
                auto* fitter = node->AddComponent<ContentSizeFitter>();
                fitter->horizontalFit = FitMode::PreferredSize;
                fitter->verticalFit = rng() % 2 == 0 ? FitMode::PreferredSize : FitMode::MinSize;
            }
            nodes.push_back(node);
        }
    }

    void Change(std::mt19937& rng) {
        // Index 0 is the root and is left alone: with 41 nodes this yields 1 to 40. The draw is
        // made even when the change goes to a label, in both trees alike.
        Node* node = nodes[1 + rng() % (nodes.size() - 1)];
        switch (rng() % 6) {
        case 0:
            // Some draws depend on the tree, here on there being labels and in case 4 on the node
            // having a group. The two generators stay in step only because both trees have the
            // same ones.
            if (!labels.empty()) labels[rng() % labels.size()]->SetText(std::string(rng() % 12, 'y'));
            break;
        case 1: node->Rect()->sizeDelta = Vec2{static_cast<float>(rng() % 300), static_cast<float>(rng() % 300)}; break;
        case 2: node->SetActive(!node->ActiveSelf()); break;
        case 3: node->SetAsFirstSibling(); break;
        case 4:
            if (auto* group = node->GetComponent<HorizontalOrVerticalLayoutGroup>()) group->spacing = static_cast<float>(rng() % 20);
            break;
        case 5: node->Rect()->anchoredPosition = Vec2{static_cast<float>(rng() % 50), 0}; break;
        }
    }
};

void ExpectSameRects(const Node& a, const Node& b) {
    // Child counts come first because the recursion below indexes b with a's count. The assertion
    // leaves only this call, so a caller that must stop has to check for fatal failures itself.
    ASSERT_EQ(a.ChildCount(), b.ChildCount()) << a.Path();
    if (a.Rect() != nullptr) {
        EXPECT_EQ(a.Rect()->sizeDelta.Get(), b.Rect()->sizeDelta.Get()) << a.Path();
        EXPECT_EQ(a.Rect()->anchoredPosition.Get(), b.Rect()->anchoredPosition.Get()) << a.Path();
        EXPECT_EQ(a.Rect()->anchorMin.Get(), b.Rect()->anchorMin.Get()) << a.Path();
        EXPECT_EQ(a.Rect()->anchorMax.Get(), b.Rect()->anchorMax.Get()) << a.Path();
    }
    for (size_t i = 0; i < a.ChildCount(); ++i) ExpectSameRects(*a.Child(i), *b.Child(i));
}

TEST(LayoutPassTest, RandomChangesLandWhereAWholeRebuildLands) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Host host;
        Node* canvas = uitest::MakeCanvas(host, "Canvas");
        // Detached from the Host, so its frames pass this tree by and the explicit rebuild lays it
        // out. The root takes the screen size to give stretched children the same parent size as
        // under the canvas.
        std::unique_ptr<Node> whole = Node::CreateDetached("Canvas");
        whole->AddComponent<RectTransform>()->sizeDelta = host.ScreenSize();
        RandomTree frame, full;
        frame.Grow(canvas, seed);
        full.Grow(whole.get(), seed);
        // Two generators from one seed, since a shared one would deal its draws to the trees in
        // turn and give them different changes.
        std::mt19937 rngFrame(seed * 7), rngFull(seed * 7);
        for (int step = 0; step < 30; ++step) {
            host.RunFrames(1);
            LayoutRebuilder::ForceRebuildLayoutImmediate(*whole);
            ASSERT_EQ(canvas->ChildCount(), whole->ChildCount());
            for (size_t i = 0; i < canvas->ChildCount(); ++i) ASSERT_NO_FATAL_FAILURE(ExpectSameRects(*canvas->Child(i), *whole->Child(i)));
            frame.Change(rngFrame);
            full.Change(rngFull);
        }
    }
}

} // namespace

namespace {

// Windows built and dropped between two frames: the marks of their destroyed nodes leave the
// list, which stays as long as what is alive (it grew with every build, each mark scanning it).
TEST(LayoutPassTest, MarksOfDestroyedNodesDoNotPileUpBetweenFrames) {
    Host host;
    Node* canvas = uitest::MakeCanvas(host, "Canvas");
    host.RunFrames(1);
    for (int i = 0; i < 50; ++i) {
        Node* box = uitest::Box(canvas, "Box" + std::to_string(i), {0, 0}, {10, 10});
        // Marked and destroyed with no frame in between, so no layout pass gets the chance to use
        // up the mark.
        LayoutRebuilder::MarkLayoutForRebuild(*box);
        host.Destroy(box);
    }
    LayoutRebuilder::MarkLayoutForRebuild(*canvas);
    // Fifty dead boxes may leave no trail: the bound has room for the canvas's mark and one more.
    EXPECT_LE(LayoutRebuilder::PendingCount(), 2u);
    host.RunFrames(1);
    EXPECT_EQ(LayoutRebuilder::PendingCount(), 0u);
}

TEST(LayoutPassTest, AFitterTakesTheElementsFractionalMinimum) {
    Host host;
    Node* canvas = uitest::MakeCanvas(host, "Canvas");
    Node* box = uitest::Box(canvas, "Box", {100, 100}, {50, 50});
    auto* fitter = box->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = FitMode::MinSize;
    fitter->verticalFit = FitMode::MinSize;
    auto* element = box->AddComponent<LayoutElement>();
    // Both values are exact in binary, so the comparison needs no tolerance, and neither is whole,
    // so rounding the size would show.
    element->minWidth = 10.5f;
    element->minHeight = 7.25f;
    host.RunFrames(1);
    EXPECT_EQ(box->Rect()->Size(), (Vec2{10.5f, 7.25f}));
}

} // namespace

namespace {

// Marks before one frame, as a window's first build makes them: looking a mark up in the queue
// and the pass's check for subtrees inside others cost the same per mark however long the queue.
size_t ScansPerMark(int panels) {
    Host host;
    Node* canvas = uitest::MakeCanvas(host, "Canvas");
    host.RunFrames(1);
    size_t before = LayoutRebuilder::QueueScans();
    std::vector<Node*> labels;
    for (int i = 0; i < panels; ++i) {
        Node* panel = uitest::Box(canvas, "Panel" + std::to_string(i), {0, 0}, {100, 100});
        labels.push_back(&Label(panel, "Text", "a")->GetNode());
    }
    // The labels are marked again while the queue still holds the marks of the build; each such
    // lookup would walk the queue if it were a plain search.
    for (Node* label : labels) label->Rect()->sizeDelta = Vec2{20, 20};
    host.RunFrames(1);
    return (LayoutRebuilder::QueueScans() - before) / static_cast<size_t>(panels);
}

TEST(LayoutPassTest, AMarkCostsTheSameInALongQueue) {
    size_t small = ScansPerMark(20);
    size_t large = ScansPerMark(400);
    // Twenty times as many panels would mean about twenty times the scans for each if a lookup
    // walked the queue, so a factor of 2 tells the two apart with room to spare.
    EXPECT_LE(large, small * 2) << "20 panels: " << small << " scans a panel, 400 panels: " << large;
}

TEST(LayoutPassTest, MarksInsideAMarkedSubtreeAreLaidOutOnce) {
    Host host;
    Node* canvas = uitest::MakeCanvas(host, "Canvas");
    Node* panel = uitest::Box(canvas, "Panel", {0, 0}, {100, 100});
    Node* inner = uitest::Box(panel, "Inner", {0, 0}, {50, 50});
    TextLabel* text = Label(inner, "Text", "a");
    host.RunFrames(1);
    // The deepest node is marked first and its ancestors after it, so a mark already queued has to
    // give way to a later one that contains it.
    text->GetNode().Rect()->sizeDelta = Vec2{20, 20};
    panel->Rect()->sizeDelta = Vec2{90, 90};
    inner->Rect()->sizeDelta = Vec2{40, 40};
    // Panel, inner and text are visited once each. Laid out separately, the three marks would cost
    // 3 + 2 + 1 = 6 visits.
    EXPECT_EQ(VisitsOfFrame(host), 3u);
}

} // namespace

/*
 * Checks the interface controls by their visible results: rendered text, values, positions,
 * recorded calls and transparency. The scene tests build nodes under a canvas with the shared
 * helpers and then act on them through setters, simulated pointers or a run of frames. Some
 * effects are expected at once, such as a slider's value or a forced layout, while the grid's
 * layout and the animator's progress need frames to run. Positions are in screen pixels, so a box
 * centred at x 621 and 1000 wide spans 121 to 1121.
 */
#include "UiTestSupport.h"

#include "platform/Haptics.h"
#include "platform/InverseMask.h"
#include "platform/Layout.h"
#include "platform/ScrollRect.h"
#include "platform/UIAnimator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;
using namespace uitest;

namespace {

TEST(RichTextTest, PlainRenderingOfTagsAndSprites) {
    struct Case {
        const char* text;
        const char* plain;
        int characters;
    };
    // A sprite counts as one character whatever its name's length, and a Chinese character counts
    // as one, not as its bytes: the first case is one sprite plus the six characters of " 1.5K ".
    // Known tags count for nothing, <br> counts as a line break, and unknown or unclosed tags are
    // ordinary text, counted letter by letter.
    const Case cases[] = {
        {"<sprite name=T_钱> 1.5K ", "[T_钱] 1.5K ", 7},
        {"<sprite name=\"T_广告票\"> -1", "[T_广告票] -1", 4},
        {"<color=#FF0000>赛币</color> <b>x</b><size=40>2</size>", "赛币 x2", 5},
        {"a<br>b", "a\nb", 2},
        {"<sprite=3>", "[#3]", 1},
        {"1 < 2 > 0 <unknown>", "1 < 2 > 0 <unknown>", 19},
        {"open <b", "open <b", 7},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RichText::Plain(c.text), c.plain);
        EXPECT_EQ(RichText::CharacterCount(c.text), c.characters);
    }
    Host host;
    Node* canvas = MakeCanvas(host, "Canvas");
    auto* label = Box(canvas, "L", {0, 0}, {10, 10})->AddComponent<TextLabel>();
    label->SetText("<sprite name=T_钱>赛币<sprite name=\"T_汽油\">ab");
    EXPECT_EQ(label->SpriteNames(), (std::vector<std::string>{"T_钱", "T_汽油"}));
    // The limit counts characters as above, so three covers the first sprite and both Chinese
    // characters, and the fourth brings in the second sprite whole.
    label->maxVisibleCharacters = 3;
    EXPECT_EQ(label->VisibleText(), "[T_钱]赛币");
    label->maxVisibleCharacters = 4;
    EXPECT_EQ(label->VisibleText(), "[T_钱]赛币[T_汽油]");
    label->richText = false;
    // With rich text off, the tags are no longer read and the text comes back as it was set.
    EXPECT_EQ(label->PlainText(), label->Text());
}

TEST(SliderTest, ClampsRoundsAndNotifiesOnChange) {
    Host host;
    Node* canvas = MakeCanvas(host, "Canvas");
    Node* node = Box(canvas, "Slider", {621, 500}, {1000, 40});
    node->AddComponent<Image>();
    auto* slider = node->AddComponent<Slider>();
    Node* fill = Box(node, "Fill", {0, 0}, {0, 0});
    slider->fillRect = fill;
    slider->maxValue = 10;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->SetValue(4);
    slider->SetValue(4);
    slider->SetValue(99);
    // Clamped to 0 like the other setter, but without telling the listener, so seen ends at 10.
    slider->SetValueWithoutNotify(-3);
    EXPECT_EQ(slider->Value(), 0);
    // The second 4 changes nothing and is not reported, and 99 is reported as the clamped 10, not
    // as the value asked for.
    EXPECT_EQ(seen, (std::vector<float>{4, 10}));
    slider->SetValue(2.5f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.25f);
    // The fill grows by its right anchor, which follows the normalized value: 2.5 / 10.
    EXPECT_FLOAT_EQ(fill->Rect()->anchorMax.Get().x, 0.25f);
    slider->wholeNumbers = true;
    slider->SetValue(6.6f);
    EXPECT_EQ(slider->Value(), 7);
    // A tap at three quarters of its width.
    host.Pointers().TapAt({121 + 750, 500});
    EXPECT_FLOAT_EQ(slider->Value(), 8); // 7.5 rounded half away from zero
    slider->interactable = false;
    // This tap, a tenth of the way along, would give 1 if the slider still took input.
    host.Pointers().TapAt({121 + 100, 500});
    EXPECT_FLOAT_EQ(slider->Value(), 8);
}

TEST(ScrollRectTest, DragMovesTheContentAndClampsIt) {
    Host host;
    Node* canvas = MakeCanvas(host, "Canvas");
    Node* view = Box(canvas, "View", {621, 1344}, {600, 1000});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = MovementType::Clamped;
    Node* content = view->AddChild("Content");
    RectTransform* rect = content->AddComponent<RectTransform>();
    rect->SetAnchors({0, 1}, {1, 1});
    // With anchors and pivot at the top edge, anchoredPosition.y is how far the content has been
    // scrolled up: 0 at the start, and at most 3000 - 1000 = 2000.
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {0, 3000};
    rect->anchoredPosition = {0, 0};
    scroll->content = content;
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4); // at the top
    host.Pointers().Drag({621, 1000}, {800, 1500}, 5);
    EXPECT_NEAR(rect->anchoredPosition.Get().x, 0, 1e-3); // vertical only
    EXPECT_NEAR(rect->anchoredPosition.Get().y, 500, 1e-3);
    // The normalized position runs from 1 at the top to 0 at the bottom: 1 - 500 / 2000 = 0.75.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.75f, 1e-4);
    host.Pointers().Drag({621, 900}, {621, 2600}, 4); // past the bottom end: clamped
    // The drag adds 1700 to the 500 already scrolled, and the 2200 is held at 2000.
    EXPECT_NEAR(rect->anchoredPosition.Get().y, 2000, 1e-3);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(rect->anchoredPosition.Get().y, 0, 1e-3);
}

TEST(LayoutTest, GroupsArrangeAtOnceOnRebuild) {
    Host host;
    Node* canvas = MakeCanvas(host, "Canvas");
    Node* row = Box(canvas, "Row", {621, 1344}, {1000, 200});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->padding = {10, 10, 20, 20};
    h->spacing = 5;
    h->childAlignment = TextAnchor::MiddleLeft;
    for (int i = 0; i < 3; ++i) Box(row, std::string(1, 'C').append(std::to_string(i)), {0, 0}, {100, 50});
    // C1 must take neither a place nor its spacing, so C2 stands directly after C0.
    row->Find("C1")->AddComponent<LayoutElement>()->ignoreLayout = true;
    // Arranges the row within this call; no frame has run yet.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    Vec3 c0[4], c2[4];
    row->Find("C0")->Rect()->GetWorldCorners(c0);
    row->Find("C2")->Rect()->GetWorldCorners(c2);
    // Row spans x 121..1121, y 1244..1444; children start after the left padding, centred vertically.
    EXPECT_NEAR(c0[0].x, 131, 1e-3);
    // The padding is the same above and below, so the 50 tall child is centred on 1344 and its
    // lower edge is at 1344 - 25.
    EXPECT_NEAR(c0[0].y, 1319, 1e-3);
    // 131 + 100 + 5: the width of C0 and one gap.
    EXPECT_NEAR(c2[0].x, 236, 1e-3);
    // Two children count: 10 + 100 + 5 + 100 + 10 across, and 20 + 50 + 20 down.
    EXPECT_EQ(h->PreferredSize(), (Vec2{225, 90}));

    Node* grid = Box(canvas, "Grid", {621, 600}, {330, 1000});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->spacing = {10, 10};
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 3;
    for (int i = 0; i < 5; ++i) Box(grid, std::string(1, 'G').append(std::to_string(i)), {0, 0}, {1, 1});
    auto* fitter = grid->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PreferredSize;
    host.RunFrames(1); // the frame's layout step
    // Five cells in three columns make two rows, so the fitted height is 100 + 10 + 100. The width
    // is not fitted and stays 330, though the columns need only 320.
    EXPECT_EQ(grid->Rect()->Size(), (Vec2{330, 210}));
    Vec3 g4[4];
    grid->Find("G4")->Rect()->GetWorldCorners(g4);
    Vec3 gridCorners[4];
    grid->Rect()->GetWorldCorners(gridCorners);
    // Corner 1 is the top left. G4 is the fifth child, which puts it one cell and one gap, 110, in
    // from the grid's corner both ways.
    EXPECT_NEAR(g4[1].x - gridCorners[1].x, 110, 1e-3); // second column
    EXPECT_NEAR(gridCorners[1].y - g4[1].y, 110, 1e-3); // second row
    // The cell size replaces the child's own 1 by 1.
    EXPECT_EQ(grid->Find("G4")->Rect()->Size(), (Vec2{100, 100}));
}

TEST(AnimatorTest, RecordsTriggersAndBoolsAndKnowsClipLengths) {
    Host host;
    auto* animator = host.CreateNode("A")->AddComponent<UIAnimator>();
    animator->clips = {{"Show", 0.5f, false}, {"Hide", 0.25f, false}};
    animator->SetTrigger("Show");
    animator->SetBool("IsOn", true);
    animator->SetTrigger("Hide");
    EXPECT_EQ(animator->TriggerHistory(), (std::vector<std::string>{"Show", "Hide"}));
    EXPECT_TRUE(animator->GetBool("IsOn"));
    EXPECT_FALSE(animator->GetBool("Other"));
    EXPECT_TRUE(animator->IsTriggerSet("Show"));
    animator->ResetTrigger("Show");
    EXPECT_FALSE(animator->IsTriggerSet("Show"));
    EXPECT_FLOAT_EQ(animator->ClipLength(), 0.5f);
    // An index past the clips gives 0 instead of failing.
    EXPECT_FLOAT_EQ(animator->ClipLength(7), 0);
    animator->Play("Hide");
    host.RunFrames(6, 1.0 / 60.0);
    // Six frames of 1/60 s are 0.1 s, which is 0.4 of the 0.25 s clip.
    EXPECT_NEAR(animator->NormalizedTime(), 0.4f, 1e-4);
    animator->SetEnabled(false); // a disabled animator stands still
    host.RunFrames(6);
    EXPECT_NEAR(animator->NormalizedTime(), 0.4f, 1e-4);
    // Three sets, one reset and one Play; the queries in between are not recorded.
    ASSERT_EQ(animator->Calls().size(), 5u);
    EXPECT_EQ(animator->Calls()[1].kind, UIAnimator::Call::Kind::Bool);
}

TEST(AnimatorTest, APlayEveryFrameKeepsOnlyTheLatestCalls) {
    Host host;
    auto* animator = host.CreateNode("A")->AddComponent<UIAnimator>();
    animator->clips = {{"Smoke", 1.0f, true}};
    // The loop index is passed as the time, so each call can be told from the others; floats hold
    // whole numbers of this size exactly.
    for (int i = 0; i < 100000; ++i) animator->Play("Smoke", -1, static_cast<float>(i));
    ASSERT_FALSE(animator->Calls().empty());
    EXPECT_LE(animator->Calls().size(), 2048u) << "the record of a long run stays bounded";
    EXPECT_FLOAT_EQ(animator->Calls().back().value, 99999.0f) << "the newest call is kept";
    EXPECT_EQ(animator->CurrentState(), "Smoke");
}

// The call is stamped with the frame count at that moment, 2 after two frames.
TEST(HapticsTest, RecordsEveryCallWithItsFrame) {
    Host host;
    host.RunFrames(2);
    host.GetHaptics().PlayEmphasis(0.2f, 0.3f);
    ASSERT_EQ(host.GetHaptics().Count(), 1u);
    EXPECT_FLOAT_EQ(host.GetHaptics().Calls()[0].amplitude, 0.2f);
    EXPECT_FLOAT_EQ(host.GetHaptics().Calls()[0].frequency, 0.3f);
    EXPECT_EQ(host.GetHaptics().Calls()[0].frame, 2);
    host.GetHaptics().Clear();
    EXPECT_EQ(host.GetHaptics().Count(), 0u);
}

// A point is dimmed when it lies on the masked image and in no enabled hole, so switching the hole
// off dims its area again.
TEST(InverseMaskTest, HolesCutTheDimAreaAndAlphaGroupsMultiply) {
    Host host;
    Node* canvas = MakeCanvas(host, "Canvas");
    Image* dim = MakeImage(canvas, "Dim", {621, 1344}, {1242, 2688});
    dim->color = {0, 0, 0, 0.5f};
    auto* mask = dim->GetNode().AddComponent<InverseMask>();
    MaskHole* hole = Box(&dim->GetNode(), "Hole", {300, 300}, {100, 100})->AddComponent<MaskHole>();
    EXPECT_TRUE(mask->IsDimmedAt({900, 900}));
    EXPECT_FALSE(mask->IsDimmedAt({300, 300}));
    hole->SetEnabled(false);
    EXPECT_TRUE(mask->IsDimmedAt({300, 300}));
    canvas->AddComponent<AlphaGroup>()->alpha = 0.5f;
    // The image's own alpha times that of the group on the canvas above it: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(dim->EffectiveAlpha(), 0.25f);
    dim->SetMaterialFloat("_CutoutSize", 3);
    EXPECT_FLOAT_EQ(dim->GetMaterialFloat("_CutoutSize"), 3);
    // A name that was never set gives back the fallback passed in.
    EXPECT_FLOAT_EQ(dim->GetMaterialFloat("_Other", -1), -1);
}

} // namespace

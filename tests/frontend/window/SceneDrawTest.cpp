// The renderer reads only the node tree: what it draws for images, fills, masks, alpha groups,
// controls and labels, and that a steady frame allocates nothing.
#include "WindowTestSupport.h"
#include "platform/UiTestSupport.h"

#include "platform/AssetStore.h"
#include "platform/InverseMask.h"
#include "platform/ScrollRect.h"
#include "platform/TextSpriteSet.h"
#include "core/DebugDraw.h"
#include "frontend/window/NodeOverlay.h"
#include "platform/DebugLines.h"
#include "support/AllocationCounter.h"
#include "support/TableAssets.h"

using namespace windowtest;

namespace {

// Builds small node trees on a canvas, draws a frame and reads single pixels back to check what
// was painted where. SetUp gives each test a fresh canvas; a test then changes component fields
// and has to draw again before At can see the result, since At reads the last picture taken.
// Coordinates run from the lower left with y upwards, and a child's centre is measured from its
// parent's lower left corner. The text resolver and the recording of debug lines are static state
// that outlives a test, so the tests that use them put them back.
class SceneDrawTest : public DrawingFixture {
protected:
    void SetUp() override {
        DrawingFixture::SetUp();
        canvas = uitest::MakeCanvas(host, "Canvas");
    }
    Image* Colored(Node* parent, const std::string& name, Vec2 center, Vec2 size, Color color) {
        Image* image = uitest::MakeImage(parent, name, center, size);
        image->color = color;
        return image;
    }
    Node* canvas = nullptr;
};

constexpr Color Red{0.9f, 0.1f, 0.1f, 1};

TEST_F(SceneDrawTest, AnImageFillsItsRectangleInItsColourAndNothingElse) {
    Colored(canvas, "Box", {100, 100}, {80, 60}, Red);
    Draw();
    EXPECT_EQ(At(100, 100), ToRgb(Red));
    // The box spans x 60 to 140 and y 70 to 130, so this point is two pixels inside its lower left
    // corner. The two background points below are ten pixels past the top and right edges.
    EXPECT_EQ(At(62, 72), ToRgb(Red));
    EXPECT_EQ(At(100, 140), Background()) << "above the box";
    EXPECT_EQ(At(150, 100), Background()) << "right of the box";
}

TEST_F(SceneDrawTest, FilledImagesShowTheirAmountFromTheirOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        Vec2 filled, empty; // points inside the 200 x 100 box centred at (200, 150)
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {130, 150}, {270, 150}},
        {FillMethod::Horizontal, 1, {270, 150}, {130, 150}},
        {FillMethod::Vertical, 0, {200, 115}, {200, 185}},
        {FillMethod::Vertical, 1, {200, 185}, {200, 115}},
        // A half turn from the bottom, clockwise: the left half.
        {FillMethod::Radial360, 0, {140, 150}, {260, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        Image* bar = Colored(canvas, "Bar", {200, 150}, {200, 100}, Red);
        bar->type = ImageType::Filled;
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        // At half full the boundary runs through the middle of the box, x 200 or y 150. The sample
        // points keep 35 to 70 pixels away from it, so the exact edge does not matter.
        bar->SetFillAmount(0.5f);
        Draw();
        EXPECT_EQ(At(c.filled.x, c.filled.y), ToRgb(Red));
        EXPECT_EQ(At(c.empty.x, c.empty.y), Background());
        bar->SetFillAmount(0);
        Draw();
        EXPECT_EQ(At(c.filled.x, c.filled.y), Background()) << "an empty bar shows nothing";
        // The bars of all cases occupy the same place, so each one has to leave the tree before
        // the next is made.
        host.Destroy(&bar->GetNode());
        host.FlushDestroyed();
    }
}

TEST_F(SceneDrawTest, AnInverseMaskDimsAroundItsActiveHolesOnly) {
    Image* dim = Colored(canvas, "Dim", {200, 150}, {400, 300}, {0, 0, 0, 0.5f});
    dim->GetNode().AddComponent<InverseMask>();
    // The dim image covers (0, 0) to (400, 300), so positions inside it equal screen positions:
    // this hole cuts x 70 to 130 and y 70 to 130.
    Node* hole = uitest::Box(&dim->GetNode(), "Hole", {100, 100}, {60, 60});
    hole->AddComponent<MaskHole>();
    Node* hidden = uitest::Box(&dim->GetNode(), "Hidden", {300, 200}, {60, 60});
    hidden->AddComponent<MaskHole>();
    hidden->SetActive(false);
    Draw();
    const Rgb bg = Background();
    // Black at alpha 0.5 leaves half of each background channel. The integer division drops a
    // remainder, 51 / 2 giving 25, which is one reason the comparisons allow a difference of 2.
    const Rgb dimmed{bg.r / 2, bg.g / 2, bg.b / 2};
    EXPECT_EQ(At(100, 100), bg) << "the hole shows what lies beneath";
    EXPECT_TRUE(Near(At(20, 20), dimmed, 2)) << At(20, 20);
    EXPECT_TRUE(Near(At(300, 200), dimmed, 2)) << "an inactive hole cuts nothing";
}

TEST_F(SceneDrawTest, AlphaGroupsFadeWhatIsUnderThem) {
    Node* group = uitest::Box(canvas, "Group", {200, 150}, {400, 300});
    auto* alpha = group->AddComponent<AlphaGroup>();
    Colored(group, "Box", {100, 100}, {50, 50}, Red);
    alpha->alpha = 0;
    Draw();
    EXPECT_EQ(At(100, 100), Background());
    alpha->alpha = 0.5f;
    Draw();
    const Rgb bg = Background(), red = ToRgb(Red);
    // The expected colour is half the box and half what lies behind it: a channel of 230 over one
    // of 30 would come out at 130.
    EXPECT_TRUE(Near(At(100, 100), {(bg.r + red.r) / 2, (bg.g + red.g) / 2, (bg.b + red.b) / 2}, 2)) << At(100, 100);
}

TEST_F(SceneDrawTest, AControlThatCannotBeUsedIsDimmedWithWhatIsOnIt) {
    Button* on = uitest::MakeButton(canvas, "On", {100, 150}, {120, 80});
    Button* off = uitest::MakeButton(canvas, "Off", {300, 150}, {120, 80});
    on->GetComponent<Image>()->color = Red;
    off->GetComponent<Image>()->color = Red;
    off->interactable = false;
    Draw();
    const Rgb usable = At(100, 150), dimmed = At(300, 150);
    EXPECT_EQ(usable, ToRgb(Red));
    // Both buttons have the same colour, so the difference comes from interactable alone. Asking
    // for a drop of more than 60 instead of an exact shade leaves the strength of the dimming free
    // to change.
    EXPECT_LT(dimmed.r, usable.r - 60) << dimmed;
}

TEST_F(SceneDrawTest, InactiveNodesAndContentOutsideAScrollViewportAreNotDrawn) {
    Colored(canvas, "Gone", {50, 50}, {40, 40}, Red)->GetNode().SetActive(false);
    Node* view = uitest::Box(canvas, "View", {250, 150}, {100, 100});
    auto* scroll = view->AddComponent<ScrollRect>();
    // Centred in the 100 x 100 view but 300 high, the content spans y 0 to 300 on the screen while
    // the view spans 100 to 200. The point (250, 250) therefore lies on the content and outside
    // the viewport.
    Image* content = Colored(view, "Content", {50, 50}, {100, 300}, Red);
    scroll->content = &content->GetNode();
    Draw();
    EXPECT_EQ(At(50, 50), Background());
    EXPECT_EQ(At(250, 150), ToRgb(Red)) << "inside the viewport";
    EXPECT_EQ(At(250, 250), Background()) << "the content goes on above the viewport, clipped";
}

TEST_F(SceneDrawTest, ASpriteDrawsInTheColourOfTheSpriteData) {
    host.Assets().SetRoot(TestSupport::DataDir());
    auto* money = host.Assets().Load<Sprite>("ui/sprites/T_钱");
    ASSERT_NE(money, nullptr);
    ASSERT_TRUE(money->hasColor);
    Image* icon = Colored(canvas, "Icon", {200, 150}, {120, 120}, Color::White());
    icon->sprite = money;
    Draw();
    // The icon spans x 140 to 260 and y 90 to 210. This point is ten pixels in from its lower left
    // corner, clear of the caption in the middle; the white tint leaves the sprite's own colour
    // unchanged.
    EXPECT_EQ(At(150, 100), ToRgb(money->color));
    // Its caption ("$") is drawn on it, in a colour that stands out.
    int caption = 0;
    // Looks at the 60 x 60 pixels around the icon's centre and counts those that differ from the
    // sprite's colour by more than the tolerance, so the test does not depend on the shape of the
    // glyph.
    for (float y = 120; y < 180; ++y)
        for (float x = 170; x < 230; ++x) caption += Near(At(x, y), ToRgb(money->color), 30) ? 0 : 1;
    EXPECT_GT(caption, 20);
}

// A stand-in resolver: one key, in the language of the moment.
const char* gemWord = "Gems";
// An empty result means the text is unknown, and the caption then stays as written, as the "$"
// check below shows. gemWord is read at each call, so changing it changes the language.
std::string TestResolver(std::string_view text) { return text == "Currency/Gem" ? gemWord : ""; }

// Restores the resolver in its destructor, so it is also cleared when a failed ASSERT leaves the
// test early.
struct ResolverGuard {
    ResolverGuard() { TextSpriteSet::SetTextResolver(&TestResolver); }
    ~ResolverGuard() { TextSpriteSet::SetTextResolver(nullptr); }
};

TEST_F(SceneDrawTest, ASpriteCaptionShowsItsKeyAsTheResolverReadsIt) {
    host.Assets().SetRoot(TestSupport::DataDir());
    auto* gem = host.Assets().Load<Sprite>("ui/sprites/T_赛币");
    auto* money = host.Assets().Load<Sprite>("ui/sprites/T_钱");
    ASSERT_TRUE(gem != nullptr && money != nullptr);
    EXPECT_EQ(renderer->Graphics().Caption(*gem), "Currency/Gem") << "no resolver: as written";
    ResolverGuard guard;
    gemWord = "Gems";
    EXPECT_EQ(renderer->Graphics().Caption(*gem), "Gems");
    EXPECT_EQ(renderer->Graphics().Caption(*money), "$") << "a symbol the resolver does not know";
    gemWord = "Piedras preciosas";
    // The resolver is still the same function and only its answers differ, so the change has to be
    // announced before the caption is read again.
    TextSpriteSet::TextsChanged();
    EXPECT_EQ(renderer->Graphics().Caption(*gem), "Piedras preciosas") << "another language (longer than a short string)";
    // Drawn, the caption is laid out once and a steady frame allocates nothing.
    Colored(canvas, "Gem", {200, 150}, {200, 120}, Color::White())->sprite = gem;
    Draw();
    EXPECT_EQ(SteadyFrameAllocations(), 0u);
    gemWord = "Gems";
}

TEST_F(SceneDrawTest, ASteadyFrameAllocatesNothingAfterTheFirst) {
    Colored(canvas, "Box", {100, 100}, {80, 60}, Red);
    TextLabel* label = uitest::Box(canvas, "Label", {200, 200}, {300, 60})->AddComponent<TextLabel>();
    // Mixes the kinds of piece a label can hold: plain text, an inline sprite, and two characters
    // the default font lacks, which are drawn as boxes.
    label->SetText("Money <sprite name=T_钱> 1,250 and 日本");
    label->alignment = TextAlignment::Center;
    Image* bar = Colored(canvas, "Bar", {200, 50}, {300, 30}, Red);
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Radial360;
    bar->SetFillAmount(0.3f);
    uitest::MakeButton(canvas, "Button", {320, 120}, {100, 60})->interactable = false;
    // The first frame may allocate while it lays out text and fills caches; only the frames after
    // it are measured.
    Draw();
    EXPECT_EQ(SteadyFrameAllocations(), 0u);
    // A new text is laid out and rendered once, then steady again.
    label->SetText("Money 1,300");
    Draw();
    EXPECT_EQ(SteadyFrameAllocations(1), 0u);
}

} // namespace

namespace {

// The overlay's debug lines: the outlines of the tree's debuggers and the lines added since the
// last picture, drawn over the scene in their colours, and gone after the picture. Without a
// camera, world x and y are screen pixels.
TEST_F(SceneDrawTest, TheOverlayDrawsTheDebugLinesOfThePictureAndThenDropsThem) {
    auto* debugger = host.CreateNode("Unit")->AddComponent<Quarvel::MathDebugger>();
    debugger->show = true;
    // The corners are given row by row, top left, top right, bottom left, bottom right, and not
    // around the outline. Joined in the listed order they would form two diagonals crossing at
    // (200, 150), which the check of the centre would catch.
    debugger->rectangle = {{100, 250, 0}, {300, 250, 0}, {100, 50, 0}, {300, 50, 0}};
    // Spells out the frame so that DrawLines comes after the scene and before Submit, which puts
    // the lines over the scene in the same picture.
    auto picture = [&] {
        window->BeginFrame();
        renderer->Draw(host);
        NodeOverlay::DrawLines(*renderer, host);
        renderer->GetPainter().Submit();
        std::string why;
        ASSERT_TRUE(window->ReadPixels(pixels, why)) << why;
    };
    NodeOverlay overlay;
    overlay.Toggle();
    ASSERT_TRUE(DebugLines::Recording());
    DebugLines::Add({20, 150, 0}, {80, 150, 0}, {0, 1, 0, 1});
    picture();
    const Rgb red = ToRgb({1, 0, 0, 1}), green = ToRgb({0, 1, 0, 1});
    // The middles of the left, top, right and bottom edges, in that order.
    for (Vec2 edge : {Vec2{100, 150}, Vec2{200, 250}, Vec2{300, 150}, Vec2{200, 50}}) EXPECT_EQ(At(edge.x, edge.y), red) << edge.x << "," << edge.y;
    EXPECT_EQ(At(200, 150), Background()) << "an outline, not a fill";
    EXPECT_EQ(At(50, 150), green);
    EXPECT_TRUE(DebugLines::Segments().empty());

    debugger->show = false;
    picture();
    EXPECT_EQ(At(100, 150), Background());
    EXPECT_EQ(At(50, 150), Background()) << "a line added once is drawn once";

    // The debugger is switched on again so that the missing outline below can be due only to the
    // hidden overlay. This second Toggle also leaves recording off for later tests.
    debugger->show = true;
    overlay.Toggle();
    EXPECT_FALSE(DebugLines::Recording());
    DebugLines::Add({20, 150, 0}, {80, 150, 0}, {0, 1, 0, 1});
    picture();
    EXPECT_EQ(At(100, 150), Background()) << "the overlay hidden records nothing";
    EXPECT_EQ(At(50, 150), Background());
}

TEST_F(SceneDrawTest, TheOverlayNamesTheNodeDrawnUnderThePointerAndWhatATouchReaches) {
    Button* button = uitest::MakeButton(canvas, "Buy", {200, 150}, {200, 100});
    // The caption covers the whole button, so the node drawn on top at (200, 150) is the caption,
    // while a touch passes through it to the button because raycastTarget is off.
    TextLabel* caption = uitest::Box(&button->GetNode(), "Caption", {100, 50}, {200, 100})->AddComponent<TextLabel>();
    caption->SetText("Buy");
    caption->raycastTarget = false;
    // Describe answers from what the renderer last drew, so a frame has to come first.
    Draw();
    const std::vector<std::string> lines = NodeOverlay::Describe(*renderer, host.Pointers(), {200, 150});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "/Canvas/Buy/Caption");
    EXPECT_EQ(lines[2], "RectTransform, TextLabel");
    EXPECT_EQ(lines[3], "a touch here reaches /Canvas/Buy") << "the caption takes no touch";
    EXPECT_EQ(NodeOverlay::Describe(*renderer, host.Pointers(), {20, 20}).back(), "nothing drawn here");
}

} // namespace

namespace {

TEST_F(SceneDrawTest, TogglesShowWhetherTheyAreOnAndAHeldButtonDarkens) {
    Node* node = uitest::Box(canvas, "Music", {200, 220}, {200, 60});
    node->AddComponent<Image>()->color = {0.3f, 0.3f, 0.8f, 1};
    Toggle* toggle = node->AddComponent<Toggle>();
    Button* button = uitest::MakeButton(canvas, "Go", {200, 80}, {200, 80});
    button->GetComponent<Image>()->color = Red;
    // The lamp sits near the right end of the toggle.
    auto lampGreen = [&] {
        // The toggle's right edge is at x 300 and its height is 60, so the lamp is sampled at 300
        // - 19.44 = 280.56, halfway up.
        const Rgb lamp = At(200 + 100 - 60 * 0.18f * 1.8f, 220);
        // The toggle's own colour has green at about 77, so a sample that misses the lamp cannot
        // pass as lit.
        return lamp.g > 150 && lamp.r < 150;
    };
    toggle->SetIsOn(true);
    Draw();
    EXPECT_TRUE(lampGreen()) << At(300 - 19, 220);
    toggle->SetIsOn(false);
    Draw();
    EXPECT_FALSE(lampGreen());
    EXPECT_EQ(At(200, 80), ToRgb(Red));
    host.Pointers().FingerDown(0, {200, 80});
    Draw();
    // Compared with the undimmed red of about 230, the held button has to fall below about 200;
    // the release must bring back the exact colour.
    EXPECT_LT(At(200, 80).r, ToRgb(Red).r - 30) << "held down";
    host.Pointers().FingerUp(0, {200, 80});
    Draw();
    EXPECT_EQ(At(200, 80), ToRgb(Red));
}

} // namespace

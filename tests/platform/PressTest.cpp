/*
 * Builds small canvases in code, presses them through host.Pointers() and checks the reported
 * outcome, the path of what was in the way and which listeners ran. A test presses by node, by
 * path or by screen point, and its listeners write to local counters or lists that are compared
 * afterwards. The outcome table runs one basic scene through many small changes, each aimed at one
 * rule. The other tests follow listener order, changes during an event, destroyed nodes, toggles
 * and long presses. UIEvent is also tested by itself, without a host.
 */
#include "UiTestSupport.h"

#include "platform/InverseMask.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Platform;
using namespace uitest;

namespace {

// One row of the outcome table. The setup changes the scene after the button exists and before the
// press; it may return null, as a lookup of a missing path does.
struct PressCase {
    const char* name;
    // Builds the scene around the button "/Canvas/Panel/Btn" (at 300,400) and returns the node to press.
    std::function<Node*(Host&, Node* canvas, Button* button)> setup;
    PressOutcome outcome;
    const char* blocker; // path of the expected blocker, or "" for none
};

TEST(Press, OutcomeTable) {
    const PressCase cases[] = {
        {"plain button", [](Host&, Node*, Button* b) { return &b->GetNode(); }, PressOutcome::Clicked, ""},
        {"by path", [](Host& h, Node*, Button*) { return h.Find("/Canvas/Panel/Btn"); }, PressOutcome::Clicked, ""},
        {"a child of the button reaches it",
         [](Host&, Node*, Button* b) {
             // The label has no click handler of its own, so a press on it has to go up to the
             // button that holds it.
             Node* label = Box(&b->GetNode(), "Label", {100, 50}, {50, 20});
             label->AddComponent<TextLabel>()->SetText("OK");
             return label;
         },
         PressOutcome::Clicked, ""},
        {"missing path", [](Host& h, Node*, Button*) { return h.Find("/Canvas/Panel/Nope"); }, PressOutcome::NotFound, ""},
        {"inactive ancestor",
         [](Host&, Node* canvas, Button* b) {
             // The button's own active flag stays on; the parent's state is enough to make it
             // inactive.
             canvas->Find("Panel")->SetActive(false);
             return &b->GetNode();
         },
         PressOutcome::Inactive, ""},
        {"button not interactable",
         [](Host&, Node*, Button* b) {
             // Clearing this flag and disabling the component, as in the next case, are two
             // separate switches with the same outcome.
             b->interactable = false;
             return &b->GetNode();
         },
         PressOutcome::NotInteractable, ""},
        {"button disabled",
         [](Host&, Node*, Button* b) {
             b->SetEnabled(false);
             return &b->GetNode();
         },
         PressOutcome::NotInteractable, ""},
        {"alpha group not interactable",
         [](Host&, Node* canvas, Button* b) {
             // The group sits on the parent and applies to the button below it, whose own flag is
             // still set.
             canvas->Find("Panel")->AddComponent<AlphaGroup>()->interactable = false;
             return &b->GetNode();
         },
         PressOutcome::NotInteractable, ""},
        {"alpha group lets touches through to the background",
         [](Host&, Node* canvas, Button* b) {
             // Takes the whole panel out of the touch search, the button included, so the touch
             // goes on to the image drawn beneath it. That image is reported as the blocker.
             canvas->Find("Panel")->AddComponent<AlphaGroup>()->blocksRaycasts = false;
             return &b->GetNode();
         },
         PressOutcome::Blocked, "/Canvas/Background"},
        {"raycast image of a higher layer covers it",
         [](Host& h, Node*, Button* b) {
             // The cover is in another canvas, so the layer decides: 10 lies above the button's
             // canvas. The image fills the whole 1242 x 2688 screen.
             Node* top = MakeCanvas(h, "Popup", 10);
             MakeImage(top, "Cover", {621, 1344}, {1242, 2688});
             return &b->GetNode();
         },
         PressOutcome::Blocked, "/Popup/Cover"},
        {"a lower layer drawn later does not cover it",
         [](Host& h, Node*, Button* b) {
             // Created after the button's canvas, but its layer of -5 keeps it beneath: the layer
             // counts before the order of creation.
             Node* low = MakeCanvas(h, "Under", -5);
             MakeImage(low, "Cover", {621, 1344}, {1242, 2688});
             return &b->GetNode();
         },
         PressOutcome::Clicked, ""},
        {"a later sibling covers it",
         [](Host&, Node* canvas, Button* b) {
             // Both are children of Panel, and the one added later is on top. The sheet of 500 x
             // 500 has the same centre as the button and covers the point of the press.
             MakeImage(canvas->Find("Panel"), "Sheet", {300, 400}, {500, 500});
             return &b->GetNode();
         },
         PressOutcome::Blocked, "/Canvas/Panel/Sheet"},
        {"an image with raycast off does not cover it",
         [](Host&, Node* canvas, Button* b) {
             // The same sheet in the same place; it is still drawn, but touches pass through it.
             MakeImage(canvas->Find("Panel"), "Sheet", {300, 400}, {500, 500})->raycastTarget = false;
             return &b->GetNode();
         },
         PressOutcome::Clicked, ""},
        {"press inside a bound hole of the dim mask",
         [](Host& h, Node*, Button* b) {
             Node* mask = MakeCanvas(h, "Mask", 20);
             Image* dim = MakeImage(mask, "Dim", {621, 1344}, {1242, 2688});
             dim->GetNode().AddComponent<InverseMask>();
             // The hole is centred on the button at (300,400). Dim fills the screen, so a position
             // inside it is the same as on the canvas.
             MaskHole* hole = Box(&dim->GetNode(), "Hole", {300, 400}, {220, 120})->AddComponent<MaskHole>();
             // Binding is what opens the hole for touches: the filter lets a touch through Dim
             // where the bound hole lies, and it goes on to the canvas below.
             dim->GetNode().AddComponent<HoleRaycastFilter>()->Bind(hole);
             return &b->GetNode();
         },
         PressOutcome::Clicked, ""},
        {"a hole no filter is bound to still blocks",
         [](Host& h, Node*, Button* b) {
             Node* mask = MakeCanvas(h, "Mask", 20);
             Image* dim = MakeImage(mask, "Dim", {621, 1344}, {1242, 2688});
             Box(&dim->GetNode(), "Hole", {300, 400}, {220, 120})->AddComponent<MaskHole>();
             // The hole is there and in the right place, but the filter was not told about it, so
             // Dim catches the touch.
             dim->GetNode().AddComponent<HoleRaycastFilter>();
             return &b->GetNode();
         },
         PressOutcome::Blocked, "/Mask/Dim"},
        {"a filter bound to a hidden hole blocks",
         [](Host& h, Node*, Button* b) {
             Node* mask = MakeCanvas(h, "Mask", 20);
             Image* dim = MakeImage(mask, "Dim", {621, 1344}, {1242, 2688});
             MaskHole* hole = Box(&dim->GetNode(), "Hole", {300, 400}, {220, 120})->AddComponent<MaskHole>();
             dim->GetNode().AddComponent<HoleRaycastFilter>()->Bind(hole);
             // Hidden after binding: the filter has to look at the hole's state at the time of the
             // press, not when it was bound.
             hole->GetNode().SetActive(false);
             return &b->GetNode();
         },
         PressOutcome::Blocked, "/Mask/Dim"},
        {"a bound hole elsewhere blocks",
         [](Host& h, Node*, Button* b) {
             Node* mask = MakeCanvas(h, "Mask", 20);
             Image* dim = MakeImage(mask, "Dim", {621, 1344}, {1242, 2688});
             // This hole spans x 790 to 1010 and y 1940 to 2060, well away from the press at
             // (300,400).
             MaskHole* hole = Box(&dim->GetNode(), "Hole", {900, 2000}, {220, 120})->AddComponent<MaskHole>();
             dim->GetNode().AddComponent<HoleRaycastFilter>()->Bind(hole);
             return &b->GetNode();
         },
         PressOutcome::Blocked, "/Mask/Dim"},
        {"a disabled canvas draws nothing and catches nothing",
         [](Host&, Node* canvas, Button* b) {
             // The background belongs to the same canvas, so nothing is left to catch the touch.
             // The outcome is still Blocked, but there is no blocker to name and the path stays
             // empty.
             canvas->GetComponent<Canvas>()->SetEnabled(false);
             return &b->GetNode();
         },
         PressOutcome::Blocked, ""},
        {"a plain image is not clickable",
         [](Host&, Node* canvas, Button*) { return &MakeImage(canvas, "Picture", {900, 900}, {50, 50})->GetNode(); },
         PressOutcome::NotClickable, ""},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case has a host of its own, so canvases and covers from one case cannot block the
        // next.
        Host host;
        Node* canvas = MakeCanvas(host, "Canvas");
        // Added before the panel, so it lies beneath it and turns up as the blocker when the panel
        // lets touches through.
        MakeImage(canvas, "Background", {621, 1344}, {1242, 2688});
        Node* panel = Box(canvas, "Panel", {621, 1344}, {1242, 2688});
        // The anchors now span the canvas, and the size becomes the canvas size plus sizeDelta.
        // The two zeros below make the panel fit exactly, which keeps the button's position equal
        // to its place on the canvas.
        panel->Rect()->SetAnchors({0, 0}, {1, 1});
        panel->Rect()->sizeDelta = {0, 0};
        panel->Rect()->anchoredPosition = {0, 0};
        Button* button = MakeButton(panel, "Btn", {300, 400});
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        Node* target = c.setup(host, canvas, button);
        PressResult result = host.Pointers().Press(target);
        EXPECT_EQ(result.outcome, c.outcome) << result.Describe();
        EXPECT_EQ(result.blockerPath, c.blocker);
        // Every outcome other than Clicked must leave the listener alone, and a click must reach
        // it once.
        EXPECT_EQ(clicks, c.outcome == PressOutcome::Clicked ? 1 : 0);
    }
}

TEST(Press, ListenersRunInAddOrderAndTheTouchReachesTheGameHandlers) {
    Host host;
    Node* canvas = MakeCanvas(host, "Canvas");
    Button* button = MakeButton(canvas, "Btn", {621, 1000});
    std::vector<std::string> order;
    button->onClick.AddListener([&] { order.push_back("first"); });
    int removed = button->onClick.AddListener([&] { order.push_back("removed"); });
    button->onClick.AddListener([&] { order.push_back("second"); });
    // Removal goes by the number AddListener returned, and the listeners around it keep their
    // order.
    button->onClick.RemoveListener(removed);
    std::vector<Vec2> downs;
    // Game code listens here for raw touches. It hears of the press even though the button takes
    // the click.
    host.Pointers().onFingerDown.AddListener([&](const Finger& f) { downs.push_back(f.screenPosition); });
    EXPECT_EQ(host.Pointers().Press("/Canvas/Btn").outcome, PressOutcome::Clicked);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(downs.size(), 1u);
    // Pressing a node touches the middle of its rectangle, which is where the button was placed.
    EXPECT_EQ(downs[0], (Vec2{621, 1000}));

    TapResult tap = host.Pointers().TapAt({621, 1000});
    EXPECT_EQ(tap.clicked.Get(), &button->GetNode());
    tap = host.Pointers().TapAt({10, 10}); // nothing there
    EXPECT_FALSE(tap.hit);
    EXPECT_FALSE(tap.clicked);
}

TEST(UIEventTest, ChangesMadeByAListenerCountFromTheNextInvoke) {
    UIEvent<int> event;
    std::vector<std::string> calls;
    // Declared before the first listener, which captures it by reference, because the number is
    // not known until the second listener is added.
    int second = 0;
    event.AddListener([&](int v) {
        calls.push_back("first" + std::to_string(v));
        event.RemoveListener(second);
        event.AddListener([&](int w) { calls.push_back("added" + std::to_string(w)); });
    });
    second = event.AddListener([&](int v) { calls.push_back("second" + std::to_string(v)); });
    // The first listener removes the second and adds a new one while the event runs. This round
    // still calls the second and not the new one; afterwards the list holds the first and the
    // added one.
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1"}));
    EXPECT_EQ(event.ListenerCount(), 2u);
    calls.clear();
    event.Invoke(2);
    // The second is gone now, so removing it again does nothing. The first adds one more listener,
    // which brings the count to three, but that one waits for the next round.
    EXPECT_EQ(calls, (std::vector<std::string>{"first2", "added2"}));
    EXPECT_EQ(event.ListenerCount(), 3u);

    // A copy keeps its own list.
    UIEvent<int> copy = event;
    copy.RemoveAllListeners();
    EXPECT_EQ(copy.ListenerCount(), 0u);
    EXPECT_EQ(event.ListenerCount(), 3u);
}

TEST(Press, DestroyedNodesTestDeadAndTheirListenersNeverFire) {
    Host host;
    Node* canvas = MakeCanvas(host, "Canvas");
    Button* button = MakeButton(canvas, "Btn", {621, 1000});
    Handle<Node> node = &button->GetNode();
    Handle<Button> handle = button;
    int fired = 0;
    button->onClick.AddListener([&] { ++fired; });
    host.Destroy(&button->GetNode());
    // Handles turn false as soon as Destroy returns; no frame has to run in between.
    EXPECT_FALSE(node);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(handle == nullptr);
    // A dead handle gives a null node, which Press reports as NotFound. The path and the screen
    // point below must fail to find the button just as early.
    EXPECT_EQ(host.Pointers().Press(node.Get()).outcome, PressOutcome::NotFound);
    EXPECT_EQ(host.Pointers().Press("/Canvas/Btn").outcome, PressOutcome::NotFound);
    EXPECT_FALSE(host.Pointers().TapAt({621, 1000}).hit);
    EXPECT_EQ(fired, 0);

    // A listener that destroys its own button stops the rest.
    Button* other = MakeButton(canvas, "Other", {621, 1500});
    std::vector<int> calls;
    other->onClick.AddListener([&] {
        calls.push_back(1);
        // Destroys the button in the middle of its own click. The second listener must not run,
        // yet the press still counts as clicked, because the click had been delivered.
        host.Destroy(&other->GetNode());
    });
    other->onClick.AddListener([&] { calls.push_back(2); });
    EXPECT_TRUE(host.Pointers().Press("/Canvas/Other").Clicked());
    EXPECT_EQ(calls, std::vector<int>{1});
    // Runs a frame before the canvas is checked for leftovers of the two destroyed buttons.
    host.RunFrames(1);
    EXPECT_EQ(canvas->ChildCount(), 0u);
}

TEST(Toggle, NotifiesOnlyOnAChangeAndNeverThroughTheSilentSetter) {
    Host host;
    Node* canvas = MakeCanvas(host, "Canvas");
    Node* node = Box(canvas, "Toggle", {500, 500}, {100, 100});
    node->AddComponent<Image>();
    auto* toggle = node->AddComponent<Toggle>();
    Image* check = MakeImage(node, "Check", {50, 50}, {40, 40});
    // The check lies over the middle of the toggle, where a press lands. With its raycast off, the
    // toggle's own image takes the touch.
    check->raycastTarget = false;
    // The toggle shows its state by enabling and disabling this image.
    toggle->graphic = check;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    EXPECT_TRUE(toggle->IsOn());
    toggle->SetIsOn(true); // no change
    // The silent setter still updates the check image; it just tells no listener.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->Enabled());
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(changes.empty());
    // The first real change through the notifying setter, and so the first entry in the list.
    toggle->SetIsOn(false);
    EXPECT_EQ(host.Pointers().Press(node).outcome, PressOutcome::Clicked); // a tap flips it
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->Enabled());
    toggle->interactable = false;
    EXPECT_EQ(host.Pointers().Press(node).outcome, PressOutcome::NotInteractable);
    // One entry from SetIsOn(false) and one from the tap that turned it on again. The silent
    // changes, the repeated value and the refused press added none.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST(Press, LongPressHoldsWhileFramesRun) {
    // Counts the frames that run between the down and the up, which shows whether the press was
    // really held while time went by.
    struct Holder : Behaviour, PointerDownHandler, PointerUpHandler {
        int framesHeld = 0;
        bool down = false;
        void OnPointerDown(PointerEventData&) override { down = true; }
        void OnPointerUp(PointerEventData&) override { down = false; }
        void Update() override { framesHeld += down ? 1 : 0; }
    };
    Host host;
    Node* canvas = MakeCanvas(host, "Canvas");
    Button* button = MakeButton(canvas, "Btn", {621, 1000});
    auto* holder = button->GetNode().AddComponent<Holder>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // LongPress runs the host's frames itself: 0.5 s at 60 frames a second are the 30 that Holder
    // and the frame count both show.
    PressResult result = host.Pointers().LongPress(&button->GetNode(), 0.5);
    EXPECT_EQ(result.outcome, PressOutcome::Clicked);
    EXPECT_EQ(holder->framesHeld, 30);
    EXPECT_FALSE(holder->down);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(host.FrameCount(), 30);

    // A hold area with a pointer-down handler only is pressed through that handler.
    Image* area = MakeImage(canvas, "HoldArea", {621, 300}, {300, 100});
    auto* hold = area->GetNode().AddComponent<Holder>();
    // 0.25 s are 15 frames. There is no button here, and the outcome is Clicked even though no
    // click listener exists.
    EXPECT_EQ(host.Pointers().LongPress("/Canvas/HoldArea", 0.25).outcome, PressOutcome::Clicked);
    EXPECT_EQ(hold->framesHeld, 15);
    // Holder is the area's only handler. Once disabled it is still found but does not take the
    // press, which gives NotInteractable rather than the NotClickable of a plain image.
    hold->SetEnabled(false);
    EXPECT_EQ(host.Pointers().Press(&area->GetNode()).outcome, PressOutcome::NotInteractable);
}

} // namespace

// The mouse in the window is finger 0: the same presses, long presses and drags as the touch
// driver's own entry points give, on the same scene.
#include "platform/UiTestSupport.h"

#include "core/InGameConsoleCustom.h"
#include "platform/Console.h"
#include "platform/Layout.h"
#include "platform/ScrollRect.h"
#include "frontend/window/WindowInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// One list shared by the handlers and listeners of whatever scene is alive. It outlives each
// Scene, so a recording starts by clearing it. ByRouter and ByMouse return a copy, which keeps the
// first driver's log intact while the second one is recorded.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Holds down: logs how long, in tenths of a second of frames.
struct HoldArea : Behaviour, PointerDownHandler, PointerUpHandler {
    double downAt = 0;
    void OnPointerDown(PointerEventData&) override { downAt = Host::Get().Time(); }
    void OnPointerUp(PointerEventData&) override {
        char text[32];
        // One decimal hides a difference of a single frame: 89, 90 or 91 frames at 60 a second all
        // print "1.5", so the two drivers need not agree on the exact frame of the release.
        std::snprintf(text, sizeof text, "held %s %.1f", GetNode().Name().c_str(), Host::Get().Time() - downAt);
        Log().push_back(text);
    }
};

// A part on a board cell: while dragged, it lets the cells under it take the drop.
struct Part : Behaviour, BeginDragHandler, DragHandler, EndDragHandler {
    void OnBeginDrag(PointerEventData&) override {
        Log().push_back("begin " + GetNode().Name());
        GetComponent<Image>()->raycastTarget = false;
    }
    // Nothing moves during the drag, so the part stays in CellA and the log holds only the start,
    // the drop and the end.
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {
        Log().push_back("end " + GetNode().Name());
        // Undoes OnBeginDrag, or the part could not be hit by a later press.
        GetComponent<Image>()->raycastTarget = true;
    }
};

struct Cell : Behaviour, DropHandler {
    // The drop is logged before the part's "end" line, and the tests compare that order. A drop
    // with no dragged node prints "?", which shows up as a mismatch instead of a null access.
    void OnDrop(PointerEventData& data) override { Log().push_back("drop " + GetNode().Name() + " <- " + (data.pointerDrag ? data.pointerDrag->Name() : "?")); }
};

// A board of two cells, a part on the first, buttons plain, covered and disabled, a hold area.
struct Scene {
    // Declared before the canvas, whose initializer already uses it.
    Host host;
    Node* canvas = uitest::MakeCanvas(host, "Canvas");

    Scene() {
        for (const char* name : {"Button", "Covered", "Disabled"}) {
            // The first letter picks the height: B gives 1000, C gives 1400, anything else 1800. A
            // further button needs its own branch here or it lands on Disabled.
            const float y = name[0] == 'B' ? 1000 : name[0] == 'C' ? 1400 : 1800;
            Button* button = uitest::MakeButton(canvas, name, {300, y});
            button->onClick.AddListener([n = std::string(name)] { Log().push_back("click " + n); });
            if (name[0] == 'D') button->interactable = false;
        }
        // Made after the buttons and at the same place as Covered, so it lies in front and takes
        // the touch. That is why a tap on Covered is expected to log nothing.
        uitest::MakeImage(canvas, "Cover", {300, 1400}, {260, 160});
        uitest::MakeImage(canvas, "Hold", {300, 2200}, {200, 100})->GetNode().AddComponent<HoldArea>();
        // The fifth character tells the cells apart: A sits at height 1000, B at 1400.
        for (const char* name : {"CellA", "CellB"})
            uitest::MakeImage(canvas, name, {800, name[4] == 'A' ? 1000.0f : 1400.0f}, {180, 180})->GetNode().AddComponent<Cell>();
        // A child of CellA, hence the path "CellA/Part"; {90, 90} is the middle of the 180 by 180
        // cell.
        uitest::MakeImage(At("CellA"), "Part", {90, 90}, {120, 120})->GetNode().AddComponent<Part>();
        // Gives a drag a point to end at. It has no Cell component, so a release there logs no
        // drop.
        uitest::Box(canvas, "Nowhere", {1000, 2400}, {50, 50});
    }
    Node* At(const std::string& path) { return canvas->Find(path); }
};

// One gesture, replayed by both drivers. Fields a kind does not use are null or zero; ByRouter and
// ByMouse read `to` only for a drag and `seconds` only for a hold.
struct Case {
    const char* name;
    enum { Tap, Hold, Drag } kind;
    const char* from;
    const char* to; // drags
    double seconds; // holds
    std::vector<std::string> expected;
};

// The router's own entry points.
std::vector<std::string> ByRouter(const Case& c) {
    Log().clear();
    Scene scene;
    PointerRouter& router = scene.host.Pointers();
    if (c.kind == Case::Tap) router.Press(scene.At(c.from));
    if (c.kind == Case::Hold) router.LongPress(scene.At(c.from), c.seconds);
    // The same 5 as the number of motion events in ByMouse; change them together.
    if (c.kind == Case::Drag) router.DragNode(scene.At(c.from), scene.At(c.to), 5);
    return Log();
}

// Turns a screen point, counted from the bottom left, into an SDL event, counted from the top
// left. On the 2688 high screen {300, 1000} becomes pixel (300, 1688).
SDL_Event Mouse(Uint32 type, Vec2 screen) {
    SDL_Event e{};
    e.type = type;
    // Window pixels from the top left; without a window the screen is the window.
    const int x = static_cast<int>(std::lround(screen.x)), y = static_cast<int>(std::lround(2688 - screen.y));
    // SDL_Event is a union, so a motion and a button event keep their position in different
    // members and only the one matching the type may be filled.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        // Left is marked as held in each motion, also in the wheel tests, which press nothing.
        // There the motion only says where the pointer is; no finger goes down without a button
        // event.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// The same gesture as mouse events, with frames run between them as a window runs them.
std::vector<std::string> ByMouse(const Case& c) {
    Log().clear();
    Scene scene;
    PointerRouter& router = scene.host.Pointers();
    WindowInput input(router, scene.host.ScreenSize());
    // No frame has run yet, so the layout is brought up to date by hand before node positions are
    // turned into screen points.
    Platform::LayoutRebuilder::RebuildAll();
    const Vec2 from = router.ScreenPointOf(*scene.At(c.from));
    // A tap or a hold is released where it was pressed; only a drag changes this.
    Vec2 to = from;
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, from));
    scene.host.RunFrames(1);
    // One frame has already run since the press, so 1.5 seconds is 90 frames less one, 89 more.
    if (c.kind == Case::Hold) scene.host.RunFrames(static_cast<int>(std::lround(c.seconds * 60)) - 1);
    if (c.kind == Case::Drag) {
        to = router.ScreenPointOf(*scene.At(c.to));
        for (int i = 1; i <= 5; ++i) {
            // Steps of a fifth of the way, the last exactly on the target. A frame after each lets
            // the router see five separate moves rather than one jump.
            input.Handle(Mouse(SDL_MOUSEMOTION, Vec2::Lerp(from, to, static_cast<float>(i) / 5)));
            scene.host.RunFrames(1);
        }
    }
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, to));
    scene.host.RunFrames(1);
    // Both sides have to let go: the input's own record of the button and the router's finger.
    EXPECT_FALSE(input.FingerDown());
    EXPECT_EQ(router.GetFinger(0), nullptr) << "the finger is up again";
    return Log();
}

TEST(WindowInputTest, MouseGesturesGiveWhatTheTouchDriversEntryPointsGive) {
    const Case cases[] = {
        {"a button", Case::Tap, "Button", nullptr, 0, {"click Button"}},
        {"a covered button", Case::Tap, "Covered", nullptr, 0, {}},
        {"a button that cannot be used", Case::Tap, "Disabled", nullptr, 0, {}},
        {"a long press", Case::Hold, "Hold", nullptr, 1.5, {"held Hold 1.5"}},
        {"a part from a cell to another", Case::Drag, "CellA/Part", "CellB", 0, {"begin Part", "drop CellB <- Part", "end Part"}},
        {"a drag released outside any target", Case::Drag, "CellA/Part", "Nowhere", 0, {"begin Part", "end Part"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> router = ByRouter(c);
        // The table is checked against the router first, so two drivers agreeing on a wrong log
        // would still fail. The mouse is then compared with the router's actual log.
        EXPECT_EQ(router, c.expected);
        EXPECT_EQ(ByMouse(c), router);
    }
}

TEST(WindowInputTest, OnlyTheLeftButtonIsAFingerAndAReleaseOutsideStillEndsIt) {
    // The log may still hold lines from an earlier test, and the last check needs it empty.
    Log().clear();
    Scene scene;
    WindowInput input(scene.host.Pointers(), scene.host.ScreenSize());
    // {300, 1000} is the middle of the plain button, so a right press taken for a finger would
    // land on a control.
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, {300, 1000});
    right.button.button = SDL_BUTTON_RIGHT;
    input.Handle(right);
    scene.host.RunFrames(1);
    EXPECT_EQ(scene.host.Pointers().GetFinger(0), nullptr);
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, {300, 1000}));
    scene.host.RunFrames(1);
    ASSERT_NE(scene.host.Pointers().GetFinger(0), nullptr);
    // Becomes pixel (-40, -312), outside the window on both axes. Dropping such a release would
    // leave finger 0 down for good.
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, {-40, 3000}));
    scene.host.RunFrames(1);
    EXPECT_EQ(scene.host.Pointers().GetFinger(0), nullptr);
    EXPECT_TRUE(Log().empty()) << "released off the button: no click";
}

TEST(WindowInputTest, KeysAndTheWindowAskToQuitOrToggleTheOverlay) {
    Host host;
    WindowInput input(host.Pointers(), host.ScreenSize());
    auto key = [](SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    };
    // Closing the window and SDL_QUIT are separate events, and either may arrive, so both have to
    // map to Quit.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    struct Row {
        SDL_Event event;
        WindowInput::Action action;
    };
    const Row rows[] = {
        {key(SDLK_ESCAPE), WindowInput::Action::Quit},
        {close, WindowInput::Action::Quit},
        {quit, WindowInput::Action::Quit},
        {key(SDLK_F1), WindowInput::Action::ToggleOverlay},
        {key(SDLK_F1, 1), WindowInput::Action::None}, // a held key repeats: one toggle
        {key(SDLK_a), WindowInput::Action::None},
    };
    for (const Row& row : rows) EXPECT_EQ(input.Handle(row.event), row.action) << row.event.type;
}

TEST(WindowInputTest, TheWheelScrollsTheScrollViewUnderThePointer) {
    Host host;
    Node* canvas = uitest::MakeCanvas(host, "Canvas");
    Image* view = uitest::MakeImage(canvas, "View", {600, 1300}, {400, 400});
    auto* scroll = view->GetNode().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    Node* content = uitest::Box(&view->GetNode(), "Content", {200, 200}, {400, 1600});
    scroll->content = content;
    // Set once the content is known, since the position is a fraction of the 1600 - 400 = 1200
    // hidden pixels.
    scroll->SetVerticalNormalizedPosition(0.5f);
    WindowInput input(host.Pointers(), host.ScreenSize());
    auto wheel = [&](Vec2 at, float notches) {
        // The wheel event built here carries no position, so a motion has to place the pointer
        // first.
        input.Handle(Mouse(SDL_MOUSEMOTION, at));
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = notches;
        e.wheel.y = static_cast<Sint32>(notches);
        input.Handle(e);
    };
    // 1200 pixels hidden: a notch is a tenth of the way.
    wheel({600, 1300}, 1);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.6f, 1e-3f);
    wheel({600, 1300}, -3);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.3f, 1e-3f);
    // From 0.3, ten notches down would give -0.7; the position is held at 0.
    wheel({600, 1300}, -10);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-3f) << "it stops at the end";
    // The view covers 400 to 800 across and 1100 to 1500 up, so {100, 100} is outside it.
    wheel({100, 100}, 2);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-3f) << "not under the pointer: not scrolled";
}

TEST(WindowInputTest, TheWheelTurnsASidewaysRowToo) {
    Host host;
    Node* canvas = uitest::MakeCanvas(host, "Canvas");
    Image* view = uitest::MakeImage(canvas, "View", {600, 1300}, {400, 400});
    auto* scroll = view->GetNode().AddComponent<ScrollRect>();
    // With vertical scrolling off, the wheel has to act on the remaining axis.
    scroll->vertical = false;
    Node* content = uitest::Box(&view->GetNode(), "Content", {200, 200}, {1600, 400});
    scroll->content = content;
    scroll->SetHorizontalNormalizedPosition(0);
    WindowInput input(host.Pointers(), host.ScreenSize());
    input.Handle(Mouse(SDL_MOUSEMOTION, {600, 1300}));
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The sign turns round on this axis: a notch down lowers a vertical position but raises a
    // horizontal one, from 0 to 0.1.
    e.wheel.preciseY = -1;
    e.wheel.y = -1;
    input.Handle(e);
    // 1200 pixels hidden: a notch down brings a tenth of the row in from the right.
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.1f, 1e-3f);
}

// Over no user interface the wheel pinches about the pointer with fingers 1 and 2 (the mouse's
// finger 0 stays free, so the map is not dragged); over a button it does nothing, so no tap.
TEST(WindowInputTest, TheWheelOverTheWorldPinchesAboutThePointer) {
    Host host;
    Node* canvas = uitest::MakeCanvas(host, "Canvas");
    Button* button = uitest::MakeButton(canvas, "Button", {300, 1000});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    std::vector<std::string> seen;
    PointerRouter& touch = host.Pointers();
    touch.onFingerMove.AddListener([&](const Finger& f) {
        const std::vector<Finger> fingers = touch.ActiveFingers();
        // Both fingers must be down by the time of the move, as the next lines read two entries. A
        // failed ASSERT leaves only this listener, not the test.
        ASSERT_EQ(fingers.size(), 2u);
        char line[64];
        std::snprintf(line, sizeof line, "finger %d apart %.0f", f.index, fingers[1].screenPosition.x - fingers[0].screenPosition.x);
        seen.push_back(line);
    });
    WindowInput input(touch, host.ScreenSize());
    auto wheel = [&](Vec2 at, float notches) {
        input.Handle(Mouse(SDL_MOUSEMOTION, at));
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = notches;
        // The cast drops the fraction: -0.5 gives 0 here, so a half notch is carried by preciseY
        // alone.
        e.wheel.y = static_cast<Sint32>(notches);
        input.Handle(e);
        // One pass over the queue has to play the whole pinch, down, move and up, since no finger
        // may be left afterwards.
        touch.ProcessQueue(0.016);
    };
    const float span = 2 * WindowInput::PinchHalfSpan;
    struct Case {
        float notches;
        float apart;
    };
    // The fingers start one span apart. A notch up widens that by a step, half a notch down
    // narrows it by half a step, and ten down stop at a tenth of the span, so the fingers never
    // meet or cross.
    for (const Case& c : {Case{1, span + WindowInput::PinchStep}, Case{-0.5f, span - WindowInput::PinchStep / 2}, Case{-10, span * 0.1f}}) {
        seen.clear();
        wheel({700, 1800}, c.notches);
        char want[64];
        std::snprintf(want, sizeof want, "finger 2 apart %.0f", c.apart);
        // Comparing the whole list also demands a single move per wheel event, made by finger 2
        // while finger 1 stays put.
        EXPECT_EQ(seen, std::vector<std::string>{want}) << c.notches;
        EXPECT_TRUE(touch.ActiveFingers().empty()) << "both fingers lifted";
    }
    seen.clear();
    wheel({300, 1000}, 1);
    EXPECT_TRUE(seen.empty()) << "over a button the wheel does not pinch";
    EXPECT_EQ(clicks, 0);
}

// F2 is the five-finger touch that toggles the console's log window: five fingers whatever the
// mouse does (its held finger counts as one), all lifted again, and no control pressed.
TEST(WindowInputTest, F2IsAFiveFingerTouchThatTogglesTheConsoleAndPressesNothing) {
    Host host;
    Console console;
    host.CreateNode("InGameConsole")->AddComponent<Quarvel::InGameConsoleCustom>();
    Node* canvas = uitest::MakeCanvas(host, "Canvas");
    const Vec2 screen = host.ScreenSize();
    // Fills the screen, so wherever the five fingers land they are over a control that could
    // click.
    Button* button = uitest::MakeButton(canvas, "Everywhere", screen * 0.5f, screen);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    size_t mostFingers = 0;
    // Counts at each finger down, because the fingers are lifted again before the frame ends and a
    // count taken later would miss the peak.
    host.Pointers().onFingerDown.AddListener([&](const Finger&) { mostFingers = std::max(mostFingers, host.Pointers().ActiveFingers().size()); });
    WindowInput input(host.Pointers(), screen);
    SDL_Event f2{};
    f2.type = SDL_KEYDOWN;
    f2.key.keysym.sym = SDLK_F2;

    // The log window starts visible, so the first touch hides it and each later one flips it,
    // whether or not the mouse is held.
    const struct {
        bool mouseHeld;
        bool visibleAfter;
    } steps[] = {{false, false}, {false, true}, {true, false}, {true, true}, {false, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.mouseHeld ? "the mouse held" : "the mouse free");
        mostFingers = 0;
        if (step.mouseHeld) input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, screen * 0.5f));
        EXPECT_EQ(input.Handle(f2), WindowInput::Action::None);
        host.RunFrames(1);
        EXPECT_EQ(console.LogWindowVisible(), step.visibleAfter);
        EXPECT_EQ(console.PopupEnabled(), step.visibleAfter);
        EXPECT_EQ(mostFingers, 5u) << "never a sixth, which would toggle again";
        // The mouse's finger must survive the touch, or its release below would not click.
        EXPECT_EQ(host.Pointers().ActiveFingers().size(), step.mouseHeld ? 1u : 0u) << "the touch's fingers are lifted";
        if (step.mouseHeld) {
            input.Handle(Mouse(SDL_MOUSEBUTTONUP, screen * 0.5f));
            host.RunFrames(1);
        }
    }
    EXPECT_EQ(clicks, 2) << "only the mouse's own presses click";
    // The last step left the window hidden, so a repeat wrongly taken as a touch would show it.
    f2.key.repeat = 1;
    input.Handle(f2);
    host.RunFrames(1);
    EXPECT_FALSE(console.LogWindowVisible()) << "a held key repeats: one touch";
}

} // namespace

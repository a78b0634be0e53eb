/*
 * Drives windows through show, hide and close and checks the exact order of handler steps and
 * events each request causes. Scripts in WindowJournal make a handler step slow or make it throw;
 * a slow step waits at a gate until the test calls Open, so a test can send further requests in
 * between. TakeSteps hands over what was recorded since its last call, which is why tests call it
 * once before the action they measure. Scripts must be set before the request they are to affect.
 * The window record, its node under the layer and its visibility are then checked against each
 * other.
 */
#include "../WindowFixture.h"

#include "support/AllocationCounter.h"
#include "platform/AssetStore.h"
#include "ui/assets/AssetCatalogComponent.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

using namespace Quarvel;
using namespace uitest;
using Steps = std::vector<std::string>;

namespace {

// A completed show leaves three steps in this order: the handler's own Show with its context, then
// the two event notices. The notices carry the type name, so "TestA" becomes "UITestA".
Steps Shown(const std::string& name, const std::string& context) {
    return {name + ".Show:" + context, "event:show UI" + name, "dynamic:show UI" + name};
}
Steps Hidden(const std::string& name) { return {name + ".Hide", "event:hide UI" + name, "dynamic:hide UI" + name}; }
// The three Init and Register steps run once per instance, ahead of its first show.
// Loaded("TestA", "x") is thus six steps long, while showing a hidden window again gives only the
// last three.
Steps Loaded(const std::string& name, const std::string& context) {
    Steps steps{name + ".InitWindowData", name + ".InitComponent", name + ".RegisterUIEvent"};
    for (std::string& s : Shown(name, context)) steps.push_back(s);
    return steps;
}
// The first list is taken by value and extended, so the caller's own list stays as it was.
Steps Join(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The rows are one continuous story, not separate cases: each starts from the state the row before
// it left, so reordering or removing one changes what the later rows should expect.
TEST_F(WindowTest, StateTableOfOneWindow) {
    TestContext* x = Context("x");
    TestContext* y = Context("y");
    struct Row {
        const char* transition;
        std::function<void()> act;
        Steps steps;
        // Whether GetWindow still finds the window after the action. Hiding keeps the record;
        // closing removes it.
        bool record;
        // The node's own active flag, compared only in rows that have a record.
        bool active;
        bool visible;
        int sibling; // place of A in the Normal layer
    };
    // Showing a window that is already shown runs no step, even with the other context y. In the
    // last row A sits at place 1: closing it released the old node, B moved up to 0, and the new
    // copy was added behind B.
    const Row rows[] = {
        {"first show", [&] { ShowNow<UITestA>(x); }, Loaded("TestA", "x"), true, true, true, 0},
        {"another window comes later", [&] { ShowNow<UITestB>(); }, Loaded("TestB", "-"), true, true, true, 0},
        {"show while shown", [&] { ShowNow<UITestA>(y); }, {}, true, true, true, 0},
        {"hide", [&] { Hide<UITestA>(); }, Hidden("TestA"), true, false, false, 0},
        {"hide while hidden", [&] { Hide<UITestA>(); }, {}, true, false, false, 0},
        {"show while hidden", [&] { ShowNow<UITestA>(y); }, Shown("TestA", "y"), true, true, true, 0},
        {"close", [&] { Close<UITestA>(); }, Join(Hidden("TestA"), {"TestA.BeforeUnload"}), false, false, false, -1},
        {"close when closed", [&] { Close<UITestA>(); }, {}, false, false, false, -1},
        {"show after close", [&] { ShowNow<UITestA>(x); }, Loaded("TestA", "x"), true, true, true, 1},
    };
    // Tracks the first instance only. The handle has to turn false once the window is closed,
    // which shows that the node is really gone and not merely unlisted.
    Platform::Handle<Platform::Node> firstObject;
    int64_t firstId = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.transition);
        TakeSteps();
        row.act();
        EXPECT_EQ(TakeSteps(), row.steps);
        UIWindow* window = UIComponentSystem::GetWindow(*ui, &UITestA::StaticType());
        ASSERT_EQ(window != nullptr, row.record);
        EXPECT_EQ(UIComponentSystem::GetWindow<UITestA>(*ui) != nullptr, row.record);
        EXPECT_EQ(Visible<UITestA>(), row.visible);
        if (window == nullptr) {
            EXPECT_FALSE(firstObject); // the instance was released
            continue;
        }
        ASSERT_NE(window->UITransform(), nullptr);
        EXPECT_FALSE(window->IsLoading);
        EXPECT_EQ(window->UITransform()->ActiveSelf(), row.active);
        EXPECT_EQ(window->UITransform()->Parent(), layers[1]);
        EXPECT_EQ(window->UITransform()->GetSiblingIndex(), row.sibling);
        // Runs once, in the first row; later rows keep the original id so that it can be compared
        // after the window is reopened.
        if (firstId == 0) {
            firstObject = window->UITransform();
            firstId = firstObject->GetInstanceID();
        }
    }
    // Reopening after a close must create a new instance and not revive the old one.
    EXPECT_NE(UIComponentSystem::GetWindow(*ui, &UITestA::StaticType())->UITransform()->GetInstanceID(), firstId);
}

TEST_F(WindowTest, WindowsGoUnderTheirLayerAtScaleOne) {
    // The layer comes from the window's script, so it is set before the first show. PopUp
    // corresponds to layers[3], while windows without such a setting are found under layers[1].
    WindowJournal::scripts["TestPop"].layer = UIWindowType::PopUp;
    UIWindow* pop = ShowNow<UITestPop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->UITransform()->Parent(), layers[3]);
    EXPECT_EQ(pop->UITransform()->LocalScale(), (Platform::Vec3{1, 1, 1}));
    EXPECT_TRUE(UIComponentSystem::HasWindowInVisible(*ui));
}

TEST_F(WindowTest, DrawOrderIsInstantiationOrder) {
    ShowNow<UITestA>();
    ShowNow<UITestB>();
    Hide<UITestA>();
    Hide<UITestB>();
    // Shown again in the other order: the instantiation order stays.
    ShowNow<UITestB>();
    ShowNow<UITestA>();
    // B was shown first the second time, yet A keeps child 0: showing a hidden window does not
    // move its node.
    EXPECT_EQ(layers[1]->Child(0), UIComponentSystem::GetWindow(*ui, &UITestA::StaticType())->UITransform());
    EXPECT_EQ(layers[1]->Child(1), UIComponentSystem::GetWindow(*ui, &UITestB::StaticType())->UITransform());
}

TEST_F(WindowTest, GetTargetRootOutOfRangeNamesTheParameter) {
    // The values lie just below the range, just past its last layer, Other at index 4, and far
    // outside.
    for (int value : {-1, 5, 99}) {
        SCOPED_TRACE(value);
        // Caught by hand because the message is checked too; EXPECT_THROW would look at the type
        // only.
        try {
            UIComponentSystem::GetTargetRoot(*ui, static_cast<UIWindowType>(value));
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("windowType"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(UIComponentSystem::GetTargetRoot(*ui, UIWindowType::Other), layers[4]);
    EXPECT_EQ(UIComponentSystem::GetTargetRoot(*ui, UIWindowType::Fixed), layers[2]);
}

// Requests made while a window loads join that load. When it ends, the first request's context is
// shown, followed by the latest one if it differs: x, y, z gives shows for x and z, and y is
// skipped.
TEST_F(WindowTest, ShowsDuringASlowLoadAwaitIt) {
    struct Case {
        const char* what;
        std::vector<const char*> contexts; // of the requests, in order
        Steps shows;                       // the show steps after the load
    };
    const Case cases[] = {
        {"same context", {"x", "x"}, Shown("TestA", "x")},
        {"another context", {"x", "y"}, Join(Shown("TestA", "x"), Shown("TestA", "y"))},
        {"the latest of several", {"x", "y", "z"}, Join(Shown("TestA", "x"), Shown("TestA", "z"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the window left by the previous case, so that each case goes through a first
        // load.
        Close<UITestA>();
        WindowJournal::scripts["TestA"].slowInit = true;
        TakeSteps();
        std::vector<KivTask<UIWindow*>> requests;
        std::map<std::string, TestContext*> contexts;
        for (const char* name : c.contexts) {
            // One context object per name, so that "same context" means the very same object and
            // not an equal one.
            if (contexts.count(name) == 0) contexts[name] = Context(name);
            requests.push_back(Show<UITestA>(contexts[name]));
        }
        for (auto& r : requests) EXPECT_FALSE(r.IsCompleted());
        EXPECT_FALSE(Visible<UITestA>());
        // Several requests but a single gate: only one load is under way.
        ASSERT_EQ(WindowJournal::gates.size(), 1u);
        WindowJournal::Open();
        Steps expected = Join({"TestA.InitWindowData", "TestA.InitComponent", "TestA.RegisterUIEvent"}, c.shows);
        EXPECT_EQ(TakeSteps(), expected);
        UIWindow* window = UIComponentSystem::GetWindow(*ui, &UITestA::StaticType());
        for (auto& r : requests) {
            ASSERT_TRUE(r.IsCompleted());
            // Every request ends with the same window, including the one whose context was passed
            // over.
            EXPECT_EQ(r.GetResult(), window);
        }
        EXPECT_TRUE(Visible<UITestA>());
        EXPECT_EQ(layers[1]->ChildCount(), 1u); // one instantiation
    }
}

// The same joining rule, with the delay now in the asset load instead of a handler step. The
// second request arrives after one frame of a load set to three.
TEST_F(WindowTest, ShowsDuringALoadOnLaterFramesAwaitIt) {
    client->AddComponent<AssetCatalogComponent>();
    Store().SetAsyncPolicy(Platform::AsyncLoadPolicy::AfterFrames(3));
    KivTask<UIWindow*> first = UIComponentSystem::ShowWindow(Ref<UIComponent>(ui), &UITestA::StaticType(), Ref<Entity>(Context("x")), true);
    RunFrames(1);
    KivTask<UIWindow*> second = UIComponentSystem::ShowWindow(Ref<UIComponent>(ui), &UITestA::StaticType(), Ref<Entity>(Context("y")), true);
    EXPECT_FALSE(second.IsCompleted());
    // The bound turns a load that never ends into a failed check instead of an endless loop.
    for (int i = 0; i < 5 && !first.IsCompleted(); ++i) RunFrames(1);
    ASSERT_TRUE(first.IsCompleted());
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(first.GetResult(), second.GetResult());
    EXPECT_EQ(TakeSteps(), Join({"TestA.InitWindowData", "TestA.InitComponent", "TestA.RegisterUIEvent"},
                                Join(Shown("TestA", "x"), Shown("TestA", "y"))));
    EXPECT_EQ(layers[1]->ChildCount(), 1u);
}

// Here the instance already exists and only its Show step is slow. The second request must not
// start its own Show until the first has sent its events, so the steps of x and y never mix.
TEST_F(WindowTest, ShowDuringASlowShowStepAwaitsIt) {
    ShowNow<UITestA>();
    Hide<UITestA>();
    WindowJournal::scripts["TestA"].slowShow = true;
    TakeSteps();
    KivTask<UIWindow*> first = Show<UITestA>(Context("x"));
    KivTask<UIWindow*> second = Show<UITestA>(Context("y"));
    EXPECT_EQ(TakeSteps(), (Steps{"TestA.Show:x"}));
    // Opening the first gate finishes x and runs straight on into y's Show, which stops at a gate
    // of its own. That is why a second Open is needed.
    WindowJournal::Open();
    EXPECT_FALSE(second.IsCompleted()); // the second step waits too
    EXPECT_EQ(TakeSteps(), Join({"event:show UITestA", "dynamic:show UITestA"}, {"TestA.Show:y"}));
    WindowJournal::Open();
    EXPECT_EQ(TakeSteps(), (Steps{"event:show UITestA", "dynamic:show UITestA"}));
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_TRUE(Visible<UITestA>());
}

// A hide that arrives mid-show is held back until the show ends, so listeners get the show event
// before the hide event. A further show takes the pending hide away again.
TEST_F(WindowTest, HideDuringAShowIsAppliedWhenItEnds) {
    struct Case {
        const char* what;
        bool slowInit;
        bool showAfterHide; // a later show cancels the hide
    };
    const Case cases[] = {{"during the load", true, false}, {"during the show step", false, false}, {"then shown again", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close<UITestA>();
        // A fresh script drops the settings of the previous case; the next two lines then make
        // exactly one of the two steps slow.
        WindowJournal::scripts["TestA"] = WindowScript{};
        WindowJournal::scripts["TestA"].slowInit = c.slowInit;
        WindowJournal::scripts["TestA"].slowShow = !c.slowInit;
        TakeSteps();
        KivTask<UIWindow*> show = Show<UITestA>();
        Hide<UITestA>();
        // Optional because just one of the cases makes the second request; its task has to stay in
        // scope until the gate is opened.
        std::optional<KivTask<UIWindow*>> again;
        if (c.showAfterHide) again.emplace(Show<UITestA>());
        WindowJournal::Open();
        ASSERT_TRUE(show.IsCompleted());
        Steps steps = TakeSteps();
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "event:show UITestA"), 1);
        // When the hide is cancelled no hide event is sent, and the second show adds no show event
        // because its context is the same.
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "event:hide UITestA"), c.showAfterHide ? 0 : 1);
        EXPECT_EQ(Visible<UITestA>(), c.showAfterHide);
        UIWindow* window = UIComponentSystem::GetWindow(*ui, &UITestA::StaticType());
        EXPECT_EQ(window->UITransform()->ActiveSelf(), c.showAfterHide);
    }
}

// A load that throws must leave neither a record nor a node, must pass its error to every waiting
// request, and must not hinder the next show.
TEST_F(WindowTest, FailedFirstLoadThenAGoodShow) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"a handler step throws", [] { WindowJournal::scripts["TestA"].failInit = 1; }},
        {"a slow handler step throws", [] {
             WindowJournal::scripts["TestA"].failInit = 1;
             WindowJournal::scripts["TestA"].slowInit = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close<UITestA>();
        WindowJournal::scripts.clear();
        c.arrange();
        KivTask<UIWindow*> failing = Show<UITestA>();
        std::optional<KivTask<UIWindow*>> joined;
        // Only the slow case leaves time to join: without a gate the load has already failed when
        // Show returns.
        if (WindowJournal::scripts["TestA"].slowInit) joined.emplace(Show<UITestA>());
        if (!WindowJournal::gates.empty()) WindowJournal::Open();
        ASSERT_TRUE(failing.IsCompleted());
        EXPECT_THROW(failing.GetResult(), std::runtime_error);
        if (joined) {
            ASSERT_TRUE(joined->IsCompleted());
            EXPECT_THROW(joined->GetResult(), std::runtime_error);
        }
        EXPECT_EQ(UIComponentSystem::GetWindow(*ui, &UITestA::StaticType()), nullptr);
        EXPECT_EQ(layers[1]->ChildCount(), 0u); // the instance was released

        // Cleared so that the next show does not stop at a gate. failInit is left alone: its count
        // of 1 was used up by the failed load.
        WindowJournal::scripts["TestA"].slowInit = false;
        TakeSteps();
        UIWindow* window = ShowNow<UITestA>();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(TakeSteps(), Loaded("TestA", "-"));
        EXPECT_TRUE(Visible<UITestA>());
        EXPECT_NE(UIComponentSystem::GetWindow<UITestA>(*ui), nullptr);
    }
}

// Unlike a failed load, a failed Show step keeps the record and the instance and only deactivates
// the node. The next show therefore repeats the show steps without the Init steps.
TEST_F(WindowTest, FailingShowStepDeactivatesTheWindow) {
    WindowJournal::scripts["TestA"].failShow = 1;
    KivTask<UIWindow*> failing = Show<UITestA>();
    ASSERT_TRUE(failing.IsCompleted());
    EXPECT_THROW(failing.GetResult(), std::runtime_error);
    UIWindow* window = UIComponentSystem::GetWindow(*ui, &UITestA::StaticType());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->UITransform()->ActiveSelf());
    EXPECT_FALSE(Visible<UITestA>());
    TakeSteps();
    ShowNow<UITestA>();
    EXPECT_EQ(TakeSteps(), Shown("TestA", "-"));
    EXPECT_TRUE(window->UITransform()->ActiveSelf());
}

TEST_F(WindowTest, UnknownWindowsAndMissingTemplates) {
    // TestContext is an entity type but no window. The error arrives through the task's result and
    // not from the call itself, and no record is left behind.
    KivTask<UIWindow*> unknown = UIComponentSystem::ShowWindow(Ref<UIComponent>(ui), &TestContext::StaticType());
    ASSERT_TRUE(unknown.IsCompleted());
    try {
        unknown.GetResult();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "window not registered: TestContext");
    }
    EXPECT_TRUE(ui->allWindows.Empty());

    KivTask<UIWindow*> missing = Show<UITestMissing>();
    ASSERT_TRUE(missing.IsCompleted());
    // Any exception will do here, because the kind of error a failed template load gives is not
    // part of what is being tested.
    EXPECT_ANY_THROW(missing.GetResult());
    EXPECT_EQ(UIComponentSystem::GetWindow(*ui, &UITestMissing::StaticType()), nullptr);
}

TEST_F(WindowTest, HideOfADisposedRecordRemovesItsEntry) {
    UIWindow* window = ShowNow<UITestA>();
    Ref<UIWindow> held(window);
    // The record is disposed directly, without going through the window system, which still has
    // its entry. The following hide has to cope with that and run no handler step.
    window->Dispose();
    TakeSteps();
    Hide<UITestA>();
    EXPECT_FALSE(Visible<UITestA>());
    EXPECT_EQ(TakeSteps(), Steps{});
}

TEST_F(WindowTest, DestroyingTheManagerReleasesEveryWindow) {
    ShowNow<UITestA>();
    ShowNow<UITestB>();
    Hide<UITestB>();
    TakeSteps();
    client->RemoveComponent<UIComponent>();
    ui = nullptr;
    // Removing the component unloads both windows without any hide steps, though A was still
    // visible. Close, by contrast, runs the hide steps before BeforeUnload.
    EXPECT_EQ(TakeSteps(), (Steps{"TestA.BeforeUnload", "TestB.BeforeUnload"}));
    EXPECT_EQ(layers[1]->ChildCount(), 0u);
}

// The two rounds beforehand let everything that is allocated once and kept be set up, so the
// counter sees only what repeated showing and hiding costs.
TEST_F(WindowTest, SecondShowAllocatesNothing) {
    ShowNow<UITestA>();
    Hide<UITestA>();
    ShowNow<UITestA>();
    Hide<UITestA>();
    TakeSteps();
    // Recording steps allocates strings of its own, so it is switched off before the counter
    // starts.
    WindowJournal::quiet = true;
    TestSupport::AllocationCounter counter;
    for (int i = 0; i < 5; ++i) {
        KivTask<UIWindow*> shown = Show<UITestA>();
        Hide<UITestA>();
    }
    // Read before any check runs, so that allocations made by the test macros are not counted.
    size_t allocations = counter.Count();
    WindowJournal::quiet = false;
    EXPECT_EQ(allocations, 0u);
    EXPECT_FALSE(Visible<UITestA>());
}

} // namespace

namespace {

class UITestBad final : public Entity {
    KIV_ENTITY(UITestBad)
};
class UITestBadEventHandler final : public TestWindowHandler<UITestBad> {};

class WrongKeyTest : public WindowTest {
protected:
    // Registers the type under a key that does not match its name: UITestBad calls for UI_TestBad,
    // that is "UI_" plus the name without its "UI".
    void RegisterMore(TypeRegistry& r) override {
        r.Entity<UITestBad>();
        r.Attribute<AUIEventAttribute, UITestBadEventHandler>(UITestBad::StaticType(), "UI_Wrong");
    }
};

// The outcome depends on the build. With NDEBUG unset the mismatch is logged once and the handler
// is not available; with it set the key goes unchecked and the handler is registered.
TEST_F(WrongKeyTest, DebugBuildsRefuseAKeyThatIsNotUIAndTheName) {
#ifndef NDEBUG
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "window key UI_Wrong of UITestBad is not UI_TestBad"), 1);
    EXPECT_EQ(UIComponentSystem::GetUIEventHandler(*ui, &UITestBad::StaticType()), nullptr);
#else
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
    EXPECT_NE(UIComponentSystem::GetUIEventHandler(*ui, &UITestBad::StaticType()), nullptr);
#endif
}

} // namespace

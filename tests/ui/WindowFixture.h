/*
 * Runs test windows through the real UIComponent while their handlers and the event subscribers
 * append to one static step list, so a test can check the order across all of them. A test sets a
 * window's script, starts a show, opens a gate for each slow step and compares TakeSteps with what
 * it expects. The journal is static and outlives a test, so WindowTest resets it before and after
 * each one.
 */
#pragma once
// The window manager on the client-like scene of UiTest, with test windows whose handlers
// record every step, and a scripted handler: slow steps wait on gates the test opens, and steps
// can be made to throw.
#include "UiFixture.h"

#include "core/AEvent.h"
#include "core/DynamicEvent.h"
#include "core/DynamicEventComponent.h"
#include "core/DynamicEventSystem.h"
#include "core/DynamicEventTypeSystem.h"
#include "core/Game.h"
#include "platform/Canvas.h"
#include "platform/RectTransform.h"
#include "ui/window/AUIEventAttribute.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIWindowEvents.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace uitest {

// What the test windows' handlers do, by window class name.
struct WindowScript {
    // Copied into the window by OnInitWindowData, so it has to be set before that step runs.
    Quarvel::UIWindowType layer = Quarvel::UIWindowType::Normal;
    bool slowInit = false;
    bool slowShow = false;
    // Counts down with each throw: 1 makes the first load fail and the next one succeed.
    int failInit = 0; // how many first loads throw
    int failShow = 0; // how many shows throw
};

// Static because the handlers are registered by type, which leaves a test no instance to keep
// state in.
struct WindowJournal {
    static inline std::vector<std::string> steps;
    // Nothing is recorded (for counting allocations).
    static inline bool quiet = false;
    // Looked up with operator[], so a window without a script gets the defaults: Normal layer, no
    // waits, no failures.
    static inline std::map<std::string, WindowScript> scripts;
    // The open waits of slow steps, in the order they began.
    static inline std::vector<Quarvel::KivTaskCompleter<>> gates;
    static void Reset() {
        steps.clear();
        quiet = false;
        scripts.clear();
        // Gates still closed are dropped without a result being set.
        gates.clear();
    }
    // The caller awaits the task while its completer stays in the list, so the step goes on only
    // when Open reaches that entry.
    static Quarvel::KivTask<> Gate() {
        Quarvel::KivTask<> wait = Quarvel::KivTask<>::Create(true);
        gates.push_back(wait.Completer());
        return wait;
    }
    // Opens the oldest gate.
    static void Open() {
        // The gate leaves the list before its result is set, since the resumed step may ask for
        // another gate and change the vector. At least one gate must be waiting: front() on an
        // empty vector is undefined.
        Quarvel::KivTaskCompleter<> gate = gates.front();
        gates.erase(gates.begin());
        gate.SetResult();
    }
};

// What a show is about, by name.
class TestContext final : public Quarvel::Entity {
    KIV_ENTITY(TestContext)
public:
    std::string name;
};

// "-" stands for no context and "?" for an entity that is not a TestContext, so a show without a
// context is logged as "Show:-".
inline std::string ContextName(const Quarvel::Entity* context) {
    auto* named = dynamic_cast<const TestContext*>(context);
    return context == nullptr ? "-" : named != nullptr ? named->name : "?";
}

template <class W>
class TestWindowHandler : public Quarvel::IAUIEventHandler {
public:
    static const std::string& Name() {
        // Drops the first two characters, so a type named UITestA is logged and scripted as
        // "TestA". Keys in WindowJournal::scripts need this short form.
        static const std::string name = W::StaticType().Name.substr(2);
        return name;
    }
    static WindowScript& Script() { return WindowJournal::scripts[Name()]; }
    static void Log(const char* step) {
        // The flag is tested before the text is put together, so a quiet run builds no strings
        // here.
        if (!WindowJournal::quiet) WindowJournal::steps.push_back(Name() + "." + step);
    }
    static void Log(const char* step, const Quarvel::Entity* context) {
        if (!WindowJournal::quiet) WindowJournal::steps.push_back(Name() + "." + step + ContextName(context));
    }

    void OnInitWindowData(Quarvel::UIWindow& window) override {
        Log("InitWindowData");
        window.WindowType = Script().layer;
    }
    // The window comes as a Ref by value, so the coroutine keeps its own copy across the wait. The
    // step is logged on entry, before the gate, and therefore marks the start of the load and not
    // its end.
    Quarvel::KivTask<> OnInitComponentAsync(Quarvel::Ref<Quarvel::UIWindow> window) override {
        Log("InitComponent");
        if (Script().slowInit) co_await WindowJournal::Gate();
        // Checked after the gate, so a load that is both slow and failing throws only once Open
        // has been called.
        if (Script().failInit > 0) {
            --Script().failInit;
            throw std::runtime_error("init of " + Name() + " failed");
        }
        // Added last: a load that throws leaves the window without its W component.
        window->AddComponent<W>();
    }
    void OnRegisterUIEvent(Quarvel::UIWindow&) override { Log("RegisterUIEvent"); }
    Quarvel::KivTask<> OnShowWindowAsync(Quarvel::Ref<Quarvel::UIWindow>, Quarvel::Ref<Quarvel::Entity> context) override {
        // Logged before the wait, so with two slow shows the journal gives the order in which they
        // began.
        Log("Show:", context.get());
        if (Script().slowShow) co_await WindowJournal::Gate();
        if (Script().failShow > 0) {
            --Script().failShow;
            throw std::runtime_error("show of " + Name() + " failed");
        }
    }
    void OnHideWindow(Quarvel::UIWindow&) override { Log("Hide"); }
    void BeforeUnload(Quarvel::UIWindow&) override { Log("BeforeUnload"); }
};

// Empty on purpose: the type itself is the key by which a window is shown, hidden and closed.
class UITestA final : public Quarvel::Entity {
    KIV_ENTITY(UITestA)
};
class UITestB final : public Quarvel::Entity {
    KIV_ENTITY(UITestB)
};
class UITestPop final : public Quarvel::Entity {
    KIV_ENTITY(UITestPop)
};
// Registered without a template: its load fails.
class UITestMissing final : public Quarvel::Entity {
    KIV_ENTITY(UITestMissing)
};
// Each window gets a handler class of its own, because the attribute registration takes the
// handler as a type.
class UITestAEventHandler final : public TestWindowHandler<UITestA> {};
class UITestBEventHandler final : public TestWindowHandler<UITestB> {};
class UITestPopEventHandler final : public TestWindowHandler<UITestPop> {};
class UITestMissingEventHandler final : public TestWindowHandler<UITestMissing> {};

// Gives "?" for a null window or one without an id, so the recorders can log such an event without
// dereferencing null.
inline std::string WindowName(const Quarvel::Ref<Quarvel::UIWindow>& window) {
    return window == nullptr || window->WindowId == nullptr ? "?" : window->WindowId->Name;
}

// The "event:" prefix keeps these steps apart from the "dynamic:" ones, which record the same
// event data from the other bus.
class ShowWindowEventRecord final : public Quarvel::AEvent<Quarvel::ShowWindowEvent> {
protected:
    Quarvel::KivTask<> Run(Quarvel::EntityScene&, Quarvel::ShowWindowEvent a) override {
        if (!WindowJournal::quiet) WindowJournal::steps.push_back("event:show " + WindowName(a.data));
        co_return;
    }
};
class HideWindowEventRecord final : public Quarvel::AEvent<Quarvel::HideWindowEvent> {
protected:
    Quarvel::KivTask<> Run(Quarvel::EntityScene&, Quarvel::HideWindowEvent a) override {
        if (!WindowJournal::quiet) WindowJournal::steps.push_back("event:hide " + WindowName(a.data));
        co_return;
    }
};
// A subscriber of the dynamic bus.
class WindowWatcher final : public Quarvel::Entity {
    KIV_ENTITY(WindowWatcher)
};
// Handles the event on behalf of a WindowWatcher; WindowTest::SetUp creates one with a
// DynamicEventComponent.
class DynamicShowWindowEventRecord final : public Quarvel::ADynamicEvent<WindowWatcher, Quarvel::ShowWindowEvent> {
protected:
    Quarvel::KivTask<> Run(WindowWatcher&, Quarvel::ShowWindowEvent a) override {
        if (!WindowJournal::quiet) WindowJournal::steps.push_back("dynamic:show " + WindowName(a.data));
        co_return;
    }
};
class DynamicHideWindowEventRecord final : public Quarvel::ADynamicEvent<WindowWatcher, Quarvel::HideWindowEvent> {
protected:
    Quarvel::KivTask<> Run(WindowWatcher&, Quarvel::HideWindowEvent a) override {
        if (!WindowJournal::quiet) WindowJournal::steps.push_back("dynamic:hide " + WindowName(a.data));
        co_return;
    }
};

// Calls RegisterUI itself because WindowTest's override replaces the base registration. Each
// attribute then ties a handler to its window type and a name, and both kinds of event recorder
// are added.
inline void RegisterTestWindows(Quarvel::TypeRegistry& r) {
    using namespace Quarvel;
    RegisterUI(r);
    r.Entity<UITestA>();
    r.Entity<UITestB>();
    r.Entity<UITestPop>();
    r.Entity<UITestMissing>();
    r.Entity<WindowWatcher>();
    r.Entity<TestContext>();
    r.Attribute<AUIEventAttribute, UITestAEventHandler>(UITestA::StaticType(), "UI_TestA");
    r.Attribute<AUIEventAttribute, UITestBEventHandler>(UITestB::StaticType(), "UI_TestB");
    r.Attribute<AUIEventAttribute, UITestPopEventHandler>(UITestPop::StaticType(), "UI_TestPop");
    r.Attribute<AUIEventAttribute, UITestMissingEventHandler>(UITestMissing::StaticType(), "UI_TestMissing");
    r.Event<ShowWindowEventRecord>();
    r.Event<HideWindowEventRecord>();
    r.DynamicEvent<DynamicShowWindowEventRecord>(SceneType::All);
    r.DynamicEvent<DynamicHideWindowEventRecord>(SceneType::All);
}

// The window manager on UiTest's second scene, a client scene.
class WindowTest : public UiTest {
protected:
    // The base SetUp has to come early: it boots the core and creates the scene that client refers
    // to. The journal is cleared before that, so steps logged during the boot would be kept.
    void SetUp() override {
        WindowJournal::Reset();
        UiTest::SetUp();
        Quarvel::Game::AddSingleton<Quarvel::DynamicEventSystem>();
        Quarvel::Game::AddSingleton<Quarvel::DynamicEventTypeSystem>();
        client = other;
        client->AddChild<WindowWatcher>()->AddComponent<Quarvel::DynamicEventComponent>();
        MakeLayers();
        ui = client->AddComponent<Quarvel::UIComponent>();
        // The indexes follow the order of names in MakeLayers, so a layer added or moved there has
        // to be matched here.
        ui->UnderRoot = layers[0];
        ui->NormalRoot = layers[1];
        ui->FixedRoot = layers[2];
        ui->PopUpRoot = layers[3];
        ui->OtherRoot = layers[4];
    }
    // The pointer and the Ref are let go before the base shuts the core down. The journal is reset
    // last, which also wipes anything logged during shutdown.
    void TearDown() override {
        ui = nullptr;
        client = nullptr;
        UiTest::TearDown();
        WindowJournal::Reset();
    }
    // Called from UiTest::SetUp while the core boots. A derived fixture adds its types in
    // RegisterMore and keeps the test windows.
    void RegisterTypes(Quarvel::TypeRegistry& r) override {
        RegisterTestWindows(r);
        RegisterMore(r);
    }
    virtual void RegisterMore(Quarvel::TypeRegistry&) {}

    // The context becomes a child of the client scene, so the returned pointer is for use only
    // while that scene lives.
    TestContext* Context(const std::string& name) {
        auto* context = client->AddChild<TestContext>();
        context->name = name;
        return context;
    }

    // An overlay canvas with the five layer roots stretched over it, in layer order.
    void MakeLayers() {
        uiRoot = host.CreateNode("UIRoot");
        uiRoot->AddComponent<Platform::Canvas>();
        for (const char* name : {"Under", "Normal", "Fixed", "PopUp", "Other"}) {
            Platform::Node* layer = uiRoot->AddChild(name);
            auto* rect = layer->AddComponent<Platform::RectTransform>();
            rect->SetAnchors({0, 0}, {1, 1});
            rect->sizeDelta = {0, 0};
            layers.push_back(layer);
        }
    }

    // The task may still be pending on return when the script is slow; the test then opens the
    // gate and looks at the task again.
    template <class W>
    Quarvel::KivTask<Quarvel::UIWindow*> Show(Quarvel::Entity* context = nullptr) {
        return Quarvel::UIComponentSystem::ShowWindow(Quarvel::Ref<Quarvel::UIComponent>(ui), &W::StaticType(),
                                                      Quarvel::Ref<Quarvel::Entity>(context));
    }
    // Shows and expects the show to finish at once.
    template <class W>
    Quarvel::UIWindow* ShowNow(Quarvel::Entity* context = nullptr) {
        Quarvel::KivTask<Quarvel::UIWindow*> shown = Show<W>(context);
        EXPECT_TRUE(shown.IsCompleted());
        // A show still pending gives null instead of asking an unfinished task for its result.
        return shown.IsCompleted() ? shown.GetResult() : nullptr;
    }
    template <class W>
    void Hide() {
        Quarvel::UIComponentSystem::HideWindow(*ui, &W::StaticType());
    }
    template <class W>
    void Close() {
        Quarvel::UIComponentSystem::CloseWindow(*ui, &W::StaticType());
    }
    template <class W>
    bool Visible() const {
        // The result is passed on without negation: true from IsWindowInVisible is read here as
        // visible.
        return Quarvel::UIComponentSystem::IsWindowInVisible(*ui, &W::StaticType());
    }
    // The steps logged since the last call.
    std::vector<std::string> TakeSteps() {
        std::vector<std::string> steps;
        // Swapping with an empty list clears the journal, so the next call returns only newer
        // steps.
        steps.swap(WindowJournal::steps);
        return steps;
    }

    Quarvel::Ref<Quarvel::EntityScene> client;
    Quarvel::UIComponent* ui = nullptr;
    Platform::Node* uiRoot = nullptr;
    std::vector<Platform::Node*> layers;
};

} // namespace uitest

// A hidden window shown again and hidden: activation, the handler's steps, the visible table and
// both buses' events, with nothing allocated on the way. Beside a real virtual call measured in the
// same run.
#include "harness/BenchCore.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "core/DynamicEventSystem.h"
#include "core/DynamicEventTypeSystem.h"
#include "core/EntitySceneFactory.h"
#include "platform/AssetStore.h"
#include "platform/ComponentRegistry.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "support/TableAssets.h"
#include "ui/window/AUIEventAttribute.h"
#include "ui/RegisterUI.h"
#include "ui/assets/ResourcesComponent.h"
#include "ui/assets/ResourcesReferenceContainer.h"
#include "ui/window/UIComponent.h"

#include <benchmark/benchmark.h>

using namespace Quarvel;

namespace {

class UITestA final : public Entity {
    KIV_ENTITY(UITestA)
};

// Both coroutines finish without awaiting anything, so the handler adds no suspension of its own
// to a show.
class UITestAEventHandler final : public IAUIEventHandler {
public:
    void OnInitWindowData(UIWindow& window) override { window.WindowType = UIWindowType::Normal; }
    KivTask<> OnInitComponentAsync(Ref<UIWindow> window) override {
        window->AddComponent<UITestA>();
        co_return;
    }
    void OnRegisterUIEvent(UIWindow&) override {}
    KivTask<> OnShowWindowAsync(Ref<UIWindow>, Ref<Entity>) override { co_return; }
};

void BM_WindowHideShowCycle(benchmark::State& state) {
    Platform::Host host;
    host.Assets().SetRoot(TestSupport::SourceDir() + "/tests/ui/data");
    RegisterUIComponents(Platform::ComponentRegistry::Instance());
    // Filled from the same root the asset store was given, then handed to the client scene's
    // ResourcesComponent further down.
    auto* keys = host.CreateNode("Global")->AddComponent<ResourcesReferenceContainer>();
    keys->Load(host.Assets().Root());
    // Types are registered through the boot callback, before the client scene and its components
    // are made. The handler is tied to UITestA's static type, whose address is what ShowWindow and
    // HideWindow are given.
    BenchCore::Boot([](TypeRegistry& r) {
        RegisterUI(r);
        r.Entity<UITestA>();
        r.Attribute<AUIEventAttribute, UITestAEventHandler>(UITestA::StaticType(), "UI_TestA");
    });
    Game::AddSingleton<DynamicEventSystem>();
    Game::AddSingleton<DynamicEventTypeSystem>();
    Ref<EntityScene> client = EntitySceneFactory::CreateScene(2, SceneType::Client, "Client", Root::Instance()->EntityScene());
    ResourcesComponentSystem::Init(*client->AddComponent<ResourcesComponent>(), keys);
    Ref<UIComponent> ui(*client->AddComponent<UIComponent>());
    ui->NormalRoot = host.CreateNode("Normal");
    const EntityType* window = &UITestA::StaticType();
    // The first show and hide stay untimed, so first-time work is left out and each round starts
    // with the window hidden. The result is read with no host frame in between, so the show has to
    // complete within the call.
    UIComponentSystem::ShowWindow(ui, window).GetResult();
    UIComponentSystem::HideWindow(*ui, window);

    constexpr int CyclesPerRound = 100;
    size_t shownCount = 0;
    BenchSupport::Side cycles{[&](BenchSupport::Stopwatch& watch) {
                                  // One start and stop spans all 100 cycles, spreading the cost of
                                  // reading the clock over them.
                                  watch.Start();
                                  for (int i = 0; i < CyclesPerRound; ++i) {
                                      KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow(ui, window);
                                      if (shown.GetResult() != nullptr) ++shownCount;
                                      UIComponentSystem::HideWindow(*ui, window);
                                  }
                                  watch.Stop();
                              },
                              CyclesPerRound};
    size_t rounds = BenchSupport::CompareWithVirtualCall(state, cycles);
    // Both numbers include the warm-up round: 10 iterations give 11 rounds, so 1,100 shows must
    // have returned a window.
    if (shownCount != rounds * CyclesPerRound) state.SkipWithError("a show gave no window");
    state.SetLabel("per show and hide of a loaded window; anchor: a virtual call");
    // Both references are dropped before Shutdown; as locals they would otherwise be released only
    // at the end of the function, after the core is gone.
    ui = nullptr;
    client = nullptr;
    BenchCore::Shutdown();
}
BENCHMARK(BM_WindowHideShowCycle)->UseManualTime();

} // namespace

#include "GameInstall.h"

#include "blocks/BagDispatcher.h"
#include "blocks/DailyMidnightCycleComponent.h"
#include "blocks/FeatureHelper.h"
#include "blocks/NumericWatcherComponent.h"
#include "blocks/RegisterBlocks.h"
#include "core/CodeLoader.h"
#include "core/EntityScene.h"
#include "core/StartupMilestones.h"
#include "core/StartupServices.h"
#include "platform/ComponentRegistry.h"
#include "platform/Console.h"
#include "platform/Host.h"
#include "tables/L10NEvent.h"
#include "tables/RichTextL10NBehaviour.h"
#include "tables/TableConfigComponent.h"

#include <typeindex>
#include <typeinfo>

namespace Vorlane {

using namespace Quarvel;

namespace {

void InstallTables(StartupServices& services) {
    services.LoadTables = [](Ref<EntityScene> rootScene) {
        auto* tables = rootScene->AddComponent<TableConfigComponent>();
        // The resource folder, not the asset catalog.
        return TableConfigComponentSystem::Load(Ref<TableConfigComponent>(tables), false);
    };
    services.SwitchLanguage = [](int32_t language) {
        if (TableConfigComponent* tables = TableConfigComponent::Instance)
            TableConfigComponentSystem::SwitchLanguage(*tables, language);
    };
    services.AddL10NEvent = [](EntityScene& rootScene) { rootScene.AddComponent<L10NEvent>(); };
}

void InstallBlocks(StartupServices& services) {
    services.AddNumericWatcher = [](EntityScene& clientScene) { clientScene.AddComponent<NumericWatcherComponent>(); };
    services.AddBagDispatcher = [](EntityScene& currentScene) { currentScene.AddComponent<BagDispatcher>(); };
    services.CheckDailyCycle = [] {
        DailyMidnightCycleComponent* cycle = DailyMidnightCycleComponentSystem::Current();
        if (cycle != nullptr) DailyMidnightCycleComponentSystem::CheckExpired(*cycle);
        return cycle != nullptr;
    };
    services.CheckFeature = [](EntityScene& clientScene) { FeatureHelper::CheckFeature(clientScene); };
}

} // namespace

void InstallGame() {
    // Core's own registrations come first by themselves; these follow in subsystem order.
    CodeLoader::SetRegistrations({&RegisterTables, &RegisterBlocks});
    RegisterL10NComponents(Platform::ComponentRegistry::Instance());
    StartupServices& services = StartupServices::Instance();
    InstallTables(services);
    InstallBlocks(services);
}

int AttachConsole(Platform::Host& host, Platform::Console& console) {
    return host.AddFrameHook(Platform::FramePhase::Input, [&console] {
        if (StartupMilestones::Finished()) console.RunPending();
    });
}

} // namespace Vorlane

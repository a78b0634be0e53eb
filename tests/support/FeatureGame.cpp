/*
 * Starts a headless game, reaches its scenes and replaces its tables while it runs. The scene
 * getters dereference what they look up, so they need a started game.
 */
#include "support/FeatureGame.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace TestSupport {

using namespace Quarvel;

namespace {

std::vector<std::unique_ptr<const Tables>>& Retired() {
    static std::vector<std::unique_ptr<const Tables>> retired;
    return retired;
}

} // namespace

int CountIn(const std::vector<std::string>& trace, const std::string& entry) {
    return static_cast<int>(std::count(trace.begin(), trace.end(), entry));
}

bool StartGame(HeadlessGame& game) {
    if (!game.Boot()) return false;
    game.RunUntilStarted();
    return game.Finished();
}

EntityScene& ClientScene() { return *ClientSceneManagerComponentSystem::Get(1); }

EntityScene& CurrentScene() { return *CurrentScenesComponentSystem::CurrentScene(ClientScene()); }

void SwapTables(const std::vector<Platform::ResourceFile>& assets) {
    TableConfigComponent* config = TableConfigComponent::Instance;
    if (config == nullptr) throw std::logic_error("no tables are loaded to swap");
    // The old tables move to the retired list before the assignment, which would otherwise destroy
    // them while references to them may be in use.
    Retired().push_back(std::move(config->tables));
    config->tables = TableConfigHelper::CreateTables(assets);
}

} // namespace TestSupport

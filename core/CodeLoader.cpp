/*
 * Builds one registry from core's registration functions and the game's list, moves it into the
 * event system, then creates the root scene and publishes CodeLoadCompleteEvent on it. Start reads
 * the list once, so SetRegistrations has to come before it, and the EntityEventSystem must already
 * exist.
 */
#include "core/CodeLoader.h"

#include "core/EntityEventSystem.h"
#include "core/EventSystemEvents.h"
#include "core/Game.h"
#include "core/RegisterSave.h"
#include "core/RegisterStartup.h"
#include "core/RegisterTime.h"
#include "core/Root.h"
#include "core/SceneHelper.h"
#include "core/StartupMilestones.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Quarvel {

namespace {
std::vector<CodeLoader::Registration>& RegistrationList() {
    // Built on first use, so the list can be set even while other files' static objects are still
    // being initialised.
    static std::vector<CodeLoader::Registration> list;
    return list;
}
} // namespace

void CodeLoader::SetRegistrations(std::vector<Registration> registrations) {
    RegistrationList() = std::move(registrations);
}

const std::vector<CodeLoader::Registration>& CodeLoader::Registrations() { return RegistrationList(); }

TypeRegistry CodeLoader::GetAssemblyTypes(const std::vector<Registration>& registrations) {
    TypeRegistry registry;
    RegisterCore(registry);
    RegisterTime(registry);
    RegisterSave(registry);
    RegisterStartup(registry);
    for (Registration registration : registrations)
        if (registration != nullptr) registration(registry);
    return registry;
}

void CodeLoader::Start() {
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) throw std::logic_error("the code loader needs the EntityEventSystem");
    StartupMilestones::Clear();
    TypeRegistry registry = GetAssemblyTypes(Registrations());
    // Counted before the registry is moved away, because its contents cannot be relied on
    // afterwards.
    const size_t classes = registry.Classes().size();
    events->AddTypes(std::move(registry));
    StartupMilestones::Reached("code loaded: " + std::to_string(classes) + " classes");
    StartAsync().Coroutine();
}

KivTask<> CodeLoader::StartAsync() {
    Game::AddSingleton<Root>();
    // The coroutine frame keeps this Ref across the wait below, so the root scene is held until
    // the publication finishes.
    Ref<EntityScene> scene(Root::Instance()->EntityScene());
    StartupMilestones::Reached("root scene: " + SceneHelper::Describe(*scene));
    KivTask<> loaded = EntityEventSystem::Instance()->PublishAsync(*scene, CodeLoadCompleteEvent{});
    co_await std::move(loaded);
}

} // namespace Quarvel

/*
 * Ends the guides when a window shows, as two separate steps with their own switches. The first
 * completes the player's waiting beginner guides; the second closes the dialog guide and activates
 * its quests. Later events repeat the run, but completed guides and a dialog guide with curId 0
 * are passed over.
 */
#include "app/ShowWindowEventBeginnerGuideOff.h"

#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/DynamicEventComponent.h"
#include "core/TypeRegistry.h"
#include "guides/BeginnerGuide.h"
#include "guides/BeginnerGuideComponent.h"
#include "guides/GuideComponent.h"
#include "guides/window/UIGuild.h"
#include "ui/window/UIComponent.h"

#include <cstdlib>
#include <string_view>

namespace Vorlane {

Quarvel::KivTask<> ShowWindowEventBeginnerGuideOff::Run(Quarvel::EntityScene& scene, Quarvel::ShowWindowEvent) {
    Quarvel::Unit* player = Quarvel::UnitHelper::GetMyUnit(scene);
    auto* guides = player != nullptr && BeginnerGuideOff() ? player->GetComponent<Quarvel::BeginnerGuideComponent>() : nullptr;
    if (guides != nullptr)
        for (const auto& [id, guide] : guides->childDict) {
            // A guide that is already running is left to finish by itself.
            if (!guide || guide->isComplete || Quarvel::BeginnerGuideSystem::IsRunning(*guide)) continue;
            guide->isComplete = true;
            guide->RemoveComponent<Quarvel::DynamicEventComponent>();
        }
    // The dialog guide ends the way its last line ends it, before its window ever showed (later
    // lines are a test's own).
    if (!DialogGuideOff()) co_return;
    auto* windows = scene.GetComponent<Quarvel::UIComponent>();
    const bool dialogShown = windows != nullptr && Quarvel::UIComponentSystem::GetWindow<Quarvel::UIGuild>(*windows) != nullptr;
    // A dialog whose window is open keeps its course. Clearing curId also keeps the next event
    // from activating the quests again.
    if (Quarvel::GuideComponent* dialog = Quarvel::GuideComponentSystem::Of(scene); dialog != nullptr && dialog->curId != 0 && !dialogShown) {
        dialog->curId = 0;
        Quarvel::GuideComponentSystem::ActivateQuests(*dialog);
    }
    co_return;
}

bool BeginnerGuideOff() {
    const char* value = std::getenv(BeginnerGuideVariable);
    // The match is exact, so "OFF" or "0" leaves the guide on.
    return value != nullptr && std::string_view(value) == "off";
}

bool DialogGuideOff() {
    const char* value = std::getenv(DialogGuideVariable);
    // Switching off the beginner guide switches off the dialog guide too, but not the reverse.
    return BeginnerGuideOff() || (value != nullptr && std::string_view(value) == "off");
}

void RegisterBeginnerGuideOff(Quarvel::TypeRegistry& r) { r.Event<ShowWindowEventBeginnerGuideOff>(); }

} // namespace Vorlane

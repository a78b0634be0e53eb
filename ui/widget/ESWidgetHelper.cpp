/*
 * Gathers small services that widgets share: amount formatting, remembering and hiding the window
 * they sit in, the button sound and a finished task.
 */
#include "ui/widget/ESWidgetHelper.h"

#include "core/EntityScene.h"
#include "core/EntitySceneHelper.h"
#include "tables/NumberUnitConversion.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIWindow.h"

namespace Quarvel {

std::string ESWidgetHelper::CostAmount(double cost) { return NumberUnitConversion::ToUnit(cost, 1000, 3); }

void ESWidgetHelper::KeepWindowId(const Entity* context, const EntityType*& windowId) {
    // The cast gives null for a null context or one that is not a window, and the id then keeps
    // its earlier value.
    if (auto* window = dynamic_cast<const UIWindow*>(context)) windowId = window->WindowId;
}

void ESWidgetHelper::HideWindow(const Entity& widget, const EntityType* windowId) {
    EntityScene* scene = EntitySceneHelper::DomainScene(widget);
    auto* ui = scene != nullptr ? scene->GetComponent<UIComponent>() : nullptr;
    // A null id means no window was remembered, so nothing is hidden.
    if (ui != nullptr && windowId != nullptr) UIComponentSystem::HideWindow(*ui, windowId);
}

void ESWidgetHelper::PlayButtonSound() {
    AudioPlayerViewComponent* audio = AudioPlayerViewComponent::Instance;
    // Checked first, so without an audio player the tables are not asked for.
    if (audio == nullptr) return;
    const Tables& tables = *TableConfigHelper::RequireLoaded<>("no tables for the button sound").tables;
    AudioPlayerViewComponentSystem::PlaySound(Ref<AudioPlayerViewComponent>(audio), tables.TbAudioConfig.ButtonSound).Coroutine();
}

// Lets a plain function such as ESStatsSystem::ShowWindowAsync return a task without being a
// coroutine.
KivTask<> ESWidgetHelper::Done() { co_return; }

} // namespace Quarvel

/*
 * Runs one language entry: showing it stores its number and updates the mark, and a click applies
 * that number to the player and to the bound texts before closing the window.
 */
#include "ui/widget/ESSwitchLanguageItem.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/PlayerComponent.h"
#include "tables/L10NEvent.h"
#include "tables/TableConfigComponent.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIListenerHelper.h"
#include "ui/window/UISwitchLanguage.h"

namespace Quarvel {

void ESSwitchLanguageItemSystem::RegisterUIEvent(ESSwitchLanguageItem& self) {
    if (auto* view = View(self)) UIListenerHelper::ReplaceClick(view->E_BtnButton(), self, &OnClick);
}

void ESSwitchLanguageItemSystem::OnClick(ESSwitchLanguageItem& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    // The player, the texts and the window are each checked separately, so a missing one does not
    // stop the other steps.
    if (auto* player = client != nullptr ? client->GetComponent<PlayerComponent>() : nullptr) player->LanguageType(self.LanguageType);
    if (L10NEvent* l10n = L10NEvent::Instance) L10NEventSystem::ChangeLanguage(*l10n, self.LanguageType);
    if (UIComponent* ui = UIClickFeedback::WindowManager(self)) UIComponentSystem::HideWindow(*ui, &UISwitchLanguage::StaticType());
}

void ESSwitchLanguageItemSystem::ShowWindow(ESSwitchLanguageItem& self, int32_t languageType) {
    self.LanguageType = languageType;
    // Refresh compares the stored number, so it has to be set first.
    Refresh(self);
    // Other entries keep the visibility they had; nothing here hides one.
    if (languageType == Thai) ESWidgetHelper::SetRootActive(View(self), true);
}

void ESSwitchLanguageItemSystem::Refresh(ESSwitchLanguageItem& self) {
    auto* view = View(self);
    Platform::Image* mark = view != nullptr ? view->E_SelectImage() : nullptr;
    const TableConfigComponent* tables = TableConfigComponent::Instance;
    // With 36 stored, the mark shows while the tables' current language is 36 and hides for
    // another number or when there are no tables.
    if (mark != nullptr) mark->GetNode().SetActive(tables != nullptr && tables->CurrentLanguageType == self.LanguageType);
}

} // namespace Quarvel

/*
 * Shows the ticket counter only while a ticket is held and writes its count. A ticket change
 * arrives as an event, whose handler asks the scene's currency bar to refresh, if there is one.
 */
#include "ads/view/ESAdTicketBar.h"

#include "tables/NumberUnitConversion.h"
#include "ui/window/UICurrencyBar.h"

namespace Quarvel {

void ESAdTicketBarSystem::Refresh(ESAdTicketBar& self) {
    ESAdTicketBarViewComponent* view = View(self);
    const AdTicketComponent* tickets = AdTicketComponentSystem::Current();
    const bool held = tickets != nullptr && AdTicketComponentSystem::HasAdTicket(*tickets);
    ESWidgetHelper::SetRootActive(view, held);
    // Hiding leaves the old text in place; it is rewritten when a ticket is held again.
    if (!held || view == nullptr) return;
    if (ESTextWithShadow* text = view->ESTextWithShadow())
        ESTextWithShadowSystem::SetText(*text, NumberUnitConversion::ToUnit(tickets->count, 1000, 3));
}

KivTask<> AdTicketRefreshEventUICurrencyBarRefresh::Run(EntityScene& scene, AdTicketRefreshEvent) {
    if (UICurrencyBar* bar = UICurrencyBarSystem::Find(scene)) UICurrencyBarSystem::RefreshAdTicket(*bar);
    co_return;
}

} // namespace Quarvel

/*
 * Picks the label text by whether an ad ticket is held. SetActive and SetText both ask HasTicket
 * at the time of the call, so one of them has to be called again after the tickets change.
 */
#include "ui/widget/ESAdGetBtn.h"

#include "ads/AdTicketComponent.h"

namespace Quarvel {

namespace {
// An absent ticket component counts as holding no ticket.
bool HasTicket() {
    AdTicketComponent* tickets = AdTicketComponentSystem::Current();
    return tickets != nullptr && AdTicketComponentSystem::HasAdTicket(*tickets);
}
} // namespace

void ESAdGetBtnSystem::SetActive(ESAdGetBtn& self, bool active) {
    auto* view = View(self);
    ESWidgetHelper::SetRootActive(view, active);
    if (view == nullptr || view->ESTextWithShadow() == nullptr) return;
    if (HasTicket())
        ESTextWithShadowSystem::SetText(*view->ESTextWithShadow(), TicketText);
    else
        ESTextWithShadowSystem::SetTextByKey(*view->ESTextWithShadow());
}

void ESAdGetBtnSystem::SetText(ESAdGetBtn& self, const std::string& text) {
    auto* view = View(self);
    if (view == nullptr || view->ESTextWithShadow() == nullptr) return;
    // With a ticket, `text` goes on a second line under the ticket text; without one, it is passed
    // as the argument of the label's keyed text.
    if (HasTicket())
        ESTextWithShadowSystem::SetText(*view->ESTextWithShadow(), std::string(TicketText) + "\n" + text);
    else
        ESTextWithShadowSystem::SetTextByKey(*view->ESTextWithShadow(), {text});
}

} // namespace Quarvel

/*
 * Moves the dialog's panel and sets its text through the window's view component; where the view
 * or the element is missing, the call does nothing.
 */
#include "guides/UIGuild.h"

namespace Quarvel {

void UIGuildSystem::SetUIPosition(UIGuild& self, float posY, float left) {
    UIGuildViewComponent* view = View(self);
    Platform::RectTransform* panel = view == nullptr ? nullptr : view->EG_Panel();
    if (panel == nullptr) return;
    // Read, changed and written back whole, so x keeps its value.
    Platform::Vec2 at = panel->anchoredPosition;
    at.y = posY;
    panel->anchoredPosition = at;
    Platform::Vec2 offset = panel->OffsetMin();
    offset.x = left;
    panel->SetOffsetMin(offset);
}

void UIGuildSystem::SetText(UIGuild& self, const std::string& text) {
    UIGuildViewComponent* view = View(self);
    if (Platform::TextLabel* label = view == nullptr ? nullptr : view->E_TextText()) label->SetText(text);
}

} // namespace Quarvel

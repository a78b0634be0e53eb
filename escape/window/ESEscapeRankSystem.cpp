/*
 * Fills one row of the live places with a car's name and portrait, then lets callers update its
 * place and background. ShowWindowAsync works synchronously: it stores the unit and skeleton
 * graphic that Load reads, and nothing in it suspends. The cached place spares the label a write
 * when the number has not changed.
 */
#include "escape/window/ESEscapeRank.h"

#include "escape/view/UnitEscapeView.h"
#include "escape/window/EscapeCarPortrait.h"
#include "tables/Tables.h"
#include "ui/RichTextHelper.h"
#include "ui/widget/ESWidgetHelper.h"

#include <cstdio>

namespace Quarvel {

namespace {

void ShowRowPart(Platform::Node* node, bool flag) {
    if (node != nullptr && node->ActiveSelf() != flag) node->SetActive(flag);
}

} // namespace

KivTask<> ESEscapeRankSystem::ShowWindowAsync(ESEscapeRank& self, Entity* contextData) {
    auto* unit = dynamic_cast<Unit*>(contextData);
    if (unit == nullptr) return ESWidgetHelper::Done();
    self.data = unit;
    // Makes the next SetPlace write again on a reused row. If the row last showed 3 and the new
    // car is also third, a leftover 3 would make SetPlace return early.
    self.place = 0;
    ESEscapeRankViewComponent* view = View(self);
    Platform::Node* holder = view == nullptr ? nullptr : view->EG_Skeleton();
    self.skeletonGraphic = holder == nullptr ? nullptr : holder->GetComponentInChildren<Platform::SkeletonGraphic>(true);
    Load(self);
    return ESWidgetHelper::Done();
}

void ESEscapeRankSystem::Load(ESEscapeRank& self) {
    Unit* unit = self.data.Get();
    ESEscapeRankViewComponent* view = View(self);
    if (unit == nullptr || view == nullptr) return;
    const DocUnitInfo* info = EscapeCarPortrait::Info(*unit, "ESEscapeRank");
    if (info == nullptr) return;
    RichTextHelper::SetTextL10N(view->E_Name(), info->UnitName);
    EscapeCarPortrait::Dress(self.skeletonGraphic.Get(), *unit);
    // Shown last, after the name and portrait are set; a unit without table info returns earlier
    // and leaves the node as it was.
    ShowRowPart(view->EG_Escape(), true);
}

void ESEscapeRankSystem::SetBgActive(ESEscapeRank& self, bool isPlayer) {
    ESEscapeRankViewComponent* view = View(self);
    if (view == nullptr) return;
    if (Platform::Image* player = view->E_PlayerRankBg()) ShowRowPart(&player->GetNode(), isPlayer);
    // Takes the opposite flag to the player's background, so the two are not shown together.
    if (Platform::Image* rival = view->E_NpcRankBg()) ShowRowPart(&rival->GetNode(), !isPlayer);
}

void ESEscapeRankSystem::SetPlace(ESEscapeRank& self, int place) {
    if (self.place == place) return;
    self.place = place;
    ESEscapeRankViewComponent* view = View(self);
    Platform::TextLabel* label = view == nullptr ? nullptr : view->E_Rnak();
    if (label == nullptr) return;
    // Room enough for a 32-bit int: the longest, -2147483648, takes 11 characters and a
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", place);
    label->SetText(text);
}

const BaseCar* ESEscapeRankSystem::CarOf(const ESEscapeRank& self) {
    const Unit* unit = self.data.Get();
    const auto* view = unit == nullptr ? nullptr : unit->GetComponent<UnitEscapeView>();
    return view == nullptr ? nullptr : view->car.Get();
}

void ESEscapeRankSystem::ESEscapeRankDestroySystem::Destroy(ESEscapeRank& self) {
    // Must run while obj and pool are still set; a pool already disposed is left alone.
    if (self.obj && self.pool && !self.pool->IsDisposed()) SceneObjectPoolContainerSystem::Recycle(*self.pool, self.obj.Get());
    self.obj = {};
    self.pool = {};
    self.data = {};
    self.skeletonGraphic = {};
    self.place = 0;
}

} // namespace Quarvel

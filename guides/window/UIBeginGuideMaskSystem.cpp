/*
 * Puts the guide mask into a known state and ties its touch filters to its holes. ShowWindowAsync
 * prepares the holes, rebuilds holeFilterList from the window's node tree, turns the root on and
 * then hides the holes and hints, so the caller starts from a bare mask and turns on what it
 * needs. SetHoleTarget looks filters up in that list by index, so a show has to come before any
 * binding.
 */
#include "guides/window/UIBeginGuideMask.h"

#include "core/LogPrinter.h"
#include "platform/Node.h"
#include "ui/widget/ESWidgetHelper.h"

#include <string>

namespace Quarvel {

namespace {

void Show(Platform::Component* element, bool active) {
    if (element != nullptr) element->GetNode().SetActive(active);
}

} // namespace

std::vector<ESMaskHole*> UIBeginGuideMaskSystem::Holes(UIBeginGuideMask& self) {
    UIBeginGuideMaskViewComponent* v = View(self);
    if (v == nullptr) return {};
    // Entries can be null when the view lacks an element, so callers test each pointer before
    // using it.
    return {v->ESForgingHole(), v->ESGridHole1(),  v->ESGridHole2(),  v->ESItemHole1(), v->ESItemHole2(), v->ESIncomeHole(),
            v->ESIncomeBarHole(), v->ESTapHole(), v->ESRaceHole(), v->ESGarageHole(), v->ESCarHole()};
}

KivTask<> UIBeginGuideMaskSystem::ShowWindowAsync(UIBeginGuideMask& self, Entity*) {
    UIBeginGuideMaskViewComponent* v = View(self);
    if (v != nullptr) {
        for (ESMaskHole* hole : {v->ESForgingHole(), v->ESGridHole1(), v->ESGridHole2(), v->ESIncomeHole(), v->ESIncomeBarHole(),
                                 v->ESTapHole(), v->ESRaceHole(), v->ESGarageHole()})
            if (hole != nullptr) ESMaskHoleSystem::ShowWindow(*hole);
        // Listed afresh in the same order each show: indices 0 and 1 keep their filters.
        self.holeFilterList.clear();
        // With no root the list stays empty, and SetHoleTarget then rejects every index.
        if (Platform::Node* root = v->uiTransform.Get())
            for (Platform::HoleRaycastFilter* filter : root->GetComponentsInChildren<Platform::HoleRaycastFilter>())
                self.holeFilterList.emplace_back(filter);
    }
    SetActive(self, true);
    // Runs after the holes' own ShowWindow calls, so nothing they turned on stays visible.
    HideAll(self);
    return ESWidgetHelper::Done();
}

void UIBeginGuideMaskSystem::SetActive(UIBeginGuideMask& self, bool active) {
    UIBeginGuideMaskViewComponent* v = View(self);
    if (v != nullptr && v->uiTransform) v->uiTransform->SetActive(active);
}

void UIBeginGuideMaskSystem::HideAll(UIBeginGuideMask& self) {
    for (ESMaskHole* hole : Holes(self))
        if (hole != nullptr) ESMaskHoleSystem::SetActive(*hole, false);
    UIBeginGuideMaskViewComponent* v = View(self);
    if (v == nullptr) return;
    Show(v->E_MergeTextImage(), false);
    Show(v->E_EquipImageText(), false);
}

void UIBeginGuideMaskSystem::SetHoleTarget(UIBeginGuideMask& self, ESMaskHole& hole, int32_t index) {
    // The sign is tested before the cast, since -1 as size_t would be a huge number. With two
    // filters, 0 and 1 pass and 2 is logged.
    if (index < 0 || static_cast<size_t>(index) >= self.holeFilterList.size()) {
        LogPrinter::Error("UIBeginGuideMask: no hole filter " + std::to_string(index) + " (the mask has " +
                          std::to_string(self.holeFilterList.size()) + "); nothing is bound");
        return;
    }
    Platform::HoleRaycastFilter* filter = self.holeFilterList[static_cast<size_t>(index)].Get();
    if (filter == nullptr) return;
    ESMaskHoleViewComponent* view = ESMaskHoleSystem::View(hole);
    Platform::Node* root = view != nullptr ? view->uiTransform.Get() : nullptr;
    // Bind is called even when no hole was found, so null takes the place of the earlier target.
    // The search covers active objects, so turn the hole on before calling this.
    filter->Bind(root != nullptr ? root->GetComponentInChildren<Platform::MaskHole>() : nullptr);
}

} // namespace Quarvel

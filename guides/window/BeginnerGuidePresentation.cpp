/*
 * Gives the guide's step builders their lookups and small display changes over windows that may be
 * absent. A missing piece yields null or no change, so a builder can pass one result straight into
 * the next call. Builders wait for loads in between, and Ended tells them afterwards whether their
 * picture is still wanted.
 */
#include "guides/window/BeginnerGuidePresentation.h"

#include "platform/Node.h"
#include "tables/Tables.h"

namespace Quarvel {

bool BeginnerGuidePresentation::Ended() const {
    // A step shown again gets a new finger view. Comparing the noted instance id and the step's
    // present component therefore stops the builder of the earlier showing, although the step
    // itself is still alive.
    if (!step || step->IsDisposed() || !finger || finger->IsDisposed() || finger->InstanceId() != fingerInstance) return true;
    return step->GetComponent<BeginnerGuideFingerView>() != finger.get();
}

std::optional<int32_t> BeginnerGuidePresentation::Param(size_t index) const {
    const DocBeginnerGuideStep* row = step ? step->DocData() : nullptr;
    if (row == nullptr || index >= row->Params.size()) return std::nullopt;
    return row->Params[index];
}

void BeginnerGuidePresentation::ShowHole(ESMaskHole* hole, Platform::Node* target, bool isUI) const {
    // Without a target the hole is left as it was, and not opened at a place that points to
    // nothing.
    if (hole == nullptr || target == nullptr) return;
    ESMaskHoleSystem::SetActive(*hole, true);
    ESMaskHoleSystem::SetTarget(*hole, target, isUI);
}

void BeginnerGuidePresentation::ShowHole(ESMaskHole* hole) const {
    if (hole != nullptr) ESMaskHoleSystem::SetActive(*hole, true);
}

void BeginnerGuidePresentation::Bind(ESMaskHole* hole, int32_t index) const {
    if (hole != nullptr && mask) UIBeginGuideMaskSystem::SetHoleTarget(*mask, *hole, index);
}

void BeginnerGuidePresentation::ShowHint(Platform::Image* hint) const {
    if (hint != nullptr) hint->GetNode().SetActive(true);
}

void BeginnerGuidePresentation::UsualClearing() const {
    RecycleBin(false);
    TapTip(false);
}

void BeginnerGuidePresentation::RecycleBin(bool active) const {
    if (merge && !merge->IsDisposed()) UIMergeSystem::RecycleBinSetActive(*merge, active);
}

void BeginnerGuidePresentation::TapTip(bool active) const {
    // The view is looked up at each call and not kept, as the window may have been disposed since
    // the step began.
    UIMainViewComponent* view = main && !main->IsDisposed() ? UIMainSystem::View(*main) : nullptr;
    Platform::RectTransform* tip = view != nullptr ? view->EG_TapTip() : nullptr;
    if (tip != nullptr) tip->GetNode().SetActive(active);
}

Platform::Node* BeginnerGuidePresentation::MergeAnchor(bool income) const {
    UIMergeViewComponent* view = merge && !merge->IsDisposed() ? UIMergeSystem::View(*merge) : nullptr;
    if (view == nullptr) return nullptr;
    // Income picks the anchor for the income upgrade, otherwise the one for forging.
    return NodeOfElement(income ? view->EG_IncomeGuidePos() : view->EG_ForgingGuidePos());
}

ESMergeGrid* BeginnerGuidePresentation::Grid(std::optional<int32_t> gridId) const {
    // Takes the optional as Param returns it, so a row without that parameter leads to no grid.
    if (!gridId || !merge || merge->IsDisposed()) return nullptr;
    return UIMergeSystem::GetGrid(*merge, *gridId);
}

UIBeginGuideMaskViewComponent* BeginnerGuidePresentation::MaskView() const {
    return mask && !mask->IsDisposed() ? UIBeginGuideMaskSystem::View(*mask) : nullptr;
}

} // namespace Quarvel

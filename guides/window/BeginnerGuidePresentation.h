#pragma once
// The pieces the step presentations share: the windows they touch, each only when it was made,
// and the building blocks of a step's picture (a hole over a node, the usual clearing).
#include "core/Ref.h"
#include "guides/BeginnerGuideStep.h"
#include "guides/view/BeginnerGuideArrowLineView.h"
#include "guides/view/BeginnerGuideArrowView.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "guides/window/UIBeginGuideMask.h"
#include "merge/window/UIMerge.h"
#include "world/window/UIMain.h"

#include <cstdint>
#include <optional>

namespace Platform {
class Node;
}

namespace Quarvel {

struct BeginnerGuidePresentation {
    Ref<BeginnerGuideStep> step;
    Ref<BeginnerGuideFingerView> finger;
    Ref<BeginnerGuideArrowLineView> arrowLine;
    Ref<BeginnerGuideArrowView> arrow;
    int64_t fingerInstance = 0;
    Ref<UIMerge> merge;
    Ref<UIMain> main;
    Ref<UIBeginGuideMask> mask;
    Platform::Handle<Platform::Node> incomeSecond; // the world's per-second income counter

    // The step ended (or went) while its picture was being built.
    bool Ended() const;
    // The step row's parameter, when the row has it.
    std::optional<int32_t> Param(size_t index) const;

    // The widget's object; null for none.
    template <class W>
    static Platform::Node* NodeOf(W* widget) {
        auto* view = widget != nullptr ? widget->template GetComponent<typename W::ViewComponent>() : nullptr;
        return view != nullptr ? view->uiTransform.Get() : nullptr;
    }
    template <class C>
    static Platform::Node* NodeOfElement(C* element) {
        return element != nullptr ? &element->GetNode() : nullptr;
    }

    // The hole shown over the target (a window's control unless isUI is false).
    void ShowHole(ESMaskHole* hole, Platform::Node* target, bool isUI = true) const;
    // The hole shown where it stands.
    void ShowHole(ESMaskHole* hole) const;
    void Bind(ESMaskHole* hole, int32_t index) const;
    void ShowHint(Platform::Image* hint) const;
    // The recycle bin and the main screen's tap tip hidden.
    void UsualClearing() const;
    void RecycleBin(bool active) const;
    void TapTip(bool active) const;
    Platform::Node* MergeAnchor(bool income) const;
    ESMergeGrid* Grid(std::optional<int32_t> gridId) const;
    UIBeginGuideMaskViewComponent* MaskView() const;
};

} // namespace Quarvel

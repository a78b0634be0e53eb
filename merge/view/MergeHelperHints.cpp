// The merge hints: the parts with a merge partner wobble on the merge window.
#include "merge/MergeHelper.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/Root.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "merge/MergeGridComponent.h"
#include "merge/window/UIMerge.h"
#include "ui/window/UIComponent.h"

namespace Quarvel {

namespace {

int64_t UnscaledNow() {
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    return time == nullptr || !time->UnscaleTimerComponent ? 0 : ScaleTimerComponentSystem::GetNow(*time->UnscaleTimerComponent);
}

// The merge window of the running client scene, or null.
UIMerge* Window() {
    EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
    auto* windows = client == nullptr ? nullptr : client->GetComponent<UIComponent>();
    return windows == nullptr ? nullptr : UIComponentSystem::GetWindow<UIMerge>(*windows);
}

} // namespace

void MergeHelper::CheckCanMerge() {
    canMergeSet.clear();
    lastPassAt_ = UnscaledNow();
    UIMerge* window = Window();
    if (window == nullptr || !window->isLoad) return;
    const MergeGridComponent* board = MergeGridComponentSystem::GetMy(*window);
    if (board == nullptr) return;
    for (int32_t id : FindMergeable(*board)) canMergeSet.insert(id);
    for (const auto& [id, grid] : board->childDict) {
        ESMergeGrid* widget = UIMergeSystem::GetGrid(*window, id);
        ESItem* item = widget == nullptr ? nullptr : widget->esItem.get();
        if (item != nullptr && !item->IsDisposed()) ESItemSystem::SetPlayAnim(*item, canMergeSet.contains(id));
    }
}

void MergeHelper::CheckCanMergeDue(int64_t due) {
    const int64_t now = UnscaledNow();
    // Passes that fall due in this frame after one ran here would only repeat it.
    if (lastPassAt_ >= 0 && lastPassAt_ == now && due <= now) return;
    CheckCanMerge();
}

void MergeHelper::ResetCanMergeSet() {
    canMergeSet.clear();
    lastPassAt_ = -1;
}

} // namespace Quarvel

/*
 * Gives each live sub-stage of the loaded stage a SubStageView unless it has one, so repeated
 * calls add no duplicates.
 */
#include "stages/view/StageView.h"

#include "stages/Stage.h"
#include "stages/view/SubStageView.h"

namespace Quarvel {

void StageViewSystem::Load(StageView& self) {
    auto* stage = self.GetParent<Stage>();
    if (stage == nullptr) return;
    for (auto& [id, sub] : stage->childDict)
        if (sub && sub->GetComponent<SubStageView>() == nullptr) sub->AddComponent<SubStageView>();
}

} // namespace Quarvel

#include "race/view/UnitRaceView.h"

namespace Quarvel {

void UnitRaceViewHelper::SetUnitRaceViewActive(Entity& unit, bool flag) {
    auto* view = unit.GetComponent<UnitRaceView>();
    Platform::Node* object = view == nullptr ? nullptr : view->templateTransform.Get();
    if (object != nullptr && object->ActiveSelf() != flag) object->SetActive(flag);
}

} // namespace Quarvel

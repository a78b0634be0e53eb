/*
 * Finds a unit's table row and dresses a skeleton graphic as that unit. The lookup gives null both
 * when the tables are not there and when the id has no row, with the same log entry. Dressing sets
 * skins before animation; without equipment the graphic keeps the skins it has.
 */
#include "escape/window/EscapeCarPortrait.h"

#include "cars/EquipmentComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/LogPrinter.h"
#include "platform/SkeletalView.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/media/SkeletonViewHelper.h"

#include <vector>

namespace Quarvel {

const DocUnitInfo* EscapeCarPortrait::Info(const Unit& unit, const char* who) {
    const TableConfigComponent* tables = TableConfigComponent::Instance;
    const DocUnitInfo* info = tables == nullptr || tables->tables == nullptr ? nullptr : tables->tables->TbUnitInfo.GetOrDefault(unit.ConfigId());
    if (info == nullptr) LogPrinter::Error(std::string(who) + ": unit " + std::to_string(unit.ConfigId()) + " has no TbUnitInfo row");
    return info;
}

void EscapeCarPortrait::Dress(Platform::SkeletonGraphic* graphic, Unit& unit, bool drift) {
    if (graphic == nullptr) return;
    if (const auto* equipment = unit.GetComponent<EquipmentComponent>()) {
        // One list for every portrait, so that a window shown again finds its room.
        static std::vector<std::string> skins;
        // The list is shared by all calls, so its content counts just from this fill to the skin
        // change that follows.
        EquipmentSlotComponentSystem::GetSkinList(*equipment, nullptr, true, false, skins);
        SkeletonViewHelper::ChangeSkin(*graphic, skins);
    }
    if (const DocAnim* anim = UnitHelper::GetUniAnim(&unit, nullptr, true))
        SkeletonViewHelper::UISkeletonPlayAnim(*graphic, drift ? anim->RaceDriftAnim : anim->IdleAnimation, 1, true);
}

} // namespace Quarvel

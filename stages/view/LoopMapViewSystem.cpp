/*
 * Turns the map background frame by frame. Load finds the root and its parts from the map's table
 * row, and the update system passes each frame's time to Step. Step eases preSpeed toward
 * GetLoopSpeed, then rotates root and parts by the angle that speed gives. Nothing moves while
 * start is false or the root is missing.
 */
#include "stages/view/LoopMapView.h"

#include "blocks/items/ItemHelper.h"
#include "cars/EquipmentHelper.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/TimeScaleComponent.h"
#include "stages/Map.h"
#include "tables/Tables.h"
#include "ui/window/UIFindHelper.h"
#include "world/IdleTapComponent.h"
#include "world/WorldComponent.h"

#include <algorithm>

namespace Quarvel {

namespace {

const DocMap* RowOf(const LoopMapView& self) {
    const Entity* mapView = self.Parent();
    const Map* map = mapView == nullptr ? nullptr : mapView->GetParent<Map>();
    return map == nullptr ? nullptr : &map->DocData();
}

} // namespace

void LoopMapViewSystem::Load(LoopMapView& self, Platform::Node* parent) {
    self.templateTransform = parent == nullptr ? nullptr : parent->Find(LoopMapView::TurningRootName);
    self.perspectiveTransList.clear();
    self.mulList.clear();
    const DocMap* row = RowOf(self);
    // The lists are already empty here, so a reload without a row keeps no parts from an earlier
    // map, while the root can still turn.
    if (row == nullptr) return;
    if (self.templateTransform)
        for (const std::string& name : row->Params)
            if (Platform::Node* part = UIFindHelper::FindDeepChild(*self.templateTransform, name))
                self.perspectiveTransList.emplace_back(part);
    self.mulList.assign(row->Params1.begin(), row->Params1.end());
}

float LoopMapViewSystem::GetLoopSpeed(const LoopMapView& self) {
    float tap = 1;
    float equip = 0;
    if (EntityScene* scene = EntitySceneHelper::DomainScene(self)) {
        if (WorldComponent* worlds = WorldComponentSystem::Of(*scene))
            if (IdleTapComponent* tapComponent = WorldComponentSystem::GetTap(*worlds))
                tap = 1 + IdleTapComponentSystem::GetLoopMapSpeedMul(*tapComponent);
        if (Unit* car = UnitHelper::GetMyCar(*scene)) equip = static_cast<float>(EquipmentHelper::GetEquipSumAnimSpeedMul(*car));
    }
    // With a tap bonus of 0.5, an equip sum of 1 and a table speed of 10 this is 1.5 x 2 x 10 =
    // 30. Without a scene the table speed stands alone.
    return tap * (equip + 1) * static_cast<float>(ItemHelper::LoadedTables().TbIdleConfig.LoopMapSpeed);
}

void LoopMapViewSystem::Step(LoopMapView& self, float dt) {
    if (!self.start || !self.templateTransform) return;
    const float target = GetLoopSpeed(self);
    // A frame of 0.02 s closes 4% of the gap, so 0 moves to 0.4 for a target of 10. The clamp
    // makes frames of half a second or more land on the target instead of overshooting.
    self.preSpeed += (target - self.preSpeed) * std::clamp(2 * dt, 0.0f, 1.0f);
    const float a = dt * self.preSpeed;
    self.templateTransform->Rotate(Platform::Vec3{0, 1, 0}, a, Platform::Space::Self);
    const size_t n = std::min(self.perspectiveTransList.size(), self.mulList.size());
    // Parts sit below the root and inherit its turn. With aligned axes, a root step of 4 degrees
    // and a factor of 0.25 turn the part back 1, leaving 3.
    for (size_t i = 0; i < n; ++i)
        if (Platform::Node* part = self.perspectiveTransList[i].Get()) part->Rotate(Platform::Vec3{0, -1, 0}, a * self.mulList[i], Platform::Space::Self);
}

void LoopMapViewSystem::UIRestUpdateSystem::Update(LoopMapView& self) {
    const TimeScaleComponent* time = TimeScaleComponent::Instance;
    Step(self, time == nullptr ? 0.0f : TimeScaleComponentSystem::GetDeltaTime(*time));
}

} // namespace Quarvel

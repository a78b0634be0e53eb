#pragma once
// Creating, placing, showing and scaling the player's car view, and its exhaust fire.
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Math.h"
#include "platform/Node.h"

namespace Quarvel {

class Unit;
class UnitView;
class UnitStageView;

class UnitViewHelper {
public:
    static constexpr const char* FirePath = "喷火特效位置";
    static constexpr const char* FirePath2 = "喷火特效位置2";
    static constexpr const char* FireControllerPath = "FireEffect/FireSheet_0";
    static constexpr const char* DefaultFireKey = "FireSheet_3";
    static constexpr const char* CanvasPath = "3DCanvas";
    static constexpr int64_t FireMilliseconds = 500;

    // Loads the view under the parent; a car also gets its skeleton, skin, equipment widget and
    // canvas. A unit type other than player or car throws after the load.
    static KivTask<> CreateView(Ref<Unit> unit, Platform::Node* parentTrans);
    // Only when the state differs.
    static void SetUnitViewActive(Unit& unit, bool flag);
    static void SetUnitViewPosition(Unit& unit, Platform::Vec3 targetPos);
    // Keeps the world position.
    static void SetParentTrans(Unit& unit, Platform::Node* targetTransform);
    static void SetUnitViewScale(Unit& unit, Platform::Vec3 scale);
    static Platform::Vec3 TransPosition(Unit& unit, Platform::Node* targetTransform);
    static float GetZByY(float y) { return y * 0.3f; }
    // Shows the fire; it hides after 500 ms of unscaled time unless a newer flash restarted it.
    static KivTask<> PlayFire(Ref<UnitView> unitView);
    // Hides both default anchors and gives the fire's controller; returns the anchor to show.
    static KivTask<Platform::Node*> LoadFire(Ref<Unit> unit, Platform::Node* targetTransform);
    static KivTask<Platform::Node*> LoadFire(Ref<UnitView> unitView);
    static KivTask<Platform::Node*> LoadFire(Ref<UnitStageView> unitView);

private:
    static Platform::Node* SceneObject(const Unit& unit);
    static KivTask<> LoadCar(Ref<Unit> unit, Ref<UnitView> view);
};

} // namespace Quarvel

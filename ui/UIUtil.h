#pragma once
// Coordinate maps between the world, the screen and the user interface. The cameras are those of
// the root scene's camera view component; where it is absent or holds none, the entry object's
// (a null UI camera is the screen overlay).
#include "core/EntityScene.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "tables/TableEnums.h"

#include <cstdint>
#include <string>

namespace Platform {
class Camera;
class Node;
} // namespace Platform

namespace Quarvel {

class Entity;
class SceneObjectPoolContainer;

class UIUtil {
public:
    static Platform::Camera* MainCamera();
    static Platform::Camera* UICamera();

    // The point of the rectangle's plane under the screen point of `world` seen by `camera`, as
    // seen by `uiCamera`.
    static Platform::Vec3 PositionMapToUICoords(const Platform::Node& rect, Platform::Vec3 world, const Platform::Camera* camera,
                                                const Platform::Camera* uiCamera);
    static Platform::Vec3 ObjectPositionMapToUICoordsFromEntity(const Platform::Node& rect, Platform::Vec3 world);
    // The world origin, with the cameras of the entity's domain scene.
    static Platform::Vec3 PositionAtZeroMapToUICoordsFromEntity(const Entity& entity, const Platform::Node& rect);
    // The point in the local coordinates of the Normal layer root under the screen point.
    static Platform::Vec2 ScreenPointToLocalPointInRectangle(Platform::Vec2 screen);

    // ---- fly effects (UIUtilFly.cpp): pooled objects of the scene under its Other layer root,
    // flying from world position start to end and given back to the pool when they arrive.
    // A burst of `number` currency icons, then their flight together.
    // At most FlyCurrencyMaxIcons icons fly; a larger number flies that many.
    static KivTask<> PlayFlyCurrency(Ref<EntityScene> scene, Platform::Vec3 start, Platform::Vec3 end, int number, CurrencyType type);
    static constexpr int FlyCurrencyMaxIcons = 16;
    // One picture; with circle it first hops up and to the left.
    static KivTask<> FlyImage(Ref<EntityScene> scene, Platform::Vec3 start, Platform::Vec3 end, std::string path, bool circle);
    // One amount, abbreviated and shown in the localised text format on every label of the object.
    static KivTask<> FlyText(Ref<EntityScene> scene, Platform::Vec3 start, Platform::Vec3 end, double value, std::string textFormat,
                             bool circle);
    // The last flight and the recycling shared by the fly effects.
    static KivTask<> MoveToEnd(Ref<EntityScene> scene, Platform::Node* object, Platform::Vec3 end);

    // The icon key of a currency fly (money for any type without an icon of its own).
    static std::string GetFlyCurrencyKey(CurrencyType type);
    // A wait on the game's unscaled clock (it stands still while the game is paused).
    static KivTask<> WaitUnscaled(int64_t milliseconds);
    // Whether a pooled object an effect fetched is still out and alive, in a live pool.
    static bool StillOut(const Platform::Handle<Platform::Node>& object, const SceneObjectPoolContainer& pool);
};

} // namespace Quarvel

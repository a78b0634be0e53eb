#pragma once
// Coordinate maps between the world, the screen and the user interface. The cameras are those of
// the root scene's camera view component; where it is absent or holds none, the entry object's
// (a null UI camera is the screen overlay).
#include "platform/Math.h"

namespace Platform {
class Camera;
class Node;
} // namespace Platform

namespace Quarvel {

class Entity;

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
};

} // namespace Quarvel

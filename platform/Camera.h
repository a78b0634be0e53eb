#pragma once
// Cameras, the screen and conversions between screen, world and UI rectangles.
//
// Screen coordinates are pixels with (0, 0) at the bottom-left; the screen is 1242 x 2688 unless
// the host sets another size. A camera looks along its node's +Z with +Y up. An orthographic
// camera shows 2 * orthographicSize world units over the screen's height; a perspective camera
// has a vertical field of view in degrees. WorldToScreenPoint returns the distance in front of
// the camera as z; ScreenToWorldPoint takes it as z.
//
// The active camera (Camera::Active) is the enabled one outside any canvas that draws last: of
// several, the one of highest depth (the first enabled among equals). The window draws the world
// through it, and world-space canvases without a camera of their own take touches through it.
//
// RectUtility maps between the screen and a rectangle's plane. A null camera means a
// screen-space overlay canvas, where world x and y are screen pixels.
#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

class Node;

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The screen of the live host (1242 x 2688 without one).
struct Screen {
    static float Width();
    static float Height();
    static Vec2 Size() { return {Width(), Height()}; }
};

class Camera final : public Behaviour {
    PLATFORM_COMPONENT(Camera, Behaviour)
public:
    bool orthographic = false;
    float orthographicSize = 5;
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;

    void OnEnable() override;
    void OnDisable() override;
    // The active camera of the live scenes, or nullptr.
    static Camera* Active();

    float Aspect() const { return Screen::Width() / Screen::Height(); }
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;

private:
    float FocalPixels() const; // perspective: pixels per unit at distance 1
};

struct RectUtility {
    // The point of the rectangle's plane under the screen point; false when the view ray runs
    // parallel to the plane.
    static bool ScreenPointToWorldPointInRectangle(const Node& rect, Vec2 screen, const Camera* camera, Vec3& world);
    static bool ScreenPointToLocalPointInRectangle(const Node& rect, Vec2 screen, const Camera* camera, Vec2& local);
    static Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world);
    static bool RectangleContainsScreenPoint(const Node& rect, Vec2 screen, const Camera* camera);
    // The screen point of a rectangle's centre.
    static Vec2 CenterOnScreen(const Node& rect, const Camera* camera);
};

} // namespace Platform

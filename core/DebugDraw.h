#pragma once
// Outlines for the editor's view of the game. The headless host has no editor view, so nothing is
// drawn; the calls stay so that the game's code reads as it does on a device build.
#include "core/Rectangle.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace Quarvel {

class DebugDraw {
public:
    // A circle in the horizontal plane.
    static void DrawCycle(Platform::Vec3 center, float radius);
    // An arrow with its head.
    static void DrawGizmoArrow(Platform::Vec3 origin, Platform::Vec3 direction, Platform::Color color,
                               float arrowHeadLength = 0.25f, float arrowHeadAngle = 20.0f);
};

// Outlines three rectangles of a unit while `show` is set (editor only).
class MathDebugger final : public Platform::Behaviour {
public:
    Rectangle rectangle;
    Rectangle hitRectangle;
    Rectangle atkRectangle;
    bool show = false;

    // A circle in the XY plane.
    void DrawCircle(float x, float y, float radius);
};

// Editor markers without behaviour.
class RectDebuger final : public Platform::Behaviour {};
struct ReadOnlyAttribute {};

} // namespace Quarvel

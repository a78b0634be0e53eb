#pragma once
// Outlines for the developer's view of the world: they go to the platform's list of debug lines,
// which the window's F1 overlay draws. While no view records, a call adds nothing.
#include "core/Rectangle.h"
#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/DebugLines.h"
#include "platform/Math.h"

namespace Quarvel {

class DebugDraw {
public:
    static constexpr int CycleSegments = 101;
    static constexpr float CycleStep = 0.06283186f; // radians per segment

    // A circle in the horizontal plane, from the point at angle 0 (on +x) towards +z.
    static void DrawCycle(Platform::Vec3 center, float radius);
    // A shaft from the origin along the direction and a head of two strokes at its tip, each the
    // head's length, turned the head's angle (degrees) either side of the way back. A zero
    // direction draws nothing.
    static void DrawGizmoArrow(Platform::Vec3 origin, Platform::Vec3 direction, Platform::Color color,
                               float arrowHeadLength = 0.25f, float arrowHeadAngle = 20.0f);
};

// Outlines three rectangles of a unit while `show` is set.
class MathDebugger final : public Platform::Behaviour, public Platform::GizmoDrawer {
public:
    static constexpr int CircleSegments = 50;
    static constexpr float CircleStep = 0.12566371f; // radians per segment
    static constexpr Platform::Color RectangleColor{1, 0, 0, 1};
    static constexpr Platform::Color HitColor{0, 1, 1, 1};
    static constexpr Platform::Color AttackColor{1, 0, 1, 1};

    Rectangle rectangle;
    Rectangle hitRectangle;
    Rectangle atkRectangle;
    bool show = false;

    // Each rectangle as the closed path BL, FL, FR, BR, when `show` is set.
    void OnDrawGizmos() override;
    // A circle in the XY plane, from the point at angle 0 (on +x) towards +y.
    void DrawCircle(float x, float y, float radius);

private:
    static void DrawRectangle(const Rectangle& rect, Platform::Color color);
};

// Editor markers without behaviour.
class RectDebuger final : public Platform::Behaviour {};
struct ReadOnlyAttribute {};

// MathDebugger and RectDebuger as template components. A rectangle's value is its corners FL, FR,
// BL, BR, three numbers each: "rectangle=0,0,1,1,0,1,0,0,0,1,0,0".
void RegisterDebugDrawComponents(Platform::ComponentRegistry& registry);

} // namespace Quarvel

namespace Platform {
// A rectangle field in a template: twelve numbers, the corners FL, FR, BL, BR.
template <>
struct FieldCodec<Quarvel::Rectangle> {
    static bool Parse(const TemplateValue& v, FieldContext& ctx, Quarvel::Rectangle& out);
    static void Copy(const Quarvel::Rectangle& from, Quarvel::Rectangle& to, const CloneMap&) { to = from; }
};
} // namespace Platform

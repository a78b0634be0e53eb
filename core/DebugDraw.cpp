/*
 * Turns circles, arrows and rectangles into straight segments and hands them to DebugLines, so a
 * shape costs one Add per segment. The free shapes can be drawn from anywhere, while MathDebugger
 * draws the rectangles stored in its fields when its gizmo callback runs. Those fields can be
 * filled from template text: the registration binds them by name and the codec at the end parses
 * the corners.
 */
#include "core/DebugDraw.h"

#include "platform/FieldCodecs.h"

#include <cmath>

namespace Quarvel {

using Platform::Color;
using Platform::DebugLines;
using Platform::Quat;
using Platform::Vec3;

namespace {
constexpr Color Plain = Color::White();
}

void DebugDraw::DrawCycle(Vec3 center, float radius) {
    if (!DebugLines::Recording()) return;
    // The last segment passes angle 0 a little: the circle closes.
    Vec3 from = center + Vec3{radius, 0, 0};
    // 101 steps of 0.06283186 make about 6.346 radians, just over the full turn of 6.283.
    for (int i = 1; i <= CycleSegments; ++i) {
        const float angle = CycleStep * static_cast<float>(i);
        const Vec3 to = center + Vec3{radius * std::cos(angle), 0, radius * std::sin(angle)};
        DebugLines::Add(from, to, Plain);
        from = to;
    }
}

void DebugDraw::DrawGizmoArrow(Vec3 origin, Vec3 direction, Color color, float arrowHeadLength, float arrowHeadAngle) {
    // The zero test also protects LookRotation below, which needs a direction to look along.
    if (!DebugLines::Recording() || direction.SqrMagnitude() == 0) return;
    const Vec3 tip = origin + direction;
    const Quat look = Quat::LookRotation(direction);
    // With the default 20 degrees the yaws are 200 and 160, so both strokes point backwards from
    // the tip, 20 degrees either side of the shaft.
    const Vec3 right = look * (Quat::Euler(0, 180 + arrowHeadAngle, 0) * Vec3{0, 0, 1});
    const Vec3 left = look * (Quat::Euler(0, 180 - arrowHeadAngle, 0) * Vec3{0, 0, 1});
    DebugLines::Add(origin, tip, color);
    DebugLines::Add(tip, tip + right * arrowHeadLength, color);
    DebugLines::Add(tip, tip + left * arrowHeadLength, color);
}

void MathDebugger::OnDrawGizmos() {
    if (!show) return;
    DrawRectangle(rectangle, RectangleColor);
    DrawRectangle(hitRectangle, HitColor);
    DrawRectangle(atkRectangle, AttackColor);
}

void MathDebugger::DrawRectangle(const Rectangle& rect, Color color) {
    const Vec3 path[] = {rect.BL, rect.FL, rect.FR, rect.BR};
    // The modulo closes the outline: at i = 3 the segment runs from BR back to BL.
    for (int i = 0; i < 4; ++i) DebugLines::Add(path[i], path[(i + 1) % 4], color);
}

void MathDebugger::DrawCircle(float x, float y, float radius) {
    if (!DebugLines::Recording()) return;
    Vec3 from{x + radius, y, 0};
    for (int i = 1; i <= CircleSegments; ++i) {
        const float angle = CircleStep * static_cast<float>(i);
        const Vec3 to{x + radius * std::cos(angle), y + radius * std::sin(angle), 0};
        DebugLines::Add(from, to, Plain);
        from = to;
    }
}

void RegisterDebugDrawComponents(Platform::ComponentRegistry& registry) {
    registry.Register<MathDebugger>("MathDebugger")
        .Field("rectangle", &MathDebugger::rectangle)
        .Field("hitRectangle", &MathDebugger::hitRectangle)
        .Field("atkRectangle", &MathDebugger::atkRectangle)
        .Field("show", &MathDebugger::show);
    registry.Register<RectDebuger>("RectDebuger");
}

} // namespace Quarvel

namespace Platform {

// On a parse failure `out` keeps its old value, because it is assigned only after all the numbers
// were read.
bool FieldCodec<Quarvel::Rectangle>::Parse(const TemplateValue& v, FieldContext&, Quarvel::Rectangle& out) {
    float p[12];
    int count = 0;
    if (!fieldcodec::ParseFloats(v.text, p, 12, 12, count)) return false;
    out = Quarvel::Rectangle({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, {p[6], p[7], p[8]}, {p[9], p[10], p[11]});
    return true;
}

} // namespace Platform

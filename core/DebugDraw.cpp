#include "core/DebugDraw.h"

namespace Quarvel {

void DebugDraw::DrawCycle(Platform::Vec3, float) {}

void DebugDraw::DrawGizmoArrow(Platform::Vec3, Platform::Vec3, Platform::Color, float, float) {}

void MathDebugger::DrawCircle(float, float, float) {}

} // namespace Quarvel

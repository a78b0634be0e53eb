#pragma once
// Plane geometry for units and their rectangles. Every test counts touching as overlapping.
#include "core/Rectangle.h"
#include "platform/Math.h"

namespace Quarvel {

class MathLibrary {
public:
    using Vec3 = Platform::Vec3;

    // Over x, y and z.
    static float Distance(Vec3 startPosition, Vec3 targetPosition);
    static bool IsInRange(Vec3 startPosition, Vec3 targetPosition, float detectionRange);
    static bool IsCircleIntersecting(Vec3 center1, float radius1, Vec3 center2, float radius2);

    // Corners of the rectangle centred on `position`, `forward` spanning localScale.y and
    // `right` spanning localScale.x (localScale.z is not used).
    static void GetCornerPositions(Vec3 position, Vec3 forward, Vec3 right, Vec3 localScale, Vec3& FL, Vec3& FR,
                                   Vec3& BL, Vec3& BR);
    static Rectangle GetRectangle(Vec3 position, Vec3 forward, Vec3 right, Vec3 localScale);
    static void GetRectangle(Vec3 position, Vec3 forward, Vec3 right, Vec3 localScale, Rectangle& rectangle);
    // Forward (cos a, sin a, 0) and right (-sin a, cos a, 0) for an angle a in degrees.
    static Rectangle GetRotatedRectangle(Vec3 position, float angleDegrees, Vec3 localScale);

    // Bounding boxes first, then the separating axes.
    static bool IsIntersectingOBBRectangleRectangle(const Rectangle& r1, const Rectangle& r2);
    static bool IsIntersectingOBBRectangleRectangle(Vec3 r1FL, Vec3 r1FR, Vec3 r1BL, Vec3 r1BR, Vec3 r2FL, Vec3 r2FR,
                                                    Vec3 r2BL, Vec3 r2BR);
    // The x-y bounding boxes of the corners overlap.
    static bool IsIntersectingAABB_OBB(const Rectangle& r1, const Rectangle& r2);
    // Separating-axis test on the two edge normals of each rectangle.
    static bool SATRectangleRectangle(const Rectangle& r1, const Rectangle& r2);
    // The projections of both rectangles' corners onto `normal` overlap.
    static bool IsOverlapping(Vec3 normal, const Rectangle& r1, const Rectangle& r2);
    static bool IsIntersectingAABB(float r1_minX, float r1_maxX, float r1_minZ, float r1_maxZ, float r2_minX,
                                   float r2_maxX, float r2_minZ, float r2_maxZ);
    // The edge direction turned a quarter turn counter-clockwise, in the x-y plane.
    static Vec3 GetNormal(Vec3 startPos, Vec3 endPos);
    // x and y only.
    static float DotProduct(Vec3 a, Vec3 b);
};

} // namespace Quarvel

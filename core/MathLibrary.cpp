/*
 * Answers range and overlap questions for points, circles and rectangles held as four corners.
 * Rectangles are built from a centre, two directions and a scale, all ending in
 * GetCornerPositions. The rectangle test rejects by bounding box first and then looks for a
 * separating axis by projecting corners onto edge normals. Rectangle tests ignore z, whereas
 * distances include it.
 */
#include "core/MathLibrary.h"

#include <algorithm>
#include <cmath>

namespace Quarvel {

using Platform::Vec3;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

struct Bounds {
    float minX, maxX, minY, maxY;
};

// Starting from a real corner avoids sentinel limits, and taking the extremes of all four makes
// the result independent of rotation and corner order.
Bounds BoundsOf(const Rectangle& r) {
    const Vec3 corners[] = {r.FL, r.FR, r.BL, r.BR};
    Bounds b{corners[0].x, corners[0].x, corners[0].y, corners[0].y};
    for (const Vec3& c : corners) {
        b.minX = std::min(b.minX, c.x);
        b.maxX = std::max(b.maxX, c.x);
        b.minY = std::min(b.minY, c.y);
        b.maxY = std::max(b.maxY, c.y);
    }
    return b;
}

// The normal need not have unit length, because both rectangles are projected onto the same axis
// and scale alike. With normal (0, 2) and corners at y 1 and 3, the interval is 2 to 6.
void Project(Vec3 normal, const Rectangle& r, float& min, float& max) {
    const Vec3 corners[] = {r.FL, r.FR, r.BL, r.BR};
    min = max = MathLibrary::DotProduct(normal, corners[0]);
    for (const Vec3& c : corners) {
        const float p = MathLibrary::DotProduct(normal, c);
        min = std::min(min, p);
        max = std::max(max, p);
    }
}

} // namespace

float MathLibrary::Distance(Vec3 startPosition, Vec3 targetPosition) {
    return Vec3::Distance(startPosition, targetPosition);
}

bool MathLibrary::IsInRange(Vec3 startPosition, Vec3 targetPosition, float detectionRange) {
    return Distance(startPosition, targetPosition) <= detectionRange;
}

bool MathLibrary::IsCircleIntersecting(Vec3 center1, float radius1, Vec3 center2, float radius2) {
    return Distance(center1, center2) <= radius1 + radius2;
}

void MathLibrary::GetCornerPositions(Vec3 position, Vec3 forward, Vec3 right, Vec3 localScale, Vec3& FL, Vec3& FR,
                                     Vec3& BL, Vec3& BR) {
    // The directions are expected at unit length, since their length scales the sides. With centre
    // (0, 0), forward (0, 1), right (1, 0) and scale (2, 4), FL is (-1, 2) and BR is (1, -2).
    const Vec3 h = forward * localScale.y * 0.5f;
    const Vec3 w = right * localScale.x * 0.5f;
    FL = position + h - w;
    FR = position + h + w;
    BL = position - h - w;
    BR = position - h + w;
}

Rectangle MathLibrary::GetRectangle(Vec3 position, Vec3 forward, Vec3 right, Vec3 localScale) {
    Rectangle r;
    GetRectangle(position, forward, right, localScale, r);
    return r;
}

void MathLibrary::GetRectangle(Vec3 position, Vec3 forward, Vec3 right, Vec3 localScale, Rectangle& rectangle) {
    GetCornerPositions(position, forward, right, localScale, rectangle.FL, rectangle.FR, rectangle.BL, rectangle.BR);
}

Rectangle MathLibrary::GetRotatedRectangle(Vec3 position, float angleDegrees, Vec3 localScale) {
    const float a = angleDegrees * kDegreesToRadians;
    const Vec3 forward{std::cos(a), std::sin(a), 0};
    // At angle 0 forward is +x and right is +y, so scale (2, 4) around the origin gives FL (2, -1)
    // and FR (2, 1).
    const Vec3 right{-std::sin(a), std::cos(a), 0};
    return GetRectangle(position, forward, right, localScale);
}

bool MathLibrary::IsIntersectingOBBRectangleRectangle(const Rectangle& r1, const Rectangle& r2) {
    // Overlapping boxes prove nothing for rotated rectangles, so the first test can only reject;
    // the second decides.
    return IsIntersectingAABB_OBB(r1, r2) && SATRectangleRectangle(r1, r2);
}

bool MathLibrary::IsIntersectingOBBRectangleRectangle(Vec3 r1FL, Vec3 r1FR, Vec3 r1BL, Vec3 r1BR, Vec3 r2FL,
                                                      Vec3 r2FR, Vec3 r2BL, Vec3 r2BR) {
    return IsIntersectingOBBRectangleRectangle(Rectangle(r1FL, r1FR, r1BL, r1BR), Rectangle(r2FL, r2FR, r2BL, r2BR));
}

bool MathLibrary::IsIntersectingAABB_OBB(const Rectangle& r1, const Rectangle& r2) {
    const Bounds a = BoundsOf(r1);
    const Bounds b = BoundsOf(r2);
    return IsIntersectingAABB(a.minX, a.maxX, a.minY, a.maxY, b.minX, b.maxX, b.minY, b.maxY);
}

bool MathLibrary::SATRectangleRectangle(const Rectangle& r1, const Rectangle& r2) {
    // Opposite edges are parallel, so two normals per rectangle suffice. This relies on BL-FL and
    // FL-FR being adjacent edges; corners passed in another order would give wrong axes.
    const Vec3 axes[] = {GetNormal(r1.BL, r1.FL), GetNormal(r1.FL, r1.FR), GetNormal(r2.BL, r2.FL),
                         GetNormal(r2.FL, r2.FR)};
    for (const Vec3& axis : axes)
        if (!IsOverlapping(axis, r1, r2)) return false;
    return true;
}

bool MathLibrary::IsOverlapping(Vec3 normal, const Rectangle& r1, const Rectangle& r2) {
    float min1, max1, min2, max2;
    Project(normal, r1, min1, max1);
    Project(normal, r2, min2, max2);
    return min1 <= max2 && max1 >= min2;
}

// The test works for any pair of axes: IsIntersectingAABB_OBB passes its y bounds as the Z
// arguments.
bool MathLibrary::IsIntersectingAABB(float r1_minX, float r1_maxX, float r1_minZ, float r1_maxZ, float r2_minX,
                                     float r2_maxX, float r2_minZ, float r2_maxZ) {
    if (r1_maxX < r2_minX || r1_minX > r2_maxX || r1_minZ > r2_maxZ || r1_maxZ < r2_minZ) return false;
    return true;
}

Vec3 MathLibrary::GetNormal(Vec3 startPos, Vec3 endPos) {
    // The result keeps the edge's length: from (0, 0) to (3, 0) it is (0, 3). An edge of zero
    // length gives a zero normal, on which everything overlaps, so it never separates.
    return {-(endPos.y - startPos.y), endPos.x - startPos.x, 0};
}

float MathLibrary::DotProduct(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y; }

} // namespace Quarvel

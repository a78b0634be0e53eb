/*
 * Checks plane geometry against cases small enough to work out by hand: distances, rectangle
 * corners, normals and overlap tests. Square and GetRotatedRectangle build the rectangles, and the
 * same pair then goes both to the coarse bounding-box test and to the separating-axis tests, which
 * shows where the two must agree and where only the finer one may say no. Touching counts as a hit
 * throughout. The tests share no state, so they can run in any order.
 */
#include "core/MathLibrary.h"

#include <gtest/gtest.h>

using namespace Quarvel;
using Platform::Vec3;

namespace {

// The tolerance is absolute and suits values of this size; corners turned by an angle come from
// rounded sines and cosines and need not be exact.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// An axis-aligned square of side `side` centred on (x, y).
Rectangle Square(float x, float y, float side = 1) {
    // Forward is +y and right is +x, so Square(1, 0) covers x from 0.5 to 1.5 and y from -0.5 to
    // 0.5.
    return MathLibrary::GetRectangle({x, y, 0}, {0, 1, 0}, {1, 0, 0}, {side, side, 1});
}

TEST(MathLibrary, DistancesAndRangesIncludeTheirBound) {
    // Distance does count z: 9 + 16 + 144 = 169, whose root is 13.
    EXPECT_FLOAT_EQ(MathLibrary::Distance({0, 0, 0}, {3, 4, 12}), 13);
    EXPECT_TRUE(MathLibrary::IsInRange({0, 0, 0}, {3, 4, 0}, 5));
    EXPECT_FALSE(MathLibrary::IsInRange({0, 0, 0}, {3, 4, 0}, 4.999f));
    EXPECT_TRUE(MathLibrary::IsCircleIntersecting({0, 0, 0}, 2, {5, 0, 0}, 3)); // just touching
    EXPECT_FALSE(MathLibrary::IsCircleIntersecting({0, 0, 0}, 2, {5.01f, 0, 0}, 3));
}

TEST(MathLibrary, CornersSpanHalfTheScaleEachWay) {
    Vec3 fl, fr, bl, br;
    // forward is up (y) and spans scale.y, right spans scale.x; scale.z does nothing.
    MathLibrary::GetCornerPositions({10, 20, 5}, {0, 1, 0}, {1, 0, 0}, {2, 4, 99}, fl, fr, bl, br);
    // Half of scale.x is 1 and half of scale.y is 2, so FL is (10 - 1, 20 + 2); z is taken from
    // the centre.
    ExpectNear(fl, {9, 22, 5}, "FL");
    ExpectNear(fr, {11, 22, 5}, "FR");
    ExpectNear(bl, {9, 18, 5}, "BL");
    ExpectNear(br, {11, 18, 5}, "BR");

    Rectangle into;
    MathLibrary::GetRectangle({10, 20, 5}, {0, 1, 0}, {1, 0, 0}, {2, 4, 99}, into);
    EXPECT_EQ(into, Rectangle(fl, fr, bl, br));

    // At 90 degrees forward is (0, 1) and right is (-1, 0).
    Rectangle turned = MathLibrary::GetRotatedRectangle({0, 0, 0}, 90, {2, 4, 1});
    ExpectNear(turned.FL, {1, 2, 0}, "turned FL");
    ExpectNear(turned.FR, {-1, 2, 0}, "turned FR");
    ExpectNear(turned.BL, {1, -2, 0}, "turned BL");
    ExpectNear(turned.BR, {-1, -2, 0}, "turned BR");
}

TEST(MathLibrary, NormalsAndDotProductsStayInThePlane) {
    // The edge (2, 0) turns a quarter counter-clockwise to (0, 2): the normal keeps the edge's
    // length instead of becoming a unit vector, and z is dropped.
    ExpectNear(MathLibrary::GetNormal({1, 1, 7}, {3, 1, 9}), {0, 2, 0}, "normal of +x");
    ExpectNear(MathLibrary::GetNormal({0, 0, 0}, {0, 1, 0}), {-1, 0, 0}, "normal of +y");
    EXPECT_FLOAT_EQ(MathLibrary::DotProduct({1, 2, 100}, {3, 4, 100}), 11);
}

TEST(MathLibrary, AxisAlignedBoxesCountTouching) {
    struct Case {
        float a[4];
        float b[4]; // minX, maxX, minZ, maxZ
        bool hit;
    };
    const Case cases[] = {
        {{0, 1, 0, 1}, {0.5f, 2, 0.5f, 2}, true}, {{0, 1, 0, 1}, {1, 2, 0, 1}, true},  // shared edge
        {{0, 1, 0, 1}, {1, 2, 1, 2}, true},       {{0, 1, 0, 1}, {1.01f, 2, 0, 1}, false},
        {{0, 1, 0, 1}, {0, 1, -2, -0.01f}, false}, {{0, 4, 0, 4}, {1, 2, 1, 2}, true}, // inside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathLibrary::IsIntersectingAABB(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]),
                  c.hit);
        // The same pair with the arguments swapped, since the answer must not depend on which box
        // comes first.
        EXPECT_EQ(MathLibrary::IsIntersectingAABB(c.b[0], c.b[1], c.b[2], c.b[3], c.a[0], c.a[1], c.a[2], c.a[3]),
                  c.hit);
    }
}

TEST(MathLibrary, RectanglesThatTouchOverlap) {
    // Edges fall on multiples of 0.5, which floats hold exactly, so the touching cases are not
    // blurred by rounding.
    const Rectangle a = Square(0, 0);
    const std::pair<Rectangle, const char*> touching[] = {
        {Square(1, 0), "shared right edge"}, {Square(0, -1), "shared bottom edge"}, {Square(1, 1), "shared corner"}};
    for (const auto& [b, what] : touching) {
        EXPECT_TRUE(MathLibrary::IsIntersectingAABB_OBB(a, b)) << what;
        EXPECT_TRUE(MathLibrary::SATRectangleRectangle(a, b)) << what;
        EXPECT_TRUE(MathLibrary::IsIntersectingOBBRectangleRectangle(a, b)) << what;
        EXPECT_TRUE(MathLibrary::IsIntersectingOBBRectangleRectangle(b, a)) << what;
    }
    EXPECT_FALSE(MathLibrary::IsIntersectingOBBRectangleRectangle(a, Square(1.001f, 0)));
    // Projections onto one axis: [-0.5, 0.5] and [0.5, 1.5] touch.
    EXPECT_TRUE(MathLibrary::IsOverlapping({1, 0, 0}, a, Square(1, 5)));
    // On y the ranges are [-0.5, 0.5] and [4.5, 5.5], so this axis separates them.
    EXPECT_FALSE(MathLibrary::IsOverlapping({0, 1, 0}, a, Square(1, 5)));
}

TEST(MathLibrary, RotatedRectanglesAreSeparatedByTheirAxes) {
    // Two unit squares turned 45 degrees: diamonds reaching 0.707 from their centres along the axes.
    const Rectangle a = MathLibrary::GetRotatedRectangle({0, 0, 0}, 45, {1, 1, 1});
    // The centres lie 1.2 * 1.414 = 1.70 apart along (1, 1), more than the two half sides of 0.5
    // together. For `close` the distance is 0.85, less than 1, so those two overlap.
    const Rectangle apart = MathLibrary::GetRotatedRectangle({1.2f, 1.2f, 0}, 45, {1, 1, 1});
    const Rectangle close = MathLibrary::GetRotatedRectangle({0.6f, 0.6f, 0}, 45, {1, 1, 1});

    // The bounding boxes of `apart` overlap, but its facing edges leave a gap along (1, 1).
    EXPECT_TRUE(MathLibrary::IsIntersectingAABB_OBB(a, apart));
    EXPECT_FALSE(MathLibrary::SATRectangleRectangle(a, apart));
    EXPECT_FALSE(MathLibrary::IsIntersectingOBBRectangleRectangle(a, apart));
    EXPECT_FALSE(MathLibrary::IsIntersectingOBBRectangleRectangle(apart, a));

    EXPECT_TRUE(MathLibrary::IsIntersectingOBBRectangleRectangle(a, close));

    // A long thin bar at 30 degrees passing next to an axis-aligned square without touching it.
    const Rectangle bar = MathLibrary::GetRotatedRectangle({0, 0, 0}, 30, {0.2f, 10, 1});
    // The bar runs along (0.866, 0.5), so at x = 2.5 its middle line is at y = 1.44. Across the
    // bar this square's centre is 1.77 away, while the half widths add up to only 0.1 + 0.68.
    const Rectangle beside = Square(2.5f, -0.6f, 1);
    EXPECT_TRUE(MathLibrary::IsIntersectingAABB_OBB(bar, beside));
    EXPECT_FALSE(MathLibrary::IsIntersectingOBBRectangleRectangle(bar, beside));
    const Rectangle onIt = Square(2.5f, 1.4f, 1);
    EXPECT_TRUE(MathLibrary::IsIntersectingOBBRectangleRectangle(bar, onIt));

    // The eight-corner form builds the same rectangles.
    EXPECT_EQ(MathLibrary::IsIntersectingOBBRectangleRectangle(a.FL, a.FR, a.BL, a.BR, apart.FL, apart.FR, apart.BL,
                                                               apart.BR),
              false);
    EXPECT_EQ(MathLibrary::IsIntersectingOBBRectangleRectangle(a.FL, a.FR, a.BL, a.BR, close.FL, close.FR, close.BL,
                                                               close.BR),
              true);
}

TEST(MathLibrary, OnlyXAndYCount) {
    Rectangle high = Square(0, 0);
    // Lifting one square far above the other must not separate them, because z takes no part in
    // the overlap test.
    high.FL.z = high.FR.z = high.BL.z = high.BR.z = 100;
    EXPECT_TRUE(MathLibrary::IsIntersectingOBBRectangleRectangle(Square(0.5f, 0.5f), high));
}

} // namespace

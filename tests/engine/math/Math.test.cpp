/*
 * Checks the rectangle, 2D affine and 4x4 matrix types against results worked out by hand. The
 * affine and matrix cases share one convention: in a product the right operand is applied first.
 * The last check converts affine transforms to matrices and expects both types to agree on it.
 * Results of rotations and inverses are compared within a tolerance, rectangles and whole-number
 * products exactly.
 */
#include "ve/math/AffineTransform.h"
#include "ve/math/Mat4.h"
#include "ve/math/Rect.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace ve;

namespace {

void expectNear(Vec2 a, Vec2 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
}

} // namespace

// The rectangle runs from (10, 20) to (10 + 30, 20 + 40) = (40, 60), and both corners belong to
// it.
TEST(RectTest, ContainsCountsTheEdgesAsInside)
{
    const Rect r(10, 20, 30, 40);
    struct Case {
        Vec2 point;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},     {{40, 60}, true},      {{25, 20}, true},      {{40, 35}, true},      {{25, 40}, true},
        {{9.99f, 30}, false}, {{40.01f, 30}, false}, {{25, 19.99f}, false}, {{25, 60.01f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.containsPoint(c.point), c.inside) << c.point.x << ", " << c.point.y;
}

// Rectangles that share just an edge or a corner count as intersecting. The union spans the outer
// edges: for the corner case from -4 to 10, hence a size of 14. Each pair is tested both ways
// round, since neither result may depend on the order.
TEST(RectTest, IntersectsTouchingEdgesAndUnionCoversBoth)
{
    const Rect a(0, 0, 10, 10);
    struct Case {
        const char* name;
        Rect b;
        bool intersects;
        Rect onion;
    };
    const Case cases[] = {
        {"overlapping", {5, 5, 10, 10}, true, {0, 0, 15, 15}},
        {"edge to edge", {10, 0, 5, 10}, true, {0, 0, 15, 10}},
        {"corner to corner", {-4, -4, 4, 4}, true, {-4, -4, 14, 14}},
        {"apart", {10.5f, 0, 5, 5}, false, {0, 0, 15.5f, 10}},
        {"inside", {2, 3, 4, 5}, true, a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(a.intersectsRect(c.b), c.intersects);
        EXPECT_EQ(c.b.intersectsRect(a), c.intersects);
        EXPECT_EQ(a.unionWithRect(c.b), c.onion);
        EXPECT_EQ(c.b.unionWithRect(a), c.onion);
    }
    // Overlaps in x from 5 to 10 and in y from 0 to 5.
    EXPECT_EQ(a.intersection({5, -5, 10, 10}), Rect(5, 0, 5, 5));
}

TEST(AffineTransformTest, ConcatAppliesTheRightOperandFirst)
{
    AffineTransform move = AffineTransform::translation(10, 0);
    AffineTransform turn = AffineTransform::rotation(std::numbers::pi_v<float> / 2);
    // Turned first, (1, 0) becomes (0, 1), and the move makes it (10, 1). The other way round it
    // is moved to (11, 0) and then turned to (0, 11).
    expectNear(move.concat(turn).apply(Vec2{1, 0}), {10, 1});
    expectNear(turn.concat(move).apply(Vec2{1, 0}), {0, 11});
}

TEST(AffineTransformTest, InverseUndoesTheTransform)
{
    const AffineTransform cases[] = {
        AffineTransform::translation(-3, 7),
        AffineTransform::translation(5, 6)
            .concat(AffineTransform::rotation(0.7f))
            .concat(AffineTransform::scaling(2, -3)),
        {1, 0.5f, 2, 1.5f, 4, -2}, // sheared
    };
    for (const AffineTransform& t : cases) {
        AffineTransform inv = t.inverse();
        expectNear(inv.apply(t.apply(Vec2{3, -8})), {3, -8});
        AffineTransform id = t.concat(inv);
        EXPECT_NEAR(id.a, 1, 1e-5);
        EXPECT_NEAR(id.b, 0, 1e-5);
        EXPECT_NEAR(id.c, 0, 1e-5);
        EXPECT_NEAR(id.d, 1, 1e-5);
        EXPECT_NEAR(id.tx, 0, 1e-4);
        EXPECT_NEAR(id.ty, 0, 1e-4);
    }
    // A singular transform has no inverse: the identity stands in for it.
    EXPECT_EQ(AffineTransform::scaling(0, 2).inverse(), AffineTransform::identity());
}

TEST(Mat4Test, StorageAndMultiplicationAreColumnMajor)
{
    Mat4 a;
    for (int i = 0; i < 16; ++i)
        a.m[i] = static_cast<float>(i + 1); // column c holds 4c+1 .. 4c+4
    // The first element of column 3 is 1*1 + 5*2 + 9*3 + 13 = 51.
    Mat4 product = a * Mat4::translation(1, 2, 3);
    // Columns 0 to 2 are a's; column 3 is a applied to (1, 2, 3, 1).
    const float expected[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 51, 58, 65, 72};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(product.m[i], expected[i]) << "element " << i;

    Mat4 moveThenScale = Mat4::translation(5, 6) * Mat4::scaling(2, 3);
    expectNear(moveThenScale.transformPoint(Vec2{1, 1}), {7, 9}); // scaled first, then moved
    AffineTransform t = AffineTransform::translation(5, 6).concat(AffineTransform::rotation(0.3f));
    AffineTransform u = AffineTransform::scaling(2, 0.5f);
    expectNear((Mat4::fromAffine(t) * Mat4::fromAffine(u)).transformPoint(Vec2{3, 4}), t.concat(u).apply(Vec2{3, 4}));
}

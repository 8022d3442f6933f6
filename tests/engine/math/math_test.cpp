/*
 * Checks the math types against values worked out by hand, mostly in tables of input and expected
 * result. Together the cases fix the conventions other code relies on: axis directions, rotation
 * order, clip depth, half-open rects and the results for degenerate input. Rotations and matrices
 * are compared with a tolerance, and several tests check that an operation is undone by its
 * inverse.
 */
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Compares each component within a tolerance, since rotations go through sines and cosines and
// rarely land on exact values.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(Quaternion, RotatesVectorsTheEngineWay) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // The last two rows settle the order. For (90, 90, 0), pitch turns forward to down and yaw
    // then leaves down alone; with yaw first, forward would become right and the pitch about x
    // would leave it there.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()}, // yaw right
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},  // pitch down
        {{0, 0, 90}, Vector3::right(), Vector3::up()},      // roll left
        {{90, 90, 0}, Vector3::forward(), Vector3::down()}, // z, then x, then y
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
}

TEST(Quaternion, EulerAnglesRoundTripIncludingGimbalLock) {
    // With x at 90 or 270, the y and z turns share one axis, so many angle triples describe the
    // same rotation. The last two cases cover this.
    const Vector3 cases[] = {{10, 20, 30}, {350, 200, 5}, {0, 0, 0}, {80, 0, 270}, {90, 45, 0}, {270, 30, 0}};
    for (const Vector3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Quaternion q = Quaternion::Euler(e);
        const Quaternion back = Quaternion::Euler(q.eulerAngles());
        // Compares rotations rather than angles, because eulerAngles may return a different triple
        // from the one put in.
        EXPECT_TRUE(back == q) << "same rotation";
        const Vector3 angles = q.eulerAngles();
        for (float a : {angles.x, angles.y, angles.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

TEST(Quaternion, LookRotationSlerpAndFromTo) {
    // The last two directions lie along or almost along the vertical, where an up vector gives
    // little or no help in choosing the roll. They are also not all of unit length, hence the
    // comparison with the normalized direction.
    const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {0, 1, 0}, {0, -1, 0.001f}};
    for (const Vector3& d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
        const Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::forward(), d.normalized());
        ExpectNear(Quaternion::FromToRotation(Vector3::forward(), d) * Vector3::forward(), d.normalized());
    }
    // A zero vector has no direction, and the result is then the identity.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
    const Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0, 120)), 120.0f, 1e-3f);
}

TEST(Matrix4x4, InverseUndoesTrsAndProjections) {
    const Matrix4x4 matrices[] = {
        Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(30, 60, 90), {2, 0.5f, 3}),
        Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000),
        Matrix4x4::Ortho(-5, 5, -10, 10, 0.1f, 100),
        Matrix4x4::LookAt({0, 5, -10}, {0, 0, 0}, Vector3::up()),
    };
    for (const Matrix4x4& m : matrices) {
        const Matrix4x4 product = m * m.inverse();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(product(r, c), r == c ? 1.0f : 0.0f, 1e-4f);
    }
    // A scale of 0 on y flattens space and cannot be undone. The result is the zero matrix, which
    // callers can test for.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero()) << "singular";
}

TEST(Matrix4x4, TransformsPointsAndProjects) {
    // Scale, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), yaw turns it to (2, 0,
    // 0), and the move gives (12, 0, 0). MultiplyVector leaves out the move and stops at (2, 0,
    // 0).
    const Matrix4x4 trs = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    ExpectNear(trs.MultiplyPoint3x4({0, 0, 1}), {12, 0, 0});
    ExpectNear(trs.MultiplyVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(trs.lossyScale(), {2, 2, 2});
    // The projection looks along negative z and maps the near plane to depth -1 and the far plane
    // to 1. With a 90 degree field, half the view height at distance 1 is tan(45) = 1, so (1, 1,
    // -1) lies on the corner.
    const Matrix4x4 projection = Matrix4x4::Perspective(90, 1, 1, 100);
    ExpectNear(projection.MultiplyPoint({0, 0, -1}), {0, 0, -1});  // near plane
    ExpectNear(projection.MultiplyPoint({0, 0, -100}), {0, 0, 1}); // far plane
    ExpectNear(projection.MultiplyPoint({1, 1, -1}), {1, 1, -1});  // 90 degrees: edge of view
    // LookAt turns the forward axis towards the target, here from the origin along positive x.
    ExpectNear(Matrix4x4::LookAt({0, 0, 0}, {5, 0, 0}, Vector3::up()).MultiplyVector(Vector3::forward()),
               {1, 0, 0});
}

TEST(Mathf, ScalarHelpers) {
    struct Case {
        const char* what;
        float actual;
        float expected;
    };
    float velocity = 0.0f;
    // The helpers run while this table is built. PingPong(3, 2) goes up to 2 and comes back by 1,
    // giving 1; Repeat(-1, 3) wraps to -1 + 3 = 2; DeltaAngle takes the short way from 350 through
    // 0 to 10, which is 20.
    const Case cases[] = {
        {"Clamp01 above", Mathf::Clamp01(1.5f), 1.0f},
        {"InverseLerp", Mathf::InverseLerp(10, 20, 15), 0.5f},
        {"InverseLerp of equal ends", Mathf::InverseLerp(3, 3, 3), 0.0f},
        {"Lerp clamps", Mathf::Lerp(0, 10, 2), 10.0f},
        {"MoveTowards never passes", Mathf::MoveTowards(0, 1, 5), 1.0f},
        {"MoveTowards step", Mathf::MoveTowards(0, -10, 3), -3.0f},
        {"Repeat negative", Mathf::Repeat(-1, 3), 2.0f},
        {"PingPong turning", Mathf::PingPong(3, 2), 1.0f},
        {"DeltaAngle across zero", Mathf::DeltaAngle(350, 10), 20.0f},
        {"RoundToInt half to even", static_cast<float>(Mathf::RoundToInt(2.5f)), 2.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;
    EXPECT_LE(Mathf::SmoothDamp(0.9f, 1.0f, velocity, 0.01f, 1.0f), 1.0f) << "a long step must not overshoot";

    float value = 0.0f;
    // SmoothDamp carries its speed from call to call in this variable, so the value left by the
    // call above must not leak into the new run.
    velocity = 0.0f;
    // 600 steps of 1/60 s make 10 seconds, many times the smoothing time of 0.3, so the value has
    // settled.
    for (int i = 0; i < 600; ++i)
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
}

TEST(Color, ParsesHexAndLerps) {
    struct Case {
        const char* hex;
        std::optional<Color> expected;
    };
    // The leading # is optional, six digits imply full alpha, and three digits give one per
    // channel. 0x80 is 128, hence 128 / 255. A wrong length, a non-hex digit or an empty string
    // yields no colour.
    const Case cases[] = {
        {"#FF8000", Color(1.0f, 128 / 255.0f, 0.0f, 1.0f)},
        {"ff800080", Color(1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f)},
        {"#0F0", Color(0, 1, 0, 1)},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const std::optional<Color> parsed = Color::FromHex(c.hex);
        // Must be fatal: if only one side held a colour, the comparison below could read an empty
        // optional.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_TRUE(*parsed == *c.expected);
        }
    }
    EXPECT_EQ(Color::ToHexRGBA(*Color::FromHex("#12AB34CD")), "12AB34CD");
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 0.5f) == Color(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST(Rect, ContainsHalfOpenEdgesAndNegativeSizes) {
    // The lower edges belong to the rect and the upper ones do not, so a point on a shared border
    // falls in just one of two adjacent rects.
    const Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({10, 2})) << "max edge belongs to the neighbour";
    // Starts at (10, 5) and extends backwards, covering the same 0 to 10 by 0 to 5 area as r.
    EXPECT_TRUE(Rect(10, 5, -10, -5).Contains({5, 2}));
    EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
    // This rect only touches r at x = 10, which is not an overlap; the one above shares the area
    // from 9 to 10 and 4 to 5.
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));
}

TEST(Vector, CrossAngleAndNormalize) {
    // Right cross up gives forward, which fixes the handedness; swapping the operands would flip
    // the sign.
    ExpectNear(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), {1, 1, 0}), 45.0f);
    // Normalizing a zero vector returns zero instead of dividing by its length.
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 4), {4, 0, 0});
    EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5.0f);
}

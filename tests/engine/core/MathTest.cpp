// Maths conventions the game leans on: left-handed Euler order z-x-y, look rotations, matrices as GL
// takes them, and the Mathf edge cases that change gameplay (wrapping angles, equal ends, overshoot).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Math.h"

using namespace engine;

namespace {

// Default absolute tolerance per component. It does not scale with the size of the values, so
// checks with more accumulated rounding pass a wider one.
constexpr float kEps = 1e-4f;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Two quaternions are the same rotation when q == r or q == -r.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float eps = 1e-4f) {
    // For unit quaternions the absolute dot product is the cosine of half the angle between the
    // rotations. It is flat near 1, so an eps of 1e-4 lets through about 1.6 degrees of
    // difference.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, eps)
        << "(" << a.x << " " << a.y << " " << a.z << " " << a.w << ") vs (" << b.x << " " << b.y << " " << b.z
        << " " << b.w << ")";
}

}  // namespace

// Every case states where one axis goes (worked out by hand from the conventions) and what
// eulerAngles() reads back. Composite cases are chosen so that any other order gives another answer.
TEST(Math, EulerConventions) {
    struct Case {
        const char* what;
        Vector3 euler;
        Vector3 in;
        Vector3 out;
        // Near x = 90 or -90 the y and z turns share one axis, so many triples describe the same
        // rotation and no single one can be expected.
        std::optional<Vector3> readBack;  // none: only the rotation must survive (gimbal lock)
    };
    const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2;
    // How a case tells the order: for "z before y", z first turns right to up and y then leaves up
    // alone. With y first, right would go to back and z would leave it there. For wrapping, z =
    // -390 is -30, read back as 330.
    const Case cases[] = {
        {"+x pitches the nose down", {90, 0, 0}, Vector3::forward(), Vector3::down(), Vector3{90, 0, 0}},
        {"+y turns forward to the right",
         {0, 90, 0},
         Vector3::forward(),
         Vector3::right(),
         Vector3{0, 90, 0}},
        {"+z turns right to up", {0, 0, 90}, Vector3::right(), Vector3::up(), Vector3{0, 0, 90}},
        {"negative x reads back in [0,360)", {-30, 0, 0}, Vector3::up(), {0, c30, -s30}, Vector3{330, 0, 0}},
        {"negative y", {0, -90, 0}, Vector3::forward(), Vector3::left(), Vector3{0, 270, 0}},
        {"y past 360", {0, 450, 0}, Vector3::forward(), Vector3::right(), Vector3{0, 90, 0}},
        {"z past 360, negative", {0, 0, -390}, Vector3::right(), {c30, -s30, 0}, Vector3{0, 0, 330}},
        {"z before x", {90, 0, 90}, Vector3::right(), Vector3::forward(), std::nullopt},
        {"z before y", {0, 90, 90}, Vector3::right(), Vector3::up(), Vector3{0, 90, 90}},
        {"x before y", {90, 90, 0}, Vector3::up(), Vector3::right(), std::nullopt},
        {"x beyond 90 folds", {120, 0, 0}, Vector3::forward(), {0, -c30, -s30}, Vector3{60, 180, 180}},
        {"gimbal at -90",
         {-90, 30, 40},
         Vector3::up(),
         Quaternion::Euler(-90, 30, 40) * Vector3::up(),
         std::nullopt},
        {"general",
         {30, 40, 50},
         Vector3::forward(),
         Quaternion::AngleAxis(40, Vector3::up()) *
             (Quaternion::AngleAxis(30, Vector3::right()) * Vector3::forward()),
         Vector3{30, 40, 50}},
        {"general, every angle wrapped",
         {-30, 400, -10},
         Vector3::right(),
         Quaternion::Euler(330, 40, 350) * Vector3::right(),
         Vector3{330, 40, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quaternion q = Quaternion::Euler(c.euler);
        ExpectNear(q * c.in, c.out);
        Vector3 e = q.eulerAngles();
        // The range is half open: an angle that comes out as 360 has to be reported as 0.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // These are degrees recovered through inverse trigonometry, so the tolerance is wider than
        // for the rotated vectors.
        if (c.readBack) ExpectNear(e, *c.readBack, 2e-3f);
        // Runs for the gimbal cases too: whatever triple was read back, building a quaternion from
        // it must give the same rotation.
        ExpectSameRotation(Quaternion::Euler(e), q);
    }
}

TEST(Math, QuaternionAlgebra) {
    Quaternion a = Quaternion::Euler(10, 70, -20), b = Quaternion::Euler(-45, 5, 130);
    Vector3 v{0.3f, -2, 5};
    // Composition applies the right operand first.
    ExpectNear((a * b) * v, a * (b * v));
    ExpectNear(Quaternion::Inverse(a) * (a * v), v);

    float angle = 0;
    Vector3 axis;
    // The axis has length 3, so this also checks that AngleAxis normalizes its input and that a
    // unit axis comes back.
    Quaternion::AngleAxis(75, Vector3{1, 2, -2}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 75, 1e-3f);
    ExpectNear(axis, Vector3{1, 2, -2}.normalized());

    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 120, 0)), 120, 1e-3f);
    // q and -q are one rotation: zero degrees apart.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion{-a.x, -a.y, -a.z, -a.w}), 0, 1e-3f);

    struct FromTo {
        Vector3 from, to;
    };
    // The last two pairs are exact opposites. Their cross product is zero, so the rotation axis
    // must be chosen some other way. The second pair differs in length, hence only directions are
    // compared.
    for (const FromTo& c :
         {FromTo{Vector3::forward(), Vector3::right()}, FromTo{{1, 1, 0}, {0, -3, 2}},
          FromTo{Vector3::up(), Vector3::down()}, FromTo{Vector3::right(), Vector3::left()}}) {
        ExpectNear(Quaternion::FromToRotation(c.from, c.to) * c.from.normalized(), c.to.normalized());
    }

    // The limit is in degrees: 30 of the 90 are covered. In the next check only 20 remain, so the
    // step stops at the target.
    Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 30);
    ExpectSameRotation(step, Quaternion::Euler(0, 30, 0));
    ExpectSameRotation(Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 20, 0), 30),
                       Quaternion::Euler(0, 20, 0));
}

TEST(Math, LookRotation) {
    struct Case {
        Vector3 forward, up;
        Quaternion expected;
    };
    // With forward kept and up set to right, the roll is -90, because a positive z turn takes
    // right to up. A zero forward has no direction and gives identity.
    const Case cases[] = {
        {Vector3::forward(), Vector3::up(), Quaternion::identity()},
        {Vector3::right(), Vector3::up(), Quaternion::Euler(0, 90, 0)},
        {Vector3::back(), Vector3::up(), Quaternion::Euler(0, 180, 0)},
        {{0, -1, 1}, Vector3::up(), Quaternion::Euler(45, 0, 0)},  // looking down is a positive pitch
        {Vector3::forward(), Vector3::right(), Quaternion::Euler(0, 0, -90)},
        {Vector3::zero(), Vector3::up(), Quaternion::identity()},
    };
    for (const Case& c : cases) ExpectSameRotation(Quaternion::LookRotation(c.forward, c.up), c.expected);

    // Forward along up still gives a valid rotation that looks where it was asked to.
    Quaternion q = Quaternion::LookRotation(Vector3::up());
    ExpectNear(q * Vector3::forward(), Vector3::up());
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
}

TEST(Math, Slerp) {
    // The ends are 100 degrees apart about y, so t = 0.25 gives 10 + 25 = 35 and the unclamped t =
    // 1.5 gives 10 + 150 = 160.
    Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 110, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0), a);
    ExpectSameRotation(Quaternion::Slerp(a, b, 1), b);
    ExpectSameRotation(Quaternion::Slerp(a, b, 2), b);  // clamped
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 35, 0));
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::Euler(0, 160, 0));
    // The short way round even when the two are stored in opposite hemispheres.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // The middle of the short way is 60 degrees; going the long way round would give 240. Lerp can
    // be held to the same value because at t = 0.5 it agrees with Slerp by symmetry.
    ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 60, 0));
    ExpectSameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 60, 0));

    // Vector slerp turns the direction and lerps the length.
    Vector3 h = Vector3::Slerp({1, 0, 0}, {0, 0, 3}, 0.5f);
    EXPECT_NEAR(h.magnitude(), 2.0f, kEps);
    EXPECT_NEAR(Vector3::Angle(h, {1, 0, 0}), 45.0f, 1e-2f);
    // Opposite ends: some quarter turn of unit length, not NaN.
    Vector3 across = Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
    EXPECT_NEAR(across.magnitude(), 1.0f, kEps);
    EXPECT_NEAR(Vector3::Angle(across, Vector3::right()), 90.0f, 1e-2f);
    // The third argument limits the angle in radians, the fourth the change in length. The 90
    // degree turn is cut to 30, and the length goes from 2 to 3 on its way to 5.
    Vector3 turned = Vector3::RotateTowards({0, 0, 2}, {5, 0, 0}, 30 * Mathf::Deg2Rad, 1);
    EXPECT_NEAR(turned.magnitude(), 3.0f, kEps);
    EXPECT_NEAR(Vector3::Angle(turned, Vector3::forward()), 30.0f, 1e-2f);
}

TEST(Math, VectorConventions) {
    // Left-handed: right x up = forward; a turn from forward to right about up is positive.
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90, 1e-3f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right()), Vector2::up());

    // A vector this short counts as having no direction and gives exact zero instead of being
    // scaled up to unit length.
    EXPECT_EQ(Vector3(0, 1e-6f, 0).normalized(), Vector3::zero());
    EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero());
    ExpectNear(Vector3(0, 3, 4).normalized(), {0, 0.6f, 0.8f});
    // A zero vector has no angle to anything; the result is 0 and not NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);

    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 1}, 5), Vector3(0, 0, 1));  // lands, no overshoot
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 1), {0, 0.6f, 0.8f});
    ExpectNear(Vector3::ClampMagnitude({0, 3, 4}, 2.5f), {0, 1.5f, 2});
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 3), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, -1), Vector3(-2, -4, -6));
    // The axis has length 2, so the result has to be divided by its squared length: the dot
    // product is 8, 8 / 4 = 2, and 2 * (0, 2, 0) = (0, 4, 0).
    ExpectNear(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0});
    ExpectNear(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5});
    ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0});

    Vector3 v{1, 2, 3};
    v[1] = 7;
    v += {1, 1, 1};
    v *= 2;
    // Traced: (1, 7, 3) after the index write, (2, 8, 4) after the addition, then doubled.
    EXPECT_EQ(v, Vector3(4, 16, 8));
    EXPECT_EQ(2.0f * Vector2(1, 2), Vector2(2, 4));
    EXPECT_EQ(Vector3::From(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector2::From(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector4::From(Vector3(1, 2, 3), 1), Vector4(1, 2, 3, 1));
    EXPECT_EQ(-Vector2Int(1, -2) * 3, Vector2Int(-3, 6));
}

TEST(Math, MatrixMatchesQuaternionsAndGlLayout) {
    // Uneven scale and a turn about all three axes make the order matter: swapping scale, rotation
    // and translation would move the test points elsewhere.
    Vector3 pos{1, -2, 3}, scale{2, 0.5f, 3};
    Quaternion rot = Quaternion::Euler(20, -60, 35);
    Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    for (const Vector3& p : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-4, 0.5f, 2}}) {
        // A point is scaled first, then rotated, then translated.
        Vector3 expected = pos + rot * Vector3::Scale(scale, p);
        ExpectNear(m.MultiplyPoint3x4(p), expected);
        ExpectNear(m.MultiplyPoint(p), expected);
        // A direction ignores the translation, so pos is left out.
        ExpectNear(m.MultiplyVector(p), rot * Vector3::Scale(scale, p));
        ExpectNear(m.inverse().MultiplyPoint(expected), p, 1e-3f);
    }
    ExpectNear((Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale))
                   .MultiplyPoint({1, 1, 1}),
               m.MultiplyPoint({1, 1, 1}));
    Matrix4x4 id = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id(r, c), r == c ? 1.0f : 0.0f, 1e-4f) << r << "," << c;

    // Column-major: the translation sits in elements 12..14, as glUniformMatrix4fv expects untransposed.
    Matrix4x4 t = Matrix4x4::Translate({5, 6, 7});
    // Element index = column * 4 + row, so row 0 of column 3 is element 12, the same value that
    // t(0, 3) reads below.
    EXPECT_EQ(t.data()[12], 5);
    EXPECT_EQ(t.data()[13], 6);
    EXPECT_EQ(t.data()[14], 7);
    EXPECT_EQ(t(0, 3), 5);
    EXPECT_EQ(t.GetColumn(3), Vector4(5, 6, 7, 1));
    EXPECT_EQ(t.transpose()(3, 0), 5);
}

TEST(Math, ProjectionAndView) {
    const float n = 0.3f, f = 100, fov = 60, aspect = 0.5625f;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
    // Half the view height at distance 1. The field of view is vertical and in degrees, and aspect
    // is width over height. At the far plane the half height is 100 * 0.577 = 57.7 and the half
    // width 57.7 * 0.5625 = 32.5.
    float h = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    struct Case {
        Vector3 view, ndc;
    };
    const Case cases[] = {
        {{0, 0, n}, {0, 0, -1}},
        {{0, 0, f}, {0, 0, 1}},
        {{f * h * aspect, f * h, f}, {1, 1, 1}},       // top right corner of the far plane
        {{-n * h * aspect, -n * h, n}, {-1, -1, -1}},  // bottom left of the near plane
    };
    // MultiplyPoint includes the division by w. Depth runs from -1 at the near plane to 1 at the
    // far plane, as in OpenGL's clip volume.
    for (const Case& c : cases) ExpectNear(p.MultiplyPoint(c.view), c.ndc, 1e-3f);
    EXPECT_GT((p * Vector4(0, 0, 5, 1)).w, 0);  // in front of the camera: positive w

    // The arguments are left, right, bottom, top, near and far, so the two points checked are
    // opposite corners of the box.
    Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 3, 1, 11);
    ExpectNear(o.MultiplyPoint({-2, -1, 1}), {-1, -1, -1});
    ExpectNear(o.MultiplyPoint({2, 3, 11}), {1, 1, 1});

    // A camera at +x looking at the origin: the target is straight ahead, world +z is to its right.
    Matrix4x4 view = Matrix4x4::LookAt({10, 0, 0}, Vector3::zero(), Vector3::up());
    ExpectNear(view.MultiplyPoint(Vector3::zero()), {0, 0, 10});
    ExpectNear(view.MultiplyPoint({0, 0, 1}), {1, 0, 10});
    // This point is straight above the eye, so its depth is 0 and only the height of 2 remains.
    ExpectNear(view.MultiplyPoint({10, 2, 0}), {0, 2, 0});
}

TEST(Math, MathfEdgeCases) {
    struct Case {
        const char* what;
        float got, expected;
    };
    // The results are computed while the table is built. InverseLerp reversed: (12.5 - 20) / (10 -
    // 20) = 0.75. DeltaAngle over many turns: 1445 - 4 * 360 = 5. LerpAngle adds half of the 20
    // degree difference to 350 and does not wrap, hence 360 and not 0.
    const Case cases[] = {
        {"InverseLerp equal ends", Mathf::InverseLerp(2, 2, 5), 0},
        {"InverseLerp middle", Mathf::InverseLerp(10, 20, 12.5f), 0.25f},
        {"InverseLerp clamps", Mathf::InverseLerp(10, 20, 30), 1},
        {"InverseLerp reversed", Mathf::InverseLerp(20, 10, 12.5f), 0.75f},
        {"Lerp clamps", Mathf::Lerp(1, 3, 2), 3},
        {"LerpUnclamped", Mathf::LerpUnclamped(1, 3, 2), 5},
        {"DeltaAngle across 0", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle back across 0", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle half turn", Mathf::DeltaAngle(0, 540), 180},
        {"DeltaAngle many turns", Mathf::DeltaAngle(-720, 725), 5},
        {"LerpAngle the short way", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"MoveTowards lands without overshoot", Mathf::MoveTowards(0, 1, 5), 1},
        {"MoveTowards steps", Mathf::MoveTowards(1, 0, 0.25f), 0.75f},
        {"MoveTowardsAngle wraps", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        {"MoveTowardsAngle lands", Mathf::MoveTowardsAngle(350, 10, 100), 10},
        {"Repeat negative", Mathf::Repeat(-1, 3), 2},
        {"PingPong on the way back", Mathf::PingPong(4, 3), 2},
        {"SmoothStep middle", Mathf::SmoothStep(0, 10, 0.5f), 5},
        {"SmoothStep clamps", Mathf::SmoothStep(0, 10, 4), 10},
        {"Sign of zero", Mathf::Sign(0), 1},
        {"Sign of negative", Mathf::Sign(-0.1f), -1},
        {"Round half to even", Mathf::Round(2.5f), 2},
        {"RoundToInt", static_cast<float>(Mathf::RoundToInt(-1.6f)), -2},
        {"FloorToInt negative", static_cast<float>(Mathf::FloorToInt(-0.5f)), -1},
        {"Clamp int", static_cast<float>(Mathf::Clamp(7, 0, 5)), 5},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-5f) << c.what;

    // Near 1 the tolerance must accept a single float step but not 1e-5. Near 0 a difference of
    // 1e-6 must already count.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
}

TEST(Math, SmoothDampSettlesWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, maxSpeed;
    };
    // The second case moves downwards, so the checks must hold for either direction. The third is
    // held to 2 units per second: it needs at least 5 of the 10 simulated seconds.
    for (const Case& c :
         {Case{0, 10, 0.3f, Mathf::Infinity}, Case{5, -5, 0.1f, Mathf::Infinity}, Case{0, 10, 0.3f, 2}}) {
        float x = c.from, v = 0;
        float prevGap = std::fabs(c.to - c.from);
        for (int i = 0; i < 600; ++i) {
            float before = x;
            // v is passed by reference and carries the velocity from one step to the next, so it
            // has to live outside the loop.
            x = Mathf::SmoothDamp(x, c.to, v, c.smoothTime, c.maxSpeed, 1.0f / 60);
            float gap = std::fabs(c.to - x);
            ASSERT_LE(gap, prevGap + 1e-5f) << "moved away at step " << i;
            // The product of the remaining and the original signed distance turns negative once x
            // passes the target, whichever side it came from.
            ASSERT_GE((c.to - x) * (c.to - c.from), -1e-5f) << "overshot at step " << i;
            // Checks something only in the case with a finite maxSpeed; with infinity the bound
            // always holds.
            ASSERT_LE(std::fabs(x - before), c.maxSpeed / 60 + 1e-4f) << "too fast at step " << i;
            prevGap = gap;
        }
        EXPECT_NEAR(x, c.to, 1e-3f);
    }
    // A paused frame (time scale 0) changes nothing and poisons nothing.
    float v = 3;
    // With a time step of 0, a velocity computed as distance over time would be 0 / 0. The value
    // must stay at the target and v must keep its 3.
    EXPECT_EQ(Mathf::SmoothDamp(1, 1, v, 0.2f, Mathf::Infinity, 0), 1);
    EXPECT_EQ(v, 3);
}

TEST(Math, ColorAndRect) {
    struct Hex {
        const char* text;
        std::optional<Color> color;
    };
    // The # is optional, and both letter cases are accepted. Eight digits add alpha: 80 is 128, so
    // 128 / 255. A wrong number of digits or a character that isn't hexadecimal gives no color.
    const Hex hexes[] = {
        {"#FF0000", Color::red()},
        {"00ff00", Color::green()},
        {"#0000FF80", Color(0, 0, 1, 128 / 255.0f)},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
        {"#FF0000FF00", std::nullopt},
    };
    for (const Hex& h : hexes) EXPECT_EQ(Color::FromHex(h.text), h.color) << h.text;

    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color(1, 1, 1, 1), 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
    // The product is taken per channel, alpha included.
    EXPECT_EQ(Color(0.5f, 1, 1, 1) * Color(0.5f, 0.5f, 0, 1), Color(0.25f, 0.5f, 0, 1));
    EXPECT_EQ(Color::FromVector4(Color::cyan().ToVector4()), Color::cyan());

    // MinMaxRect takes two corners, while the Rect constructor takes a position and a size: (1, 2)
    // to (4, 6) is 3 wide and 4 high, with its center at (1 + 1.5, 2 + 2).
    Rect r = Rect::MinMaxRect(1, 2, 4, 6);
    EXPECT_EQ(r, Rect(1, 2, 3, 4));
    EXPECT_EQ(r.center(), Vector2(2.5f, 4));
    EXPECT_TRUE(r.Contains({1, 2}));   // min edge inside
    EXPECT_FALSE(r.Contains({4, 3}));  // max edge outside
    EXPECT_TRUE(r.Overlaps(Rect(3, 5, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(4, 2, 1, 1)));  // touching is not overlapping
}

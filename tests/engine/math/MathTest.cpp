/*
 * Checks the rotation and stepping helpers against worked values: the signs and ranges of Euler
 * angles, steps that stop at their target, and look rotations, including directions that leave the
 * result undefined.
 */
#include <gtest/gtest.h>

#include "platform/engine/math/Math.h"

using namespace engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(MathTest, EulerRoundTripsAndAxesFollowTheConvention) {
  struct Case {
    Vec3 euler;
  };
  for (const Case& c : {Case{{0, 0, 0}}, Case{{10, 20, 30}}, Case{{350, 90, 5}}, Case{{45, 180, 270}},
                        Case{{80, 300, 120}}}) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    const Quat q = FromEuler(c.euler);
    const Quat back = FromEuler(ToEuler(q));
    // Compares the rotations and not the angles, because different Euler triples can describe the
    // same rotation.
    EXPECT_LT(Angle(q, back), 0.05f);
  }
  // positive yaw turns forward towards +X, positive pitch tips it down
  ExpectNear(FromEuler({0, 90, 0}) * Vectors::Forward, {1, 0, 0});
  ExpectNear(FromEuler({90, 0, 0}) * Vectors::Forward, {0, -1, 0});
  ExpectNear(ToEuler(FromEuler({0, 90, 0})), {0, 90, 0});
  // ToEuler gives angles from 0 upwards, so a yaw of -90 comes back as 270.
  ExpectNear(ToEuler(FromEuler({0, -90, 0})), {0, 270, 0});
}

TEST(MathTest, MoveTowardsNeverOvershoots) {
  ExpectNear(MoveTowards(Vec3(0), Vec3(10, 0, 0), 3.0f), {3, 0, 0});
  ExpectNear(MoveTowards(Vec3(0), Vec3(1, 0, 0), 3.0f), {1, 0, 0});
  // With no distance left there is no direction to normalise; the result must be the point itself
  // and not NaN.
  ExpectNear(MoveTowards(Vec3(2), Vec3(2), 1.0f), Vec3(2));
  EXPECT_FLOAT_EQ(MoveTowards(5.0f, 0.0f, 2.0f), 3.0f);
  EXPECT_FLOAT_EQ(MoveTowards(5.0f, 4.5f, 2.0f), 4.5f);
}

TEST(MathTest, RotateTowardsStepsByAtMostTheAngle) {
  const Quat from = IdentityRotation();
  const Quat to = FromEuler({0, 90, 0});
  EXPECT_NEAR(Angle(from, RotateTowards(from, to, 30.0f)), 30.0f, 0.01f);
  // Only 90 degrees are left, so a step of 120 must end on the target and not 30 past it.
  EXPECT_NEAR(Angle(RotateTowards(from, to, 120.0f), to), 0.0f, 0.01f);
  EXPECT_NEAR(Angle(from, to), 90.0f, 0.01f);
}

TEST(MathTest, LookRotationFacesTheDirection) {
  ExpectNear(LookRotation({1, 0, 0}) * Vectors::Forward, {1, 0, 0});
  ExpectNear(LookRotation({0, 0, -1}) * Vectors::Forward, {0, 0, -1});
  ExpectNear(LookRotation({0, 0, -1}) * Vectors::Up, {0, 1, 0});
  // straight up has no defined roll, but must still face up and stay finite
  ExpectNear(LookRotation({0, 1, 0}) * Vectors::Forward, {0, 1, 0});
  // A zero vector has no direction, so the identity rotation is returned.
  EXPECT_FLOAT_EQ(Angle(LookRotation(Vec3(0)), IdentityRotation()), 0.0f);
}

}  // namespace

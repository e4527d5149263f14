/*
 * Moves, turns and compares points and rotations with functions that keep no state. The angle
 * between two rotations comes from their quaternion dot product, and the limited turn builds on
 * that angle. The two Euler conversions mirror each other, so an axis order changed in one must
 * change in the other.
 */
#include "platform/engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// fmod keeps the sign of its input, so a negative remainder is lifted by one turn: -30 and -390
// both give 330.
float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // fmod can hand back 360 for values a hair below a multiple of it
  return wrapped >= 360.0f ? 0.0f : wrapped;
}
}  // namespace

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  const Vec3 delta = target - current;
  const float distance = glm::length(delta);
  // Returning the target itself ends the motion exactly on it, and the zero test keeps the
  // division below defined even for a negative limit.
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta / distance * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float Dot(const Quat& a, const Quat& b) { return glm::dot(a, b); }

float Angle(const Quat& a, const Quat& b) {
  // A quaternion and its negation are the same rotation, so the sign is dropped; the cap keeps
  // rounding from leaving the domain of acos. A dot of 0.7071 gives about 90 degrees.
  const float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
  // rotations closer than float noise count as equal
  return dot > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(dot) * kRadToDeg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; a limit above the angle is cut to 1.
  const float t = std::min(1.0f, maxDegrees / angle);
  return glm::slerp(from, to, t);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float length = glm::length(forward);
  if (length < 1e-6f) return IdentityRotation();
  const Vec3 f = forward / length;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // forward parallel to up: pick any perpendicular right vector
    r = glm::cross(std::fabs(f.y) < 0.99f ? Vectors::Up : Vectors::Forward, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);
  return glm::normalize(glm::quat_cast(basis));
}

Quat FromEuler(const Vec3& degrees) {
  const Vec3 rad = degrees * kDegToRad;
  const Quat qx = glm::angleAxis(rad.x, Vectors::Right);
  const Quat qy = glm::angleAxis(rad.y, Vectors::Up);
  const Quat qz = glm::angleAxis(rad.z, Vectors::Forward);
  return glm::normalize(qy * qx * qz);
}

Vec3 ToEuler(const Quat& rotation) {
  const Quat q = glm::normalize(rotation);
  // Inverse of Y * X * Z: pitch from the rotated forward, yaw and roll around it.
  const float sinX = std::clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
  float x, y, z;
  // Beyond about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis, so roll is
  // set to 0 and yaw carries the whole turn.
  if (std::fabs(sinX) > 0.9999f) {
    x = std::copysign(90.0f, sinX);
    y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRadToDeg;
    z = 0.0f;
  } else {
    x = std::asin(sinX) * kRadToDeg;
    y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRadToDeg;
    z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRadToDeg;
  }
  return {WrapDegrees(x), WrapDegrees(y), WrapDegrees(z)};
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

}  // namespace engine

#pragma once
// Vector and rotation types of the engine, with the motion helpers behaviours use.
#define GLM_FORCE_DEPTH_ZERO_TO_ONE
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// RGBA colour, components in [0, 1].
using Color = glm::vec4;

namespace Vectors {
inline constexpr Vec3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 One{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 Right{1.0f, 0.0f, 0.0f};
}  // namespace Vectors

inline Quat IdentityRotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

/// Moves `current` towards `target` by at most `maxDistance`, never overshooting.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);

/// Moves a scalar towards a target by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);

/// Rotates `from` towards `to` by at most `maxDegrees`, never overshooting.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

/// Rotation whose forward (+Z) looks along `forward` with `up` as the up hint.
/// A zero `forward` gives the identity rotation.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vectors::Up);

/// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quat FromEuler(const Vec3& degrees);

/// Euler angles in degrees, each in [0, 360), inverse of `FromEuler`.
Vec3 ToEuler(const Quat& rotation);

/// Angle in degrees between two rotations, in [0, 180].
float Angle(const Quat& a, const Quat& b);

/// Quaternion dot product.
float Dot(const Quat& a, const Quat& b);

/// Linear interpolation clamped to [0, 1].
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);

float Clamp01(float value);

/// Distance between two points.
float Distance(const Vec3& a, const Vec3& b);

}  // namespace engine

#pragma once
// Frame time of the current world, for behaviours.
#include <cstdint>

namespace engine::Time {

/// Scaled seconds of this frame (the fixed step inside OnPhysicsStep); 0 while the time scale is 0.
float FrameSeconds();
float RealFrameSeconds();
float PhysicsStepSeconds();
float TimeScale();
void SetTimeScale(float scale);
/// Scaled seconds since the world started.
double SinceStart();
/// Real seconds since the world started, unaffected by the time scale.
double RealSinceStart();
/// Seconds since the Unix epoch (UTC), from the world's clock.
double UtcNow();
std::uint64_t FrameNumber();

}  // namespace engine::Time

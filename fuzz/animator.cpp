// Arbitrary bytes as an animation graph and as an override set, read by the animator's own
// reader; what reads cleanly is played by an animator for a few frames.
#include "FuzzFiles.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorGraph.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetEnabled(false);
    return true;
  }();
  (void)quiet;
  const std::string bytes(fuzz::Bytes(data, size));
  engine::ContentReport report;
  auto graph = engine::AnimatorGraph::Parse(bytes, "animators/fuzz.json", report);
  auto overrides = engine::AnimatorOverride::Parse(bytes, "animators/fuzz.json", report);
  if (!graph) return 0;
  engine::World world;
  auto& animator = world.CreateObject("Animated", world.ActiveScene()).Add<engine::Animator>();
  animator.SetGraph(graph);
  animator.SetOverride(overrides);
  for (const auto& parameter : graph->Parameters()) {
    animator.SetFloat(parameter.name, 0.5f);
    animator.SetBool(parameter.name, true);
  }
  for (const auto& state : graph->States()) {
    animator.Play(state.name);
    world.Step(1.0 / 60);
  }
  return 0;
}

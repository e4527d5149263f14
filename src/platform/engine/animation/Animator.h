#pragma once
// Plays the states of an animation graph on a scene object and keeps its parameters.
//
// The animator only keeps time: which state plays, for how long, and with what blend weight
// during a cross-fade; posing a skeleton from that is the renderer's business. It advances by
// the scaled frame time in its Update, so it stops while the time scale is 0 or while it is
// switched off. Normalized time is the state's time over its clip length and keeps growing
// past 1, looping or not (2.5 is halfway through the third play).
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/AnimatorGraph.h"
#include "platform/engine/objects/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

struct AnimatorStateInfo {
  std::string name;
  /// The clip playing in the state (after overrides).
  std::string clip;
  float normalizedTime = 0.0f;
  /// Clip length in seconds.
  float length = 0.0f;
  bool loop = false;

  bool IsName(std::string_view stateName) const { return name == stateName; }
};

/// Calls with a missing graph, an unknown state or parameter, a parameter of the other type or
/// a layer other than the base one (0, or -1 for "any") are one error line and change nothing.
class Animator : public Behaviour {
 public:
  /// Content: the graph file ("animators/officer.json").
  AnimatorGraphRef graph;
  /// Multiplies every state's speed.
  float speed = 1.0f;

  /// Swaps the graph at run time: the new graph starts in its default state with its default
  /// parameter values, and any override set is dropped. Null leaves the animator idle.
  void SetGraph(AnimatorGraphRef newGraph);
  const AnimatorGraphRef& GetGraph() const { return graph; }
  /// Plays the override set's clips in place of those of the states it names (null: none).
  /// The current state and its time are kept.
  void SetOverride(AnimatorOverrideRef overrides);
  const AnimatorOverrideRef& GetOverride() const { return override_; }

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name);

  /// Makes `state` current at `normalizedTime`, ending any cross-fade.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
  /// Makes `state` current from its start at once, with a blend weight that rises from 0 to 1
  /// over `seconds` of animator time.
  void CrossFade(std::string_view state, float seconds, int layer = 0);

  /// The current state; empty (with an error line) when there is no graph.
  AnimatorStateInfo GetCurrentStateInfo(int layer = 0);
  bool IsInTransition(int layer = 0);
  /// The current state's blend weight: below 1 during a cross-fade, else 1.
  float GetTransitionWeight(int layer = 0);

  void Update() override;

  static void Describe(TypeBuilder<Animator>& t);

 private:
  /// Binds the runtime state to `graph` when it changed; false (with an error line naming
  /// `action`) when there is no graph or the layer is not the base layer.
  bool Ready(const char* action, int layer = 0);
  int Parameter(std::string_view name, AnimatorParameterType type, const char* action);
  const AnimatorClip& ClipOf(int state) const;
  bool Fading() const;
  void Fail(const std::string& message) const;

  AnimatorGraphRef bound_;  // the graph the runtime state below belongs to
  AnimatorOverrideRef override_;
  std::vector<float> values_;
  int state_ = -1;
  double time_ = 0.0;
  double fadeSeconds_ = 0.0;
  double fadeElapsed_ = 0.0;
};

}  // namespace engine

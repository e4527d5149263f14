/*
 * Keeps the playback clock for one animation graph: which state is current, how long it has run,
 * how far a cross-fade has come, and the live parameter values. Calls that need the graph first go
 * through Ready, which starts the runtime fields afresh when `graph` differs from `bound_`, so
 * `state_` and `values_` match the bound graph. Play and CrossFade choose a state, Update adds
 * frame time to it, and the queries turn that time into normalized time and blend weight. An
 * override set only changes which clip ClipOf returns.
 */
#include "platform/engine/animation/Animator.h"

#include <algorithm>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"

namespace engine {

namespace {
// float noise of summed frame times must not stretch a cross-fade by a frame
constexpr double kTimeEpsilon = 1e-6;

const char* ParameterTypeName(AnimatorParameterType type) {
  return type == AnimatorParameterType::Bool ? "bool" : "float";
}
}  // namespace

void Animator::Fail(const std::string& message) const {
  Log::Error("Animator on \"" + GetTransform().Path() + "\": " + message);
}

// `graph` is a public field and can be assigned without SetGraph, so a change is noticed here, by
// pointer comparison, on the next call. Code that indexes `values_` or the graph's states relies
// on this having returned true first.
bool Animator::Ready(const char* action, int layer) {
  if (graph != bound_) {
    bound_ = graph;
    override_.reset();
    values_.clear();
    // `values_` runs parallel to Parameters(): one index serves both.
    if (bound_)
      for (const AnimatorParameter& parameter : bound_->Parameters()) values_.push_back(parameter.value);
    state_ = bound_ ? bound_->DefaultState() : -1;
    time_ = 0.0;
    fadeSeconds_ = fadeElapsed_ = 0.0;
  }
  if (!bound_) {
    Fail(std::string(action) + ": no animation graph");
    return false;
  }
  if (layer != 0 && layer != -1) {
    Fail(std::string(action) + ": no layer " + std::to_string(layer) + " (only the base layer 0)");
    return false;
  }
  return true;
}

void Animator::SetGraph(AnimatorGraphRef newGraph) {
  graph = std::move(newGraph);
  bound_.reset();  // rebind even when it is the same graph: a swap always restarts
  // A null graph skips Ready, which would log an error for what is a legal way to idle the
  // animator.
  if (graph) Ready("SetGraph");
}

void Animator::SetOverride(AnimatorOverrideRef overrides) {
  if (!Ready("SetOverride")) return;
  if (overrides) {
    // Unknown names are collected into one error line, and the set is still applied: its other
    // entries work, and the unknown ones are never looked up.
    std::string unknown;
    for (const auto& [state, clip] : overrides->Clips())
      if (bound_->FindState(state) < 0) unknown += (unknown.empty() ? "\"" : ", \"") + state + "\"";
    if (!unknown.empty())
      Fail("override set " + overrides->Path() + " names states that " + bound_->Path() + " lacks: " + unknown);
  }
  override_ = std::move(overrides);
}

// The lookup goes by state name, not clip name. The reference points into the override set or the
// graph, so it must not be kept across a change of either.
const AnimatorClip& Animator::ClipOf(int state) const {
  const AnimatorState& def = bound_->States()[static_cast<std::size_t>(state)];
  if (override_)
    if (const AnimatorClip* replaced = override_->Find(def.name)) return *replaced;
  return def.clip;
}

int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* action) {
  if (!Ready(action)) return -1;
  const int index = bound_->FindParameter(name);
  if (index < 0) {
    Fail(std::string(action) + ": no parameter \"" + std::string(name) + "\" in " + bound_->Path());
    return -1;
  }
  const AnimatorParameterType actual = bound_->Parameters()[static_cast<std::size_t>(index)].type;
  // Bools and floats share one float vector, so this check is what keeps SetFloat from writing,
  // say, 0.3 into a bool.
  if (actual != type) {
    Fail(std::string(action) + ": parameter \"" + std::string(name) + "\" is a " + ParameterTypeName(actual) +
         ", not a " + ParameterTypeName(type));
    return -1;
  }
  return index;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int index = Parameter(name, AnimatorParameterType::Float, "SetFloat");
  if (index >= 0) values_[static_cast<std::size_t>(index)] = value;
}

float Animator::GetFloat(std::string_view name) {
  const int index = Parameter(name, AnimatorParameterType::Float, "GetFloat");
  return index >= 0 ? values_[static_cast<std::size_t>(index)] : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int index = Parameter(name, AnimatorParameterType::Bool, "SetBool");
  if (index >= 0) values_[static_cast<std::size_t>(index)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) {
  const int index = Parameter(name, AnimatorParameterType::Bool, "GetBool");
  return index >= 0 && values_[static_cast<std::size_t>(index)] != 0.0f;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (!Ready("Play", layer)) return;
  const int index = bound_->FindState(state);
  if (index < 0) {
    Fail("Play: no state \"" + std::string(state) + "\" in " + bound_->Path());
    return;
  }
  state_ = index;
  // The length is that of the clip after overrides: 0.5 on a 2 second clip starts at 1.0 second.
  time_ = static_cast<double>(normalizedTime) * ClipOf(index).length;
  fadeSeconds_ = fadeElapsed_ = 0.0;
}

void Animator::CrossFade(std::string_view state, float seconds, int layer) {
  if (!Ready("CrossFade", layer)) return;
  const int index = bound_->FindState(state);
  if (index < 0) {
    Fail("CrossFade: no state \"" + std::string(state) + "\" in " + bound_->Path());
    return;
  }
  state_ = index;
  time_ = 0.0;
  // Zero or negative seconds give no fade at all: Fading is false at once and the weight is 1. The
  // previous state is not remembered, only the new state's weight.
  fadeSeconds_ = std::max(0.0f, seconds);
  fadeElapsed_ = 0.0;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) {
  if (!Ready("GetCurrentStateInfo", layer)) return {};
  const AnimatorClip& clip = ClipOf(state_);
  // Time is stored in seconds, so an override set applied mid-state shifts this value: 1.0 second
  // is 0.5 of a 2 second clip but 0.25 of a 4 second one.
  return {bound_->States()[static_cast<std::size_t>(state_)].name, clip.name, static_cast<float>(time_ / clip.length),
          clip.length, clip.loop};
}

bool Animator::Fading() const { return fadeElapsed_ + kTimeEpsilon < fadeSeconds_; }

bool Animator::IsInTransition(int layer) { return Ready("IsInTransition", layer) && Fading(); }

float Animator::GetTransitionWeight(int layer) {
  if (!Ready("GetTransitionWeight", layer) || !Fading()) return 1.0f;
  return static_cast<float>(fadeElapsed_ / fadeSeconds_);
}

void Animator::Update() {
  // an animator without a graph is idle, not an error every frame
  if (!graph) return;
  // The result can be ignored because the graph is not null and the layer defaults to 0. The call
  // is still needed to bind a newly assigned graph before `state_` is used as an index.
  Ready("Update");
  const float step = Time::FrameSeconds() * speed;
  // The state's own speed scales its time but not the fade. With a 0.1 second frame, animator
  // speed 2 and state speed 0.5, the state gains 0.1 seconds and the fade 0.2.
  time_ += static_cast<double>(step) * bound_->States()[static_cast<std::size_t>(state_)].speed;
  fadeElapsed_ = std::min(fadeSeconds_, fadeElapsed_ + step);
}

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("graph", &Animator::graph);
  t.Field("speed", &Animator::speed);
  // what scripts read of the running animator (expect-field PATH Animator parameters/CarStatus 2)
  t.Property("state", [](Animator& a) { return a.graph ? a.GetCurrentStateInfo().name : std::string(); });
  t.Property("normalizedTime", [](Animator& a) { return a.graph ? a.GetCurrentStateInfo().normalizedTime : 0.0f; });
  // Reports the live values rather than the graph's defaults. The null check comes first so that
  // reading an idle animator logs no error.
  t.Property("parameters", [](Animator& a) {
    Json values = Json::object();
    if (!a.graph) return values;
    for (const AnimatorParameter& parameter : a.graph->Parameters()) {
      if (parameter.type == AnimatorParameterType::Bool) values[parameter.name] = a.GetBool(parameter.name);
      else values[parameter.name] = a.GetFloat(parameter.name);
    }
    return values;
  });
}

ENGINE_REGISTER_COMPONENT(Animator)

}  // namespace engine

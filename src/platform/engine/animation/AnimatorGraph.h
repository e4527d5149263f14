#pragma once
// Animation graphs and override sets: the assets an Animator plays.
//
// A graph file (content/animators/*.json):
//   { "defaultState": "Idle",
//     "parameters": { "Forward": 0.0, "DriveCar": false },        number = float, true/false = bool
//     "states": { "Idle": { "clip": "Idle", "length": 2.0, "loop": true, "speed": 1.0 }, ... } }
// "clip" defaults to the state's name, "loop" to false, "speed" to 1; "length" (seconds, > 0)
// is required. States change only when the game plays them: there are no transitions.
//
// An override set replaces the clips of some states of whatever graph it is applied to:
//   { "overrides": { "Idle": { "clip": "Idle Cop 2", "length": 1.5, "loop": true } } }
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/content/Assets.h"

namespace engine {

/// The motion a state plays.
struct AnimatorClip {
  std::string name;
  float length = 0.0f;
  bool loop = false;
  /// Written in files as "clip", "length" and "loop".
  static void Describe(RecordBuilder<AnimatorClip>& r);
};

struct AnimatorState {
  std::string name;
  AnimatorClip clip;
  float speed = 1.0f;
};

enum class AnimatorParameterType { Float, Bool };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  /// The default value (0 or 1 for a bool).
  float value = 0.0f;
};

class AnimatorGraph {
 public:
  /// Null, with every problem (file and JSON pointer) in `report`, for a malformed file.
  static std::shared_ptr<const AnimatorGraph> Parse(const std::string& text, const std::string& path,
                                                    ContentReport& report);
  /// The graph at `path` under content/, read once and cached; null and error lines when malformed.
  static std::shared_ptr<const AnimatorGraph> Load(std::string_view path);

  const std::string& Path() const { return path_; }
  const std::vector<AnimatorState>& States() const { return states_; }
  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  int DefaultState() const { return defaultState_; }
  /// Index of the state or parameter, or -1.
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

 private:
  AnimatorGraph() = default;
  std::string path_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorParameter> parameters_;
  int defaultState_ = 0;
};

class AnimatorOverride {
 public:
  static std::shared_ptr<const AnimatorOverride> Parse(const std::string& text, const std::string& path,
                                                       ContentReport& report);
  static std::shared_ptr<const AnimatorOverride> Load(std::string_view path);

  const std::string& Path() const { return path_; }
  /// The replacement clip of a state, or nullptr.
  const AnimatorClip* Find(std::string_view state) const;
  /// State names with their replacement clips.
  const std::vector<std::pair<std::string, AnimatorClip>>& Clips() const { return clips_; }

 private:
  AnimatorOverride() = default;
  std::string path_;
  std::vector<std::pair<std::string, AnimatorClip>> clips_;
};

using AnimatorGraphRef = std::shared_ptr<const AnimatorGraph>;
using AnimatorOverrideRef = std::shared_ptr<const AnimatorOverride>;

}  // namespace engine

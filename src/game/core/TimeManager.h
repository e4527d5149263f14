#pragma once
// A level's countdown: shows "MM : SS" and fails the level within its last second.
#include <string>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class TimeManager : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> RewardPanel;
  engine::Ref<engine::Text> Timer;
  float TotalSeconds = 0.0f;
  bool TimerOn = false;
  static inline engine::Ref<TimeManager> Instance;

  void OnCreate() override { Instance = this; }
  /// A level switched on shows its full time before its countdown runs.
  void OnEnable() override { ShowTime(); }
  void Update() override { DisplayTime(); }

  /// Seconds the countdown has run in this level.
  float ElapsedSeconds() const { return elapsed_; }

  /// "MM : SS" with at least two digits each (6005 s is "100 : 05").
  static std::string Format(float minutes, float seconds);

  static void Describe(engine::TypeBuilder<TimeManager>& t);

 private:
  void DisplayTime();
  /// Writes the time left into the `Timer` text.
  void ShowTime();
  float min = 0.0f;
  float sec = 0.0f;
  float elapsed_ = 0.0f;
};

}  // namespace game

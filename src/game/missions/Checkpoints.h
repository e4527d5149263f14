#pragma once
// Checkpoint runs: the player drives through points in order, only the next one visible, a
// guide arrow turned towards it; the last point completes the quest.
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneEvent.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Arrow;

/// The run: its points in the order they must be reached. While it runs, only the point at
/// `CurrentIndex` is active.
class Checkpoints : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::SceneObject>> Points;
  /// The run enabled most recently.
  static inline engine::Ref<Checkpoints> Instance;
  int CurrentIndex = 0;

  /// Starts from point 0: instruction, progress line, only point 0 shown.
  void OnEnable() override;

  /// The point at `index`, or nullptr (one error line) when the list has no such point.
  engine::SceneObject* Point(int index) const;
  int Count() const { return static_cast<int>(Points.size()); }
  /// The guide arrow, or nullptr: a run works without one (one warning per run).
  Arrow* GuideArrow();

  static void Describe(engine::TypeBuilder<Checkpoints>& t);

 private:
  bool unguidedReported_ = false;
};

/// The trigger on each point of a run.
class CheckPoint : public engine::Behaviour {
 public:
  /// The run; empty means the run on an object above the point.
  engine::Ref<Checkpoints> Parent;

  void OnEnterTrigger(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<CheckPoint>& t);

 private:
  void TriggerAction();
  void HelicopterTriggerAction();
  /// Shared by both actions: the next point, or the end of the run (then true).
  bool Advance(Checkpoints& run);
  Checkpoints* Run() const;
};

/// The guide arrow: each physics step it turns towards the run's current point.
class Arrow : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> Target;
  /// The arrow enabled most recently.
  static inline engine::Ref<Arrow> Instance;

  void OnEnable() override;
  void OnPhysicsStep() override;

  static void Describe(engine::TypeBuilder<Arrow>& t);
};

/// A bare trigger: logs "Activate" and raises its callback for any collider.
class Checkpoint : public engine::Behaviour {
 public:
  engine::SceneEvent CheckpointActivated;

  void OnEnterTrigger(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<Checkpoint>& t);
};

}  // namespace game

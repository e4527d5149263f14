#pragma once
// Gives its object's animator one of the override sets at random, at start and on every
// enable (so twice on the first activation). The last set is never drawn: with n sets the
// pick is among the first n - 1 (always the first with one or two).
#include <vector>

#include "platform/engine/animation/AnimatorGraph.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"

namespace engine {
class Animator;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class RandomAnimationSelector : public engine::Behaviour {
 public:
  /// The candidates; at least one.
  std::vector<engine::AnimatorOverrideRef> OverRiderController;

  void OnEnable() override { Pick(); }
  void Start() override { Pick(); }

  static void Describe(engine::TypeBuilder<RandomAnimationSelector>& t);

 private:
  void Pick();

  engine::Ref<engine::Animator> Anim;
};

}  // namespace game

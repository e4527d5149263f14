#pragma once
// Draws the ground ring of a marker at the size of what counts: each frame it looks for the
// trigger box that stands where its parent stands (a finish, a checkpoint, a get-in zone) and
// makes its own object as wide across as that box's footprint, so that stepping inside the
// drawn circle is stepping into the trigger. Without a trigger there it keeps its size.
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class TriggerRing : public engine::Behaviour {
 public:
  void Start() override;
  void OnAfterFrame() override;
  static void Describe(engine::TypeBuilder<TriggerRing>& t);

 private:
  engine::Vec3 ownScale_{1.0f};
};

}  // namespace game

#pragma once
// Counts the direct children of its object, for scene bindings.
#include "platform/engine/objects/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class ChildCountHandler : public engine::Behaviour {
 public:
  /// The number of direct children, also kept as the last count.
  int NumberOfChild();

  static void Describe(engine::TypeBuilder<ChildCountHandler>& t);

 private:
  // bindings call operations without a result
  void CountChildren() { NumberOfChild(); }

  int ChildCount = 0;
};

}  // namespace game

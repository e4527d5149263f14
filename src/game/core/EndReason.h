#pragma once
// Says on the end panel why the level ended, for a trigger that ends it: the city's edge
// (which shows the death panel to anything tagged) or a hazard (which fails the level for
// the officer on foot). It writes its reason into the panel's "Reason" text at the same
// moment the ending behaviour on the same trigger reacts.
#include <string>

#include "platform/engine/objects/Component.h"

namespace engine {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

enum class EndingPanel { LevelFail = 0, Death = 1 };

class EndReason : public engine::Behaviour {
 public:
  std::string Reason;
  /// Which ending this trigger brings: the death panel (anything tagged entering) or the
  /// level-failed panel (only the officer on foot entering).
  EndingPanel Ending = EndingPanel::LevelFail;

  void OnEnterTrigger(engine::Collider& other) override;
  static void Describe(engine::TypeBuilder<EndReason>& t);
};

}  // namespace game

#pragma once
// On a panel during which no ad break may begin: raises GameManager.UIenabled while shown.
// The flag is one boolean, not a count: closing any such panel lowers it.
#include "platform/engine/objects/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class AdsUImanager : public engine::Behaviour {
 public:
  void OnEnable() override { SetUIenabled(true); }
  void OnDisable() override { SetUIenabled(false); }

  static void Describe(engine::TypeBuilder<AdsUImanager>& t);

 private:
  void SetUIenabled(bool enabled);
};

}  // namespace game

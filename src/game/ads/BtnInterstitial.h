#pragma once
// On a button: each click asks the ad manager for an interstitial (its pacing decides).
#include "platform/engine/objects/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class BtnInterstitial : public engine::Behaviour {
 public:
  void Start() override;

  static void Describe(engine::TypeBuilder<BtnInterstitial>& t);
};

}  // namespace game

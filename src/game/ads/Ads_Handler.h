#pragma once
// On an object that asks for an ad when it appears: the rectangle banner (bottom right,
// hidden again when the object goes) or an interstitial. Silent without an ad manager.
#include "platform/engine/objects/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

/// `Banner` is the rectangle banner.
enum class AdType { Banner = 0, Interstitial = 1 };

class Ads_Handler : public engine::Behaviour {
 public:
  AdType adType = AdType::Banner;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(engine::TypeBuilder<Ads_Handler>& t);

 private:
  /// For an animation event of the object: 500 more in the stored "cash".
  void Reward();
};

}  // namespace game

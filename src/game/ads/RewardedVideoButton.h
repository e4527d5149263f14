#pragma once
// For a control whose reward costs a rewarded video (free coins): its click binding calls
// ShowRewardedVideo, and only an earned reward runs the calls bound in `onRewarded`, in the
// frame after the reward.
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneEvent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class RewardedVideoButton : public engine::Behaviour {
 public:
  engine::SceneEvent onRewarded;

  /// Plays a rewarded video; "AdsManagerWrapper Is Not Initialized!!!" without an ad manager.
  void ShowRewardedVideo();

  static void Describe(engine::TypeBuilder<RewardedVideoButton>& t);
};

}  // namespace game

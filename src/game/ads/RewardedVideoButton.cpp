#include "game/ads/RewardedVideoButton.h"

#include "game/ads/AdsManagerWrapper.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/trace/Log.h"

namespace game {

void RewardedVideoButton::ShowRewardedVideo() {
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  if (!ads) return engine::Log::Error("AdsManagerWrapper Is Not Initialized!!!");
  // owned by this component: skipped if the control is gone when the reward comes
  ads->ShowRewardedVideo(RewardHandler(*this, [this] { onRewarded.Run(); }));
}

void RewardedVideoButton::Describe(engine::TypeBuilder<RewardedVideoButton>& t) {
  t.Field("onRewarded", &RewardedVideoButton::onRewarded);
  t.Operation("ShowRewardedVideo", &RewardedVideoButton::ShowRewardedVideo);
}
ENGINE_REGISTER_COMPONENT(RewardedVideoButton)

}  // namespace game

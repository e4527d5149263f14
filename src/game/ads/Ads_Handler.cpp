/*
 * Turns an object's enable and disable into ad requests, with adType choosing the kind, and offers
 * Reward as a separate call that scene bindings can reach by name.
 */
#include "game/ads/Ads_Handler.h"

#include "game/ads/AdsManagerWrapper.h"
#include "game/core/StoredBalance.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/storage/Prefs.h"

namespace game {

namespace {
constexpr const char* kCashKey = "cash";
constexpr int kCashReward = 500;
}  // namespace

void Ads_Handler::OnEnable() {
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  if (!ads) return;
  if (adType == AdType::Banner) ads->ShowRectBanner(packages::AdPosition::BottomRight);
  else ads->ShowInterstitial();
}

// Only the banner needs undoing; an interstitial is requested once per enable and leaves nothing
// to hide here.
void Ads_Handler::OnDisable() {
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  if (ads && adType == AdType::Banner) ads->HideRectBanner();
}

// Goes straight to the stored balance, so it works without an ad manager.
void Ads_Handler::Reward() { AddToStoredBalance(kCashKey, kCashReward); }

void Ads_Handler::Describe(engine::TypeBuilder<Ads_Handler>& t) {
  t.Field("adType", &Ads_Handler::adType);
  t.Operation("Reward", &Ads_Handler::Reward);
}
ENGINE_REGISTER_COMPONENT(Ads_Handler)

}  // namespace game

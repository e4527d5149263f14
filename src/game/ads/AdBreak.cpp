/*
 * Runs a three-second countdown on a panel and then decides which ad step follows. Enabling the
 * panel finds its digit and ring among the children, resets them and starts a routine that changes
 * the digit each second while a tween empties the ring. When the routine ends it asks the ads
 * manager for an interstitial or opens the first-ad panel, then deactivates its own object.
 */
#include "game/ads/AdBreak.h"

#include "game/ads/AdsManagerWrapper.h"
#include "game/core/GameManager.h"
#include "game/utilities/SceneRefs.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiText.h"

namespace game {

namespace {
// Matches the three one-second waits in Countdown; change both together, or the ring and the
// digits end at different moments.
constexpr float kCountdownSeconds = 3.0f;
}

void AdBreak::OnEnable() {
  if (GameManager* manager = Require(GameManager::Instance, *this, "GameManager.Instance"))
    manager->ResetCarControllerButton();

  const engine::Transform& own = GetTransform();
  engine::Transform* holder = own.ChildCount() > 1 ? own.GetChild(1) : nullptr;
  digit_ = holder ? holder->GetSceneObject().Get<engine::Text>() : nullptr;
  engine::Transform* ring = holder && holder->ChildCount() > 0 ? holder->GetChild(0) : nullptr;
  ring_ = ring ? ring->GetSceneObject().Get<engine::Image>() : nullptr;
  // a panel without its layout still counts down and decides, only without the display
  if (!digit_) ReportMissing(*this, "the countdown Text on child 1");
  if (!ring_) ReportMissing(*this, "the fill Image on child 0 of child 1");

  SetDigit("3");
  Fill(0.0f, kCountdownSeconds);
  StartRoutine(Countdown());
}

engine::Routine AdBreak::Countdown() {
  co_await engine::WaitSeconds(1.0);
  SetDigit("2");
  co_await engine::WaitSeconds(1.0);
  SetDigit("1");
  co_await engine::WaitSeconds(1.0);
  ShowAd();
  // Refills the ring at once, so the next enable drains it from full. It comes before the
  // deactivation, which ends this run.
  Fill(1.0f, 0.0f);
  GetSceneObject().SetActive(false);
}

void AdBreak::ShowAd() {
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  if (!ads) return engine::Log::Error("AdsManagerWrapper Is Not Initialized!!!");
  // interCount grows only when an ad-break interstitial really shows
  if (ads->interCount % 3 != 0) return ads->InterPanelInterstitialClicked();
  // Counts 0, 3 and 6 reach this point, while 1, 2, 4 and 5 went to the interstitial. Opening the
  // panel does not raise the count, and with UIenabled set nothing is shown.
  GameManager* manager = Require(GameManager::Instance, *this, "GameManager.Instance");
  if (manager && !manager->UIenabled) SetActive(firstAdObj, true, *this, "firstAdObj");
}

void AdBreak::SetDigit(const char* digit) {
  if (engine::Text* text = digit_.Get()) text->SetText(digit);
}

void AdBreak::Fill(float to, float seconds) {
  engine::Image* ring = ring_.Get();
  if (!ring) return;
  fill_.Kill();  // a countdown cut short must not keep draining the ring
  fill_ = engine::Tween::FillAmount(*ring, to, seconds);
}

void AdBreak::Describe(engine::TypeBuilder<AdBreak>& t) { t.Field("firstAdObj", &AdBreak::firstAdObj); }
ENGINE_REGISTER_COMPONENT(AdBreak)

}  // namespace game

/*
 * Runs the start-up sequence as a routine that waits between its steps without blocking the frame
 * loop. Start goes straight into btnAcceptConsent, which initializes the ads, swaps the panels,
 * records the consent and launches InitializeGame. From there the order is fixed: messages,
 * app-open ad, banner, then the background load, with ShowProgress drawing its state. Unassigned
 * panels, bars or labels are logged and skipped, so a gap in the scene does not stop the sequence.
 */
#include "game/frontend/SplashScreen.h"

#include <string>
#include <utility>

#include "game/ads/AdsManagerWrapper.h"
#include "game/core/Constants.h"
#include "game/frontend/Loading.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/objects/Application.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiText.h"

namespace game {

namespace {

// The ad manager of the run, or nullptr with one error line: the splash then goes on
// without ads rather than leaving the player on the splash.
AdsManagerWrapper* Ads() {
  // Fetched again at each step rather than kept, because the routine waits between its uses and
  // the manager could be gone by then.
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  if (!ads) engine::Log::Error("AdsManagerWrapper Is Not Initialized!!!");
  return ads;
}

void Missing(const char* field) { engine::Log::Error(std::string("SplashScreen: ") + field + " is not assigned"); }

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active, const char* field) {
  if (engine::SceneObject* target = object.Get()) target->SetActive(active);
  else Missing(field);
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* target = label.Get()) target->SetText(std::move(text));
  else Missing("LoadingText");
}

}  // namespace

void SplashScreen::Start() { btnAcceptConsent(); }

void SplashScreen::btnAcceptConsent() {
  if (AdsManagerWrapper* ads = Ads()) ads->initialize(true);
  SetActive(UserConsentPanel, false, "UserConsentPanel");
  SetActive(LoadingPanel, true, "LoadingPanel");
  engine::Prefs::SetInt(Constants::UserConsentKey, 1);
  // Started last, so the loading panel has been switched on before the routine's first wait.
  StartRoutine(InitializeGame());
}

void SplashScreen::btnPrivacyPolicy() { engine::Application::OpenURL(Constants::PrivacyPolicyLink); }

engine::Routine SplashScreen::InitializeGame() {
  co_await engine::WaitSeconds(1.0);
  SetActive(LoadingBarLoop, true, "LoadingBarLoop");
  // by index: the list may be set again while the routine waits, which moves its storage
  for (std::size_t i = 0; i < LoadingMsgs.size(); ++i) {
    SetText(LoadingText, LoadingMsgs[i]);
    // Three messages at the default 1.5 seconds take 4.5 seconds. An empty list goes directly on
    // to the ad text.
    co_await engine::WaitSeconds(LoadTimeFactor);
  }
  SetText(LoadingText, "LOADING AD");
  co_await engine::WaitSeconds(1.0);

  // The ad is not awaited: the routine continues with the bar and a fixed one-second wait,
  // whatever the ad does.
  if (AdsManagerWrapper* ads = Ads()) ads->ShowAppOpen();
  SetActive(LoadingBarLoop, false, "LoadingBarLoop");
  if (engine::Image* bar = LoadingBarOnce.Get()) bar->GetSceneObject().SetActive(true);
  else Missing("LoadingBarOnce");
  // Puts the bar and text at the start of the load right away, as the real load begins only after
  // the two waits below.
  ShowProgress(0.0f);
  co_await engine::WaitSeconds(1.0);

  if (AdsManagerWrapper* ads = Ads()) ads->ShowBanner(packages::AdPosition::TopCenter);
  co_await engine::WaitSeconds(0.5);

  // The load is kept in a member and polled once per frame. The loop ends as soon as it is
  // finished, without drawing a last value, so the display need not reach its end state.
  OP = engine::Scenes::LoadInBackground(Constants::GameScene);
  while (!OP->finished) {
    ShowProgress(OP->progress);
    co_await engine::NextFrame();
  }
}

// The label and the bar are both derived from the same converted fraction, so the percentage
// always matches the fill.
void SplashScreen::ShowProgress(float progress) {
  const float shown = LoadFraction(progress);
  SetText(LoadingText, "LOADING GAME " + std::to_string(LoadPercent(shown)) + "%");
  if (engine::Image* bar = LoadingBarOnce.Get()) bar->SetFillAmount(shown);
  else Missing("LoadingBarOnce");
}

void SplashScreen::Describe(engine::TypeBuilder<SplashScreen>& t) {
  t.Field("LoadTimeFactor", &SplashScreen::LoadTimeFactor);
  t.Field("UserConsentPanel", &SplashScreen::UserConsentPanel);
  t.Field("LoadingPanel", &SplashScreen::LoadingPanel);
  t.Field("LoadingBarLoop", &SplashScreen::LoadingBarLoop);
  t.Field("LoadingBarOnce", &SplashScreen::LoadingBarOnce);
  t.Field("LoadingText", &SplashScreen::LoadingText);
  t.Field("LoadingMsgs", &SplashScreen::LoadingMsgs);
  t.Operation("btnAcceptConsent", &SplashScreen::btnAcceptConsent);
  t.Operation("btnPrivacyPolicy", &SplashScreen::btnPrivacyPolicy);
}

ENGINE_REGISTER_COMPONENT(SplashScreen)

}  // namespace game

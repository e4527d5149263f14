/*
 * Runs one level's screen flow: buttons and game events come in as operations, and panels, time
 * scale, audio and scene loads go out. Delayed steps are routines or CallLater, so a panel can
 * appear some time after the call that asked for it. Start publishes Instance and must run before
 * other code looks the manager up. Update tracks how long play has been undisturbed and, once the
 * first wait is over, opens the ad-break panel when every condition holds at once. Time scale and
 * audio pause are global to the engine, so whatever freezes them has to be undone elsewhere.
 */
#include "game/core/GameManager.h"

#include "game/ads/AdsManagerWrapper.h"
#include "game/core/Constants.h"
#include "game/core/SceneFlow.h"
#include "game/frontend/SoundManager.h"
#include "game/player/Driver.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/objects/Application.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiText.h"
#include "platform/packages/car/PedalButton.h"

namespace game {

using engine::SceneObject;
using engine::Ref;

namespace {
// The sound manager of the scene, or nullptr with one error line.
SoundManager* Sounds() {
  SoundManager* sounds = SoundManager::Instance.Get();
  if (!sounds) engine::Log::Error("SoundManager Is Not Initialized");
  return sounds;
}

// Takes a handle rather than a pointer, so an object that is unset or already gone ends in an
// error line. `what` only names the object in that line.
void SetActive(const Ref<SceneObject>& object, bool active, const char* what) {
  if (SceneObject* target = object.Get()) target->SetActive(active);
  else engine::Log::Error(std::string("GameManager: ") + what + " is not assigned");
}
}  // namespace

void GameManager::Start() {
  Instance = this;
  // The scale is global: a level left while paused or after a death would otherwise start frozen
  // at 0.
  engine::Time::SetTimeScale(1.0f);
  // The baseline for CoinsEarnedInLevel, so it has to be read before the level pays out or spends
  // anything. With 200 at the start and 350 now, the level earned 150; spending can make the
  // result negative.
  coinsAtStart_ = engine::Prefs::GetInt(Constants::CoinsKey, 0);
  if (engine::Text* coins = coinText.Get()) coins->SetText(std::to_string(coinsAtStart_));
  else engine::Log::Error("GameManager: coinText is not assigned, the coin balance is not shown");
  StartRoutine(TankCameraManagement());
}

int GameManager::CoinsEarnedInLevel() const { return engine::Prefs::GetInt(Constants::CoinsKey, 0) - coinsAtStart_; }

void GameManager::NoteMomentsOfPlay() {
  const SceneObject* brief = InstructionsPanel.Get();
  const bool briefShown = brief && brief->IsActiveInHierarchy();
  const Driver* driver = Driver::Instance.Get();
  // Without a driver the player counts as on foot and not seated, which matches the initial values
  // of wasOnFoot_ and wasSeated_, so a missing driver does not look like a change.
  const bool onFoot = !driver || driver->IsOnFoot();
  const bool seated = driver && driver->IsSeated();
  quietSeconds_ += engine::Time::FrameSeconds();
  // The frame's time is added first and then wiped, so a disturbed frame counts for nothing.
  // Comparing with the previous frame also restarts the count on the frame a brief closes. Getting
  // in or out restarts it whenever either flag flips, so the count runs from the last flip of the
  // sequence.
  if (briefShown || briefShown != briefWasShown_ || onFoot != wasOnFoot_ || seated != wasSeated_) quietSeconds_ = 0.0f;
  briefWasShown_ = briefShown;
  wasOnFoot_ = onFoot;
  wasSeated_ = seated;
}

// Leaves the child active for the first 0.1 s of the level, then switches it off; a scene without
// one is passed over silently.
engine::Routine GameManager::TankCameraManagement() {
  co_await engine::WaitSeconds(0.1);
  if (SceneObject* child = TankCameraChild.Get()) child->SetActive(false);
}

void GameManager::Update() {
  // Comes before all the early returns below, so the quiet time keeps counting during the first
  // wait and during an ad break.
  NoteMomentsOfPlay();
  if (!firstAdShown) {
    if (!firstAdRoutineCalled) StartRoutine(FirstAdCounter());
    return;
  }
  if (adBreak) return;
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  if (!ads) {
    engine::Log::Error("AdsManagerWrapper is not Intitalized!!!");
    return;
  }
  // never straight after a brief or while getting in or out: the player is busy then
  if (quietSeconds_ < AdQuietSeconds) return;
  // All three must hold in the same frame: the pacing delay is over, an ad is loaded and no UI is
  // flagged open. Setting adBreak makes the following frames return early, so the panel is not
  // activated again while it stays set.
  if (ads->isDealayCompleteForInterAds() && ads->IsInterstitialReady() && !UIenabled) {
    SetActive(adBreakPanel, true, "adBreakPanel");
    adBreak = true;
  }
}

engine::Routine GameManager::FirstAdCounter() {
  // Set before the wait, because Update tests it each frame and would otherwise start another wait
  // every time.
  firstAdRoutineCalled = true;
  co_await engine::WaitSeconds(AdsManagerWrapper::InterDelay);
  firstAdShown = true;
}

void GameManager::LevelComplete() {
  if (SoundManager* sounds = Sounds()) sounds->PlayLevelCompleteSound();
  StartRoutine(DelayForPanel(LevelCompletePanel));
}

void GameManager::GameOver() {
  if (SoundManager* sounds = Sounds()) sounds->PlayLevelFailSound();
  StartRoutine(DelayForPanel(LevelFailPanel));
}

// The handle is a parameter by value, so the routine owns its copy across the wait. It is resolved
// only after PanelDelay, so a panel destroyed in between gives an error line.
engine::Routine GameManager::DelayForPanel(Ref<SceneObject> panel) {
  co_await engine::WaitSeconds(PanelDelay);
  SetActive(panel, true, "the level end panel");
}

void GameManager::ShowPanel(SceneObject* panel) {
  if (SoundManager* sounds = Sounds()) sounds->PlayButtonSound();
  SetActive(panel, true, "the panel to show");
}

void GameManager::HidePanel(SceneObject* panel) {
  if (SoundManager* sounds = Sounds()) sounds->PlayButtonSound();
  SetActive(panel, false, "the panel to hide");
}

void GameManager::ShowInstruction(std::string Instruction) {
  // Must come before the next statement, which moves the string away. MissionText is optional and
  // gets no error line, unlike InstructionsText.
  if (engine::Text* mission = MissionText.Get()) mission->SetText(Instruction);
  if (engine::Text* text = InstructionsText.Get()) text->SetText(std::move(Instruction));
  else engine::Log::Error("GameManager: InstructionsText is not assigned");
  SetActive(InstructionsPanel, true, "InstructionsPanel");
}

void GameManager::btnPause() {
  engine::GlobalAudio::SetPause(true);
  // Time scale and audio are stopped as a pair, and btnResume has to release both.
  engine::Time::SetTimeScale(0.0f);
  if (SoundManager* sounds = Sounds()) sounds->PlayButtonSound();
  SetActive(PausePanel, true, "PausePanel");
}

void GameManager::btnResume() {
  engine::GlobalAudio::SetPause(false);
  engine::Time::SetTimeScale(1.0f);
  if (SoundManager* sounds = Sounds()) sounds->PlayButtonSound();
  SetActive(PausePanel, false, "PausePanel");
}

void GameManager::Retry() {
  // Retry can follow a pause or a death, both of which leave the scale at 0.
  engine::Time::SetTimeScale(1.0f);
  if (SoundManager* sounds = Sounds()) sounds->PlayButtonSound();
  // Reloads the active scene by name; Constants::CurrentLevel is static and survives the load, so
  // the same level comes up again.
  LoadThroughLoadingScene(engine::Scenes::Active().name);
}

void GameManager::ClearRecords() {
  // Only the "LevelNumber" entry is reset; coins, unlocked levels, best times and stars stay
  // stored.
  engine::Prefs::SetInt(Constants::LevelNumberKey, 0);
  Retry();
}

void GameManager::btnMainMenu() {
  if (SoundManager* sounds = Sounds()) sounds->PlayButtonSound();
  LoadThroughLoadingScene(Constants::MainMenuScene);
}

void GameManager::MoreGames() {
  if (SoundManager* sounds = Sounds()) sounds->PlayButtonSound();
  engine::Application::OpenURL(Constants::AccountLink);
}

void GameManager::Quit() { engine::Application::Quit(); }

void GameManager::ContinueWithAds() {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) ads->InterPanelInterstitialClicked();
  else engine::Log::Error("AdsManagerWrapper is not Intitalized!!!");
}

// The freeze and the panel follow 2 seconds later, so play goes on in between.
void GameManager::PlayerDead() { CallLater([this] { PlayerIsDead(); }, 2.0f); }

void GameManager::PlayerIsDead() {
  engine::Time::SetTimeScale(0.0f);
  engine::GlobalAudio::SetPause(true);
  SetActive(DeathPanel, true, "DeathPanel");
}

void GameManager::OnClickCarBreakButton() {
  Driver* driver = Driver::Instance.Get();
  engine::Component* car = driver ? driver->CarTarget.Get() : nullptr;
  // no car yet, or it was destroyed: nothing to brake
  engine::PhysicsBody* body = car ? car->Get<engine::PhysicsBody>() : nullptr;
  if (!body) {
    engine::Log::Error("GameManager: the player has no car to brake");
    return;
  }
  // Braking is a short burst of drag: 4 now, then 0.01 after 0.2 s. The earlier drag is not
  // remembered, so a car tuned to another value ends up at 0.01.
  body->drag = 4.0f;
  StartRoutine(ResetCarController(body));
}

engine::Routine GameManager::ResetCarController(Ref<engine::PhysicsBody> body) {
  co_await engine::WaitSeconds(0.2);
  // The car may have been destroyed during the wait, hence the handle and the check.
  if (engine::PhysicsBody* alive = body.Get()) alive->drag = 0.01f;
}

void GameManager::ResetCarControllerButton() {
  // Handles both pedals independently, so one missing pedal does not keep the other from being
  // released.
  for (auto* pedal : {breakController.Get(), raceController.Get()}) {
    if (pedal) pedal->Release();
    else engine::Log::Error("GameManager: a car pedal is not assigned");
  }
}

// The texts are separate from the member names, so renaming a member does not rename its entry.
// Private state and the routines are not listed.
void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
  t.Field("InstructionsPanel", &GameManager::InstructionsPanel);
  t.Field("GamePlay", &GameManager::GamePlay);
  t.Field("PausePanel", &GameManager::PausePanel);
  t.Field("LevelCompletePanel", &GameManager::LevelCompletePanel);
  t.Field("NextLevelButton", &GameManager::NextLevelButton);
  t.Field("LevelFailPanel", &GameManager::LevelFailPanel);
  t.Field("DeathPanel", &GameManager::DeathPanel);
  t.Field("PanelDelay", &GameManager::PanelDelay);
  t.Field("RewardCoinsOnLevelComplete", &GameManager::RewardCoinsOnLevelComplete);
  t.Field("InstructionsText", &GameManager::InstructionsText);
  t.Field("adBreakPanel", &GameManager::adBreakPanel);
  t.Field("interPanel", &GameManager::interPanel);
  t.Field("UIPanels", &GameManager::UIPanels);
  t.Field("adBreak", &GameManager::adBreak);
  t.Field("UIenabled", &GameManager::UIenabled);
  t.Field("breakController", &GameManager::breakController);
  t.Field("raceController", &GameManager::raceController);
  t.Field("TankCameraChild", &GameManager::TankCameraChild);
  t.Field("speedQuest", &GameManager::speedQuest);
  t.Field("coinText", &GameManager::coinText);
  t.Field("MissionText", &GameManager::MissionText);
  t.Field("AdQuietSeconds", &GameManager::AdQuietSeconds);
  t.Operation("LevelComplete", &GameManager::LevelComplete);
  t.Operation("GameOver", &GameManager::GameOver);
  t.Operation("ShowPanel", &GameManager::ShowPanel);
  t.Operation("HidePanel", &GameManager::HidePanel);
  t.Operation("ShowInstruction", &GameManager::ShowInstruction);
  t.Operation("btnPause", &GameManager::btnPause);
  t.Operation("btnResume", &GameManager::btnResume);
  t.Operation("Retry", &GameManager::Retry);
  t.Operation("ClearRecords", &GameManager::ClearRecords);
  t.Operation("btnMainMenu", &GameManager::btnMainMenu);
  t.Operation("MoreGames", &GameManager::MoreGames);
  t.Operation("Quit", &GameManager::Quit);
  t.Operation("ContinueWithAds", &GameManager::ContinueWithAds);
  t.Operation("PlayerDead", &GameManager::PlayerDead);
  t.Operation("OnClickCarBreakButton", &GameManager::OnClickCarBreakButton);
  t.Operation("ResetCarControllerButton", &GameManager::ResetCarControllerButton);
}
ENGINE_REGISTER_COMPONENT(GameManager)

}  // namespace game

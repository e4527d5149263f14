/*
 * Drives a level's panels, pause state, scene changes, car brake and ad breaks. Update handles the
 * ads: after one opening wait it polls the ad manager and, when a break is due, opens adBreakPanel
 * and raises adBreak, which halts the polling until something such as OnEvent lowers it. Level
 * endings show their panels after a delay, while the button operations act at once. Time scale and
 * audio pause are engine-wide, so what one operation stops, another has to start again.
 */
#include "game/core/GameManager.h"

#include "game/ads/AdsManagerWrapper.h"
#include "game/core/Constants.h"
#include "game/core/SceneFlow.h"
#include "game/frontend/SoundManager.h"
#include "game/player/Driver.h"
#include "platform/engine/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiText.h"
#include "platform/packages/car/PedalButton.h"

namespace game {

using engine::GameObject;
using engine::Ref;

namespace {
// The sound manager of the scene, or nullptr with one error line.
SoundManager* Sounds() {
  // Callers use the result only to play a sound, so without a sound manager their remaining work
  // still goes ahead.
  SoundManager* sounds = SoundManager::Instance.Get();
  if (!sounds) engine::Log::Error("SoundManager Is Not Initialized");
  return sounds;
}

// Takes a Ref, so callers can pass a stored handle or a raw pointer; a null one is logged under
// the name in `what` and not dereferenced.
void SetActive(const Ref<GameObject>& object, bool active, const char* what) {
  if (GameObject* target = object.Get()) target->SetActive(active);
  else engine::Log::Error(std::string("GameManager: ") + what + " is not assigned");
}
}  // namespace

void GameManager::Start() {
  Instance = this;
  // The time scale is engine-wide: a stop left by a pause or death in the previous scene would
  // otherwise carry over into this one.
  engine::Time::SetTimeScale(1.0f);
  StartCoroutine(TankCameraManagement());
}

engine::Routine GameManager::TankCameraManagement() {
  co_await engine::WaitForSeconds(0.1);
  // An unassigned camera child is passed over without an error, unlike the panels.
  if (GameObject* child = TankCameraChild.Get()) child->SetActive(false);
}

void GameManager::Update() {
  // Nothing about ads is checked until the opening wait is over. firstAdRoutineCalled keeps later
  // frames from starting the wait again.
  if (!firstAdShown) {
    if (!firstAdRoutineCalled) StartCoroutine(FirstAdCounter());
    return;
  }
  if (adBreak) return;
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  if (!ads) {
    engine::Log::Error("AdsManagerWrapper is not Intitalized!!!");
    return;
  }
  // UIenabled only postpones the break: the conditions are tested again next frame, so it can open
  // once the flag is lowered.
  if (ads->isDealayCompleteForInterAds() && ads->IsInterstitialReady() && !UIenabled) {
    SetActive(adBreakPanel, true, "adBreakPanel");
    // Raised even if adBreakPanel is unassigned, so that error is logged once and not on every
    // frame.
    adBreak = true;
  }
}

engine::Routine GameManager::FirstAdCounter() {
  firstAdRoutineCalled = true;
  // InterDelay is read once, when the wait begins. At 20 the wait is 20 seconds, and a remote
  // value arriving during it does not change its length.
  co_await engine::WaitForSeconds(AdsManagerWrapper::InterDelay);
  // Marks the end of the wait; no ad has been requested at this point.
  firstAdShown = true;
}

void GameManager::LevelComplete() {
  if (SoundManager* sounds = Sounds()) sounds->PlayLevelCompleteSound();
  StartCoroutine(DelayForPanel(LevelCompletePanel));
}

void GameManager::GameOver() {
  if (SoundManager* sounds = Sounds()) sounds->PlayLevelFailSound();
  StartCoroutine(DelayForPanel(LevelFailPanel));
}

// The handle is taken by value because the routine resumes after its caller has returned, and it
// keeps its own copy across the wait.
engine::Routine GameManager::DelayForPanel(Ref<GameObject> panel) {
  co_await engine::WaitForSeconds(PanelDelay);
  SetActive(panel, true, "the level end panel");
}

void GameManager::ShowPanel(GameObject* panel) {
  if (SoundManager* sounds = Sounds()) sounds->PlayButtonSound();
  SetActive(panel, true, "the panel to show");
}

void GameManager::HidePanel(GameObject* panel) {
  if (SoundManager* sounds = Sounds()) sounds->PlayButtonSound();
  SetActive(panel, false, "the panel to hide");
}

void GameManager::ShowInstruction(std::string Instruction) {
  // The text is set before the panel is activated, so the panel does not appear with the previous
  // instruction. A missing text is logged, and the panel is still shown.
  if (engine::Text* text = InstructionsText.Get()) text->SetText(std::move(Instruction));
  else engine::Log::Error("GameManager: InstructionsText is not assigned");
  SetActive(InstructionsPanel, true, "InstructionsPanel");
}

void GameManager::btnPause() {
  engine::AudioListener::SetPause(true);
  engine::Time::SetTimeScale(0.0f);
  if (SoundManager* sounds = Sounds()) sounds->PlayButtonSound();
  SetActive(PausePanel, true, "PausePanel");
}

// Undoes both engine-wide stops made by btnPause; leaving out either would keep the sound or the
// game halted.
void GameManager::btnResume() {
  engine::AudioListener::SetPause(false);
  engine::Time::SetTimeScale(1.0f);
  if (SoundManager* sounds = Sounds()) sounds->PlayButtonSound();
  SetActive(PausePanel, false, "PausePanel");
}

void GameManager::Retry() {
  engine::Time::SetTimeScale(1.0f);
  if (SoundManager* sounds = Sounds()) sounds->PlayButtonSound();
  // Reloads whichever scene is active, so the same button works in any level scene.
  LoadThroughLoadingScene(engine::SceneManager::GetActiveScene().name);
}

void GameManager::ClearRecords() {
  // Written before Retry, so code that reads the key during the reload finds 0.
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
  // adBreak is left as it is here; lowering it is a separate step, offered by
  // OnEvent.AdBreakBoolController.
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) ads->InterPanelInterstitialClicked();
  else engine::Log::Error("AdsManagerWrapper is not Intitalized!!!");
}

// Leaves two seconds between the death and the stop in PlayerIsDead, so the game keeps running for
// that time.
void GameManager::PlayerDead() { Invoke([this] { PlayerIsDead(); }, 2.0f); }

void GameManager::PlayerIsDead() {
  engine::Time::SetTimeScale(0.0f);
  engine::AudioListener::SetPause(true);
  SetActive(DeathPanel, true, "DeathPanel");
}

void GameManager::OnClickCarBreakButton() {
  Driver* driver = Driver::Instance.Get();
  engine::Component* car = driver ? driver->CarTarget.Get() : nullptr;
  // no car yet, or it was destroyed: nothing to brake
  engine::Rigidbody* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
  if (!body) {
    engine::Log::Error("GameManager: the player has no car to brake");
    return;
  }
  // A raised drag does the braking: 4.0 slows the body until ResetCarController lowers it 0.2
  // seconds later.
  body->drag = 4.0f;
  StartCoroutine(ResetCarController(body));
}

engine::Routine GameManager::ResetCarController(Ref<engine::Rigidbody> body) {
  co_await engine::WaitForSeconds(0.2);
  // The car may be destroyed during the wait, so the handle is resolved again. The drag becomes
  // 0.01 whatever it was before braking: a body that had 0.05 ends with 0.01.
  if (engine::Rigidbody* alive = body.Get()) alive->drag = 0.01f;
}

void GameManager::ResetCarControllerButton() {
  // Each pedal is handled separately, so one that is unassigned is logged without keeping the
  // other from being released.
  for (auto* pedal : {breakController.Get(), raceController.Get()}) {
    if (pedal) pedal->Release();
    else engine::Log::Error("GameManager: a car pedal is not assigned");
  }
}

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

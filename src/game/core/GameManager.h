#pragma once
// The in-level hub of a game scene: its panels, the in-level buttons, level ends with their
// sound and delayed panel, pause, quest instructions and the per-frame ad-break check.
#include <string>
#include <vector>

#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/time/Routine.h"

namespace engine {
class Text;
class PhysicsBody;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace packages {
class PedalButton;
}

namespace game {

class GameManager : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> InstructionsPanel;
  engine::Ref<engine::SceneObject> GamePlay;
  engine::Ref<engine::SceneObject> PausePanel;
  engine::Ref<engine::SceneObject> LevelCompletePanel;
  engine::Ref<engine::SceneObject> NextLevelButton;
  engine::Ref<engine::SceneObject> LevelFailPanel;
  engine::Ref<engine::SceneObject> DeathPanel;
  float PanelDelay = 0.0f;
  int RewardCoinsOnLevelComplete = 0;
  engine::Ref<engine::Text> InstructionsText;
  static inline engine::Ref<GameManager> Instance;
  engine::Ref<engine::SceneObject> adBreakPanel;
  engine::Ref<engine::SceneObject> interPanel;
  std::vector<engine::Ref<engine::SceneObject>> UIPanels;
  bool adBreak = false;
  bool UIenabled = false;
  engine::Ref<packages::PedalButton> breakController;
  engine::Ref<packages::PedalButton> raceController;
  engine::Ref<engine::SceneObject> TankCameraChild;
  std::vector<engine::Ref<engine::SceneObject>> speedQuest;
  engine::Ref<engine::Text> coinText;
  /// The HUD line that keeps the current mission's instruction in view while it runs.
  engine::Ref<engine::Text> MissionText;
  /// Seconds of play with no brief shown and no getting in or out (counted from the end of the
  /// sequence) before an ad break may start.
  float AdQuietSeconds = 8.0f;

  void Start() override;
  void Update() override;

  void LevelComplete();
  void GameOver();
  void ShowPanel(engine::SceneObject* panel);
  void HidePanel(engine::SceneObject* panel);
  void ShowInstruction(std::string Instruction);
  void btnPause();
  void btnResume();
  void Retry();
  void ClearRecords();
  void btnMainMenu();
  void MoreGames();
  void Quit();
  void ContinueWithAds();
  void PlayerDead();
  void OnClickCarBreakButton();
  void ResetCarControllerButton();

  /// Coins stored now less the coins stored when the level started.
  int CoinsEarnedInLevel() const;

  static void Describe(engine::TypeBuilder<GameManager>& t);

 private:
  /// Restarts the quiet time at the moments a full-screen ad must not follow.
  void NoteMomentsOfPlay();

  void PlayerIsDead();
  engine::Routine TankCameraManagement();
  engine::Routine FirstAdCounter();
  engine::Routine DelayForPanel(engine::Ref<engine::SceneObject> panel);
  engine::Routine ResetCarController(engine::Ref<engine::PhysicsBody> body);

  bool firstAdShown = false;
  bool firstAdRoutineCalled = false;
  int coinsAtStart_ = 0;
  float quietSeconds_ = 0.0f;
  bool briefWasShown_ = false;
  bool wasOnFoot_ = true;
  bool wasSeated_ = false;
};

}  // namespace game

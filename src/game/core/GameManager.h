/*
 * Declares the component that other gameplay code calls when a level ends. Callers reach it
 * through the static Instance handle: a trigger volume calls LevelComplete or GameOver, and a
 * countdown that runs out calls GameOver. The panels and buttons are public handles, while the
 * timed work sits in private routines.
 */
#pragma once
// The in-level hub of a game scene: its panels, the in-level buttons, level ends with their
// sound and delayed panel, pause, quest instructions and the per-frame ad-break check.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace engine {
class Text;
class Rigidbody;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace packages {
class PedalButton;
}

namespace game {

class GameManager : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> InstructionsPanel;
  engine::Ref<engine::GameObject> GamePlay;
  engine::Ref<engine::GameObject> PausePanel;
  engine::Ref<engine::GameObject> LevelCompletePanel;
  engine::Ref<engine::GameObject> NextLevelButton;
  engine::Ref<engine::GameObject> LevelFailPanel;
  engine::Ref<engine::GameObject> DeathPanel;
  float PanelDelay = 0.0f;
  int RewardCoinsOnLevelComplete = 0;
  engine::Ref<engine::Text> InstructionsText;
  // One handle shared by the whole program, as an inline static member. LevelStateHandler and
  // TimeManager test it for null before each use and log an error when no manager is there.
  static inline engine::Ref<GameManager> Instance;
  engine::Ref<engine::GameObject> adBreakPanel;
  engine::Ref<engine::GameObject> interPanel;
  std::vector<engine::Ref<engine::GameObject>> UIPanels;
  bool adBreak = false;
  bool UIenabled = false;
  engine::Ref<packages::PedalButton> breakController;
  engine::Ref<packages::PedalButton> raceController;
  engine::Ref<engine::GameObject> TankCameraChild;
  std::vector<engine::Ref<engine::GameObject>> speedQuest;
  engine::Ref<engine::Text> coinText;

  void Start() override;
  void Update() override;

  void LevelComplete();
  // Called both by a trigger set to LevelFail and by an expired countdown. Neither caller records
  // that a level has ended, so a change here must allow for a call that follows another level end.
  void GameOver();
  void ShowPanel(engine::GameObject* panel);
  void HidePanel(engine::GameObject* panel);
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

  static void Describe(engine::TypeBuilder<GameManager>& t);

 private:
  void PlayerIsDead();
  engine::Routine TankCameraManagement();
  engine::Routine FirstAdCounter();
  // Takes the handle by value, so the routine works on its own copy and not on a variable of its
  // caller.
  engine::Routine DelayForPanel(engine::Ref<engine::GameObject> panel);
  engine::Routine ResetCarController(engine::Ref<engine::Rigidbody> body);

  bool firstAdShown = false;
  bool firstAdRoutineCalled = false;
};

}  // namespace game

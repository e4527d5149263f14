/*
 * Follows a level from being enabled, through its countdown, to the panel that closes it and the
 * unlocking of the next one. The fixture builds a GameManager with two hidden panels and a
 * LevelManager with three inactive levels, each with its own timer writing to one shared label.
 * The tests pick a level through the static Constants::CurrentLevel, then advance frames or
 * seconds and look at the panels, the label and the stored progress. Panels open only after
 * PanelDelay, so a test has to let more than that second pass before it checks them.
 */
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelProgress.h"
#include "game/core/LevelStateHandler.h"
#include "game/core/TimeManager.h"
#include "game/player/Driver.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/UiText.h"
#include "platform/packages/car/CarController.h"

using namespace engine;
using namespace game;

namespace {

class LevelFlowTest : public gametest::GameTest {
 protected:
  LevelFlowTest() {
    // CurrentLevel is a child index counted from zero, so 1 selects the object named Level 2.
    Constants::CurrentLevel = 1;
    Constants::CurrentMode = 1;
    SceneObject& ui = SceneObject::Create("Game UI");
    manager = &ui.Add<GameManager>();
    completePanel = &Panel("Complete");
    failPanel = &Panel("Fail");
    manager->LevelCompletePanel = completePanel;
    manager->LevelFailPanel = failPanel;
    manager->PanelDelay = 1.0f;
    manager->coinText = &SceneObject::Create("Coins").Add<Text>();
    SceneObject& levels = SceneObject::Create("Levels");
    container = &levels.Add<LevelManager>();
    for (int i = 0; i < 3; ++i) {
      SceneObject& level = SceneObject::Create("Level " + std::to_string(i + 1));
      level.GetTransform().SetParent(&levels.GetTransform());
      // Levels start inactive, so no countdown runs until a test enables its level.
      level.SetActive(false);
      auto& timer = level.Add<TimeManager>();
      timer.TotalSeconds = 61.0f;
      timer.Timer = &timerText;
    }
    Frames(1);
  }

  SceneObject& Panel(const std::string& name) {
    SceneObject& panel = SceneObject::Create(name);
    panel.SetActive(false);
    return panel;
  }
  // Returns null once the timer has been removed. CurrentLevel must be a valid child index, as the
  // child is used without a check.
  TimeManager* CurrentTimer() {
    return container->GetTransform().GetChild(Constants::CurrentLevel)->GetSceneObject().Get<TimeManager>();
  }

  // Member initializers run after the base fixture is built and before this class's constructor
  // body, so the label already exists when the body hands its address to the timers.
  Text& timerText = SceneObject::Create("Timer").Add<Text>();
  GameManager* manager = nullptr;
  SceneObject* completePanel = nullptr;
  SceneObject* failPanel = nullptr;
  LevelManager* container = nullptr;
};

TEST_F(LevelFlowTest, ContainerEnablesExactlyTheCurrentLevel) {
  // Child 0 is switched on first, so that DisableAllLevels has a level other than the current one
  // to turn off.
  container->GetTransform().GetChild(0)->GetSceneObject().SetActive(true);
  container->DisableAllLevels();
  container->EnableSpecificLevel();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(container->GetTransform().GetChild(i)->GetSceneObject().IsActiveSelf(), i == 1) << i;
  container->DisableSpecificLevel();
  EXPECT_FALSE(container->GetTransform().GetChild(1)->GetSceneObject().IsActiveSelf());
}

TEST_F(LevelFlowTest, CurrentLevelOutsideTheContainerIsOneErrorAndNothingChanges) {
  // With three children, -1 and 3 lie just outside either end. EnableSpecificLevel and SetTimer
  // each add one error, hence two per index.
  for (int level : {-1, 3, 99}) {
    errors.clear();
    Constants::CurrentLevel = level;
    container->EnableSpecificLevel();
    container->SetTimer(true);
    EXPECT_EQ(errors.size(), 2u) << level;
  }
}

TEST_F(LevelFlowTest, CountdownShowsMinutesAndSecondsAndFreezesWhilePaused) {
  container->EnableSpecificLevel();
  container->SetTimer(true);
  // One step of 0.02 takes 61 seconds to 60.98, which is rounded down and shown as one minute and
  // no seconds.
  world.Step(0.02);
  EXPECT_EQ(timerText.text, "01 : 00");
  Time::SetTimeScale(0.0f);
  const float frozen = CurrentTimer()->TotalSeconds;
  Frames(100);
  EXPECT_FLOAT_EQ(CurrentTimer()->TotalSeconds, frozen);
  EXPECT_EQ(timerText.text, "01 : 00");
}

TEST_F(LevelFlowTest, FormatPadsToTwoDigits) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // Fractions are cut, not rounded: 125.4 gives 2 minutes and 5.4 seconds, shown as 02 : 05. Two
  // digits are a minimum, so 6005 seconds keeps all three digits of its 100 minutes.
  for (const Case& c : {Case{125.4f, "02 : 05"}, Case{9.5f, "00 : 09"}, Case{6005.0f, "100 : 05"}, Case{60.0f, "01 : 00"}}) {
    const float minutes = std::floor(c.seconds / 60.0f);
    EXPECT_EQ(TimeManager::Format(minutes, std::floor(std::fmod(c.seconds, 60.0f))), c.shown) << c.seconds;
  }
}

TEST_F(LevelFlowTest, ExpiryFailsTheLevelOnceAndRemovesTheTimer) {
  container->EnableSpecificLevel();
  TimeManager* timer = CurrentTimer();
  timer->TotalSeconds = 1.0f;
  container->SetTimer(true);
  // The timer is destroyed during the test, so the raw pointer cannot be asked whether it still
  // exists; the handle turns false instead.
  Ref<TimeManager> handle(timer);
  Frames(6);  // 0.1 s brings it to 0.9: still counting
  EXPECT_TRUE(handle);
  Frames(2);
  EXPECT_FALSE(handle);
  container->SetTimer(true);  // no timer any more: nothing happens
  // Longer than the one-second panel delay, so the fail panel has had time to open.
  Seconds(1.5);
  EXPECT_TRUE(failPanel->IsActiveSelf());
  EXPECT_FALSE(completePanel->IsActiveSelf());
}

// The threshold itself counts as expired: at 0.9 the timer ends before writing the label, which
// therefore keeps its old text.
TEST_F(LevelFlowTest, TimerAtOrBelowThresholdFailsOnItsFirstFrameShowingNothingNew) {
  container->EnableSpecificLevel();
  CurrentTimer()->TotalSeconds = 0.9f;
  timerText.text = "before";
  container->SetTimer(true);
  Frames(1);
  EXPECT_EQ(timerText.text, "before");
  EXPECT_EQ(CurrentTimer(), nullptr);
}

TEST_F(LevelFlowTest, PanelWaitsForItsDelayInScaledTime) {
  manager->LevelComplete();
  Seconds(0.5);
  Time::SetTimeScale(0.0f);  // a pause during the delay holds the panel back
  Seconds(5.0);
  EXPECT_FALSE(completePanel->IsActiveSelf());
  Time::SetTimeScale(1.0f);
  // Only 0.5 + 0.6 = 1.1 seconds of scaled time have passed now, just over the delay of 1. The
  // five paused seconds count for nothing.
  Seconds(0.6);
  EXPECT_TRUE(completePanel->IsActiveSelf());
}

TEST_F(LevelFlowTest, LevelEndTriggerReactsOnlyToTheOfficer) {
  SceneObject& volume = SceneObject::Create("Finish");
  auto& handler = volume.Add<LevelStateHandler>();
  handler.ActionToPerform = GameStateHandler::LevelFail;
  for (const char* tag : {"PoliceCar", "PoliceBike", "PoliceHelicopter", "Tank", "Untagged"}) {
    SceneObject& visitor = SceneObject::Create(tag);
    visitor.SetTag(tag);
    // The handler is called directly, so the tag alone decides and no physics step is involved.
    handler.OnEnterTrigger(visitor.Add<BoxCollider>());
  }
  // Twice the panel delay, so a failure wrongly started by one of these visitors would have become
  // visible by now.
  Seconds(2.0);
  EXPECT_FALSE(failPanel->IsActiveSelf());
  SceneObject& officer = SceneObject::Create("PoliceMan");
  officer.SetTag("PoliceMan");
  handler.OnEnterTrigger(officer.Add<BoxCollider>());
  Seconds(1.1);
  EXPECT_TRUE(failPanel->IsActiveSelf());
}

TEST_F(LevelFlowTest, BrakeRunsTwoIndependentWaitsAndSurvivesAMissingCar) {
  manager->OnClickCarBreakButton();  // no driver, no car
  EXPECT_EQ(errors.size(), 1u);

  SceneObject& car = SceneObject::Create("Car");
  car.Add<BoxCollider>();
  auto& body = car.Add<PhysicsBody>();
  auto& driver = SceneObject::Create("PoliceMan").Add<Driver>();
  driver.CarTarget = &car.Add<packages::CarController>();
  manager->OnClickCarBreakButton();
  EXPECT_FLOAT_EQ(body.drag, 4.0f);
  Seconds(0.1);
  manager->OnClickCarBreakButton();
  Seconds(0.1);  // 0.2 s after the first press
  EXPECT_FLOAT_EQ(body.drag, 0.01f);
  // A marker value: it shows that the second press resets the drag through its own wait, at 0.3
  // seconds, and was not absorbed by the first.
  body.drag = 0.5f;
  Seconds(0.1);  // the second press's own wait ends now
  EXPECT_FLOAT_EQ(body.drag, 0.01f);

  manager->OnClickCarBreakButton();
  Destroy(&car);  // the car goes away during the wait
  // The pending wait runs out with the car already destroyed. The log is cleared afterwards, so
  // the count below covers just the final press.
  Seconds(0.5);
  errors.clear();
  manager->OnClickCarBreakButton();
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LevelFlowTest, FinishingALevelUnlocksTheNextAndHidesNextOnTheLast) {
  SceneObject& button = SceneObject::Create("Next");
  auto& progress = completePanel->Add<LevelProgress>();
  progress.Levels = container;
  progress.NextLevelButton = &button;
  // The stored number is a count of open levels while the level is an index, so finishing index 1
  // opens 1 + 2 = 3. Index 2 would give 4 but stays at the three levels that exist, and a stored 3
  // is not lowered by replaying index 0.
  struct Case {
    int level;
    int stored;
    int expected;
    bool next;
  };
  // level index, stored count before, count after, next level offered
  for (const Case& c : {Case{0, 1, 2, true}, Case{1, 1, 3, true}, Case{0, 3, 3, true}, Case{2, 1, 3, false}}) {
    Prefs::SetInt("Mode1Levels", c.stored);
    Constants::CurrentLevel = c.level;
    progress.UnlockNextLevel();
    EXPECT_EQ(Prefs::GetInt("Mode1Levels", 1), c.expected) << c.level;
    EXPECT_EQ(button.IsActiveSelf(), c.next) << c.level;
  }
}

}  // namespace

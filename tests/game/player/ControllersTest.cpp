/*
 * Tests the player hub and the small types around it: the get-in buttons, vehicles earned by
 * watching an ad, the dismount request, quest switching and the officer's on-foot components. The
 * fixture builds on the ad tests, so a reward goes from a button press through a simulated video
 * to a spawned vehicle, and the tests let seconds pass before they count the results. Misuse is
 * checked through the error list, which a test clears just before the call it examines. Quest
 * state and the content directory are shared beyond one test, so the fixture sets them up anew.
 */
#include <gtest/gtest.h>

#include "game/ads/AdsFixture.h"
#include "game/core/GameManager.h"
#include "game/player/Controllers.h"
#include "game/player/Quest.h"
#include "game/player/VehicleDescriptors.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/content/Content.h"
#include "platform/engine/objects/Application.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/ui/UiText.h"
#include "platform/packages/car/CarSettings.h"
#include "platform/packages/character/ThirdPersonCharacter.h"
#include "platform/packages/character/ThirdPersonUserControl.h"

using engine::SceneObject;
using engine::Vec3;
using game::DriveableCategory;

namespace {

class ControllersTest : public gametest::AdsTest {
 protected:
  ControllersTest() {
    // The content directory is global, so the old value is saved here and put back by the
    // destructor; otherwise later tests would load from the player data.
    previousContent_ = engine::ContentDirectory();
    engine::SetContentDirectory(CITYPATROL_TEST_DATA_DIR "/player");
    game::Controllers::IsQuestActive = false;
    hub = &SceneObject::Create("Controllers").Add<game::Controllers>();
    // The four entries stand in the order of KindIndex, which is how the hub finds the button and
    // badge of a kind.
    for (int kind = 0; kind < 4; ++kind) {
      game::ControllerObjects objects;
      objects.GetInButton = &Hidden("Get In " + std::to_string(kind));
      objects.AdHeader = &Hidden("Badge " + std::to_string(kind));
      hub->Controller.push_back(objects);
    }
    hub->VehicleTemplateLists.resize(4);
    // Just the car list gets a template. The other three stay empty, so even index 0 is out of
    // range for them.
    hub->VehicleTemplateLists[0].Templates = {{"Reward Car"}};
    spawn = &SceneObject::Create("Reward Spawn");
    spawn->GetTransform().SetPose({12.0f, 0.0f, -4.0f}, engine::FromEuler({0.0f, 90.0f, 0.0f}));
    hub->RewardVehicleTransform = spawn;
    Frames(1);
  }
  ~ControllersTest() override {
    // Some tests switch development mode on, and the setting would outlast them.
    engine::Application::SetDevelopmentMode(false);
    engine::SetContentDirectory(previousContent_);
  }

  SceneObject& Hidden(const std::string& name) {
    SceneObject& object = SceneObject::Create(name);
    object.SetActive(false);
    return object;
  }
  // The scene is compared as well as the name, so an object called "Reward Car" that lives outside
  // the game scene is not counted as spawned.
  int Spawned() {
    int count = 0;
    for (const auto& object : world->Objects())
      count += object->GetName() == "Reward Car" && object->GetScene() == gameScene;
    return count;
  }

  game::Controllers* hub = nullptr;
  SceneObject* spawn = nullptr;

 private:
  std::filesystem::path previousContent_;
};

TEST_F(ControllersTest, GetInButtonsAndBadgesByKind) {
  struct Case {
    DriveableCategory kind;
    bool state;
    bool rewarded;
  };
  // Button and badge are independent: the second case hides the button of a rewarded tank, yet its
  // badge is still shown.
  for (const Case c : {Case{DriveableCategory::Tank, true, true}, Case{DriveableCategory::Tank, false, true},
                       Case{DriveableCategory::Car, true, false}, Case{DriveableCategory::Bike, true, true},
                       Case{DriveableCategory::Helicopter, false, false}}) {
    const int index = game::KindIndex(c.kind);
    SCOPED_TRACE(index);
    hub->EnableGetInButton(c.kind, c.state, c.rewarded);
    EXPECT_EQ(hub->Controller[index].GetInButton->IsActiveSelf(), c.state);
    EXPECT_EQ(hub->Controller[index].AdHeader->IsActiveSelf(), c.rewarded);
  }
  std::vector<bool> before;
  for (auto& objects : hub->Controller) before.push_back(objects.GetInButton->IsActiveSelf());
  // None has no index, so the call must leave all the buttons as they were.
  hub->EnableGetInButton(DriveableCategory::None, true, true);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(hub->Controller[i].GetInButton->IsActiveSelf(), before[i]);

  // Two entries remain, for car and bike, so the tank's index of 3 is past the end. The hub must
  // log one error and not read there.
  hub->Controller.resize(2);  // a hub set up without the tank entry
  errors.clear();
  hub->EnableGetInButton(DriveableCategory::Tank, true, false);
  EXPECT_EQ(errors.size(), 1u);
}

// These numbers index the hub's controller and template lists, so a change in the order would mix
// up the kinds. Values without an entry, including one cast from outside the enum, give -1.
TEST_F(ControllersTest, KindIndexes) {
  EXPECT_EQ(game::KindIndex(DriveableCategory::Car), 0);
  EXPECT_EQ(game::KindIndex(DriveableCategory::Bike), 1);
  EXPECT_EQ(game::KindIndex(DriveableCategory::Helicopter), 2);
  EXPECT_EQ(game::KindIndex(DriveableCategory::Tank), 3);
  EXPECT_EQ(game::KindIndex(DriveableCategory::None), -1);
  EXPECT_EQ(game::KindIndex(static_cast<DriveableCategory>(9)), -1);
}

TEST_F(ControllersTest, TwoWatchedRewardsSpawnTwoVehiclesAtTheSpawnPoint) {
  StartAds();
  hub->BtnGetCar(0);
  Seconds(3.0);  // watched, closed, and the next video loaded
  hub->BtnGetCar(0);
  Seconds(3.0);
  ASSERT_EQ(Spawned(), 2);
  for (const auto& object : world->Objects()) {
    if (object->GetName() != "Reward Car" || object->GetScene() != gameScene) continue;
    // The spawn point lends its pose but does not become the parent, so moving it later leaves the
    // vehicles where they are.
    EXPECT_EQ(object->GetTransform().GetParent(), nullptr);
    EXPECT_LT(glm::distance(object->GetTransform().GetPosition(), Vec3(12.0f, 0.0f, -4.0f)), 1e-4f);
    EXPECT_NEAR(engine::Angle(object->GetTransform().GetRotation(), spawn->GetTransform().GetRotation()), 0.0f, 0.01f);
    // The descriptor sits on a child of the vehicle rather than on its root, hence the search by
    // name.
    auto* descriptor = object->GetTransform().Find("Handle Trigger")->GetSceneObject().Get<game::VehicleComponents>();
    EXPECT_TRUE(descriptor->IsRewarded) << "boarding follows the template";
  }
}

TEST_F(ControllersTest, NoRewardNoVehicle) {
  StartAds();
  // The simulated viewer closes the video before the reward is earned, so the press must have no
  // result even after the usual wait.
  network.Settings().viewer = packages::AdViewer::CloseEarly;
  hub->BtnGetCar(0);
  Seconds(3.0);
  EXPECT_EQ(Spawned(), 0);
}

TEST_F(ControllersTest, ATemplateIndexOutsideTheListIsOneErrorAndNoAd) {
  StartAds();
  struct Case {
    // A pointer to the member function lets one table cover several buttons that take the same
    // argument.
    void (game::Controllers::*button)(int);
    int index;
  };
  // With one car template the valid index is 0, so 1 is just past the end and -1 just before it.
  // The tank and bike lists are empty.
  for (const Case c : {Case{&game::Controllers::BtnGetCar, 1}, Case{&game::Controllers::BtnGetCar, -1},
                       Case{&game::Controllers::BtnGetTank, 0}, Case{&game::Controllers::BtnGetBike, 5}}) {
    SCOPED_TRACE(c.index);
    errors.clear();
    (hub->*c.button)(c.index);
    EXPECT_EQ(errors.size(), 1u);
    // The wait would let a video that was wrongly started show up in the counts.
    Seconds(3.0);
    EXPECT_EQ(Count("RewardedAd"), 0);
    EXPECT_EQ(Spawned(), 0);
  }
  // With no lists at all the kind itself is out of range, a step before the template index is
  // looked at.
  hub->VehicleTemplateLists.clear();
  errors.clear();
  hub->BtnGetHelicopter(0);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ControllersTest, WithoutTheAdManagerOnlyTheEditorSpawns) {
  engine::Destroy(&ads->GetSceneObject());
  // The destroyed ad manager is gone once a frame has passed.
  Frames(1);
  // The editor pass has to come second: its vehicle stays in the scene and would spoil the count
  // of 0 expected on a device.
  for (const bool editor : {false, true}) {
    SCOPED_TRACE(editor);
    engine::Application::SetDevelopmentMode(editor);
    errors.clear();
    hub->BtnGetCar(0);
    EXPECT_TRUE(Logged(errors, "AdsManagerWrapper Is Not Initialized"));
    EXPECT_EQ(Spawned(), editor ? 1 : 0) << "spawned at once";
  }
}

TEST_F(ControllersTest, TheRewardAfterTheHubIsGoneSpawnsNothing) {
  StartAds();
  hub->BtnGetCar(0);
  // The hub goes while its video is still pending, so the reward arrives with no hub left to
  // receive it.
  engine::Destroy(&hub->GetSceneObject());
  Seconds(3.0);
  EXPECT_EQ(Spawned(), 0);
}

TEST_F(ControllersTest, DismountRequestIsLatched) {
  EXPECT_FALSE(hub->DismountCar);
  hub->BtnDismountCar();
  // Nothing takes the request in this scene, so it must still be set after ten frames. The driver
  // clears it when he acts on it.
  Frames(10);
  EXPECT_TRUE(hub->DismountCar);
}

TEST_F(ControllersTest, OnScreenCarControlsOnADeviceOnly) {
  for (const bool editor : {false, true}) {
    engine::Application::SetDevelopmentMode(editor);
    // The setting is written when a hub is created, so each pass needs a new hub made after the
    // mode has been chosen.
    SceneObject::Create("Another Hub").Add<game::Controllers>();
    EXPECT_EQ(packages::CarSettings::Current().onScreenControls, !editor) << editor;
  }
}

// One call of Quest::SetActive with the state before and after it. Started raises the running
// flag, Completed and Failed lower it, and None leaves it as it was.
struct QuestCase {
  const char* name;
  bool active;
  game::AnalyticEventType event;
  bool questActiveBefore;
  bool questActiveAfter;
  const char* logged;  // the echo of the analytics event, or ""
};

TEST_F(ControllersTest, QuestSetActiveShowsReportsAndSwitches) {
  auto& manager = SceneObject::Create("Game UI").Add<game::GameManager>();
  manager.InstructionsPanel = &Hidden("Instructions");
  manager.InstructionsText = &SceneObject::Create("Message").Add<engine::Text>();
  Frames(1);
  const QuestCase cases[] = {
      {"start", true, game::AnalyticEventType::Started, false, true, "Q_RingsQ_Started"},
      {"complete", false, game::AnalyticEventType::Completed, true, false, "Q_RingsQ_Completed"},
      {"fail", false, game::AnalyticEventType::Failed, true, false, "Level_RingsQ_Failed"},
      {"show only", true, game::AnalyticEventType::None, false, false, ""},
      {"show only, running", true, game::AnalyticEventType::None, true, true, ""},
  };
  for (const QuestCase& c : cases) {
    SCOPED_TRACE(c.name);
    game::Quest quest;
    // The quest's own name differs from the current log name, which shows that the event is
    // reported under the latter.
    quest.AnalyticLog = "OwnName";
    quest.QuestInstruction = "Fly through the rings";
    quest.QuestObject = &Hidden("Rings");
    // Starting from the opposite state makes sure that the call itself switches the object.
    quest.QuestObject->SetActive(!c.active);
    manager.InstructionsPanel->SetActive(false);
    game::Controllers::CurrentLog = "RingsQ";
    game::Controllers::IsQuestActive = c.questActiveBefore;
    errors.clear();
    quest.SetActive(c.active, c.event);
    EXPECT_EQ(manager.InstructionsPanel->IsActiveSelf(), c.active);
    if (c.active) {
      EXPECT_EQ(manager.InstructionsText->text, "Fly through the rings");
    }
    EXPECT_EQ(quest.QuestObject->IsActiveSelf(), c.active);
    EXPECT_EQ(game::Controllers::IsQuestActive, c.questActiveAfter);
    if (*c.logged) {
      EXPECT_TRUE(Logged(errors, c.logged)) << "reported under the current name";
    }
    EXPECT_FALSE(Logged(errors, "OwnName"));
  }
}

TEST_F(ControllersTest, EnableQuestMakesTheQuestCurrentAndStartsIt) {
  game::Quest first;
  first.AnalyticLog = "CheckpointQ";
  first.QuestObject = &Hidden("Checkpoints");
  // The copy carries over the first quest's fields, so both the name and the object must be
  // replaced for the two to be distinct.
  game::Quest second = first;
  second.AnalyticLog = "BlockQ";
  second.QuestObject = &Hidden("Blockers");
  hub->Quests = {first, second};
  // The second argument controls visibility alone: with false the quest still becomes current and
  // counts as started.
  hub->EnableQuest(1, false);
  EXPECT_EQ(game::Controllers::CurrentQuest, 1);
  EXPECT_EQ(game::Controllers::CurrentLog, "BlockQ");
  EXPECT_TRUE(game::Controllers::IsQuestActive) << "a start is reported even when hiding";
  EXPECT_FALSE(hub->Quests[1].QuestObject->IsActiveSelf());
  errors.clear();
  // Index 2 is one past the end. The error comes before any change, so quest 1 remains current.
  hub->EnableQuest(2, true);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(game::Controllers::CurrentQuest, 1);
}

TEST_F(ControllersTest, OnFootBundleComesBackWhateverItWasBefore) {
  SceneObject& officer = SceneObject::Create("PoliceMan");
  auto& capsule = officer.Add<engine::CapsuleCollider>();
  auto& body = officer.Add<engine::PhysicsBody>();
  officer.Add<engine::Animator>();
  game::ThirdPersonComponents foot;
  foot.m_Rigidbody = &body;
  foot.m_Collider = &capsule;
  foot.CharacterComponent = &officer.Add<packages::ThirdPersonCharacter>();
  foot.UserControls = &officer.Add<packages::ThirdPersonUserControl>();
  // Both starting states are tried, with the character component set opposite to the rest, because
  // the bundle forces fixed values instead of remembering what it found. Switching on always ends
  // with a moving body and enabled components.
  for (const bool before : {false, true}) {
    body.kinematic = before;
    capsule.SetEnabled(before);
    foot.CharacterComponent->SetEnabled(!before);
    foot.UserControls->SetEnabled(before);
    foot.SetActive(false);
    EXPECT_TRUE(body.kinematic);
    EXPECT_FALSE(capsule.IsEnabled());
    EXPECT_FALSE(foot.CharacterComponent->IsEnabled());
    EXPECT_FALSE(foot.UserControls->IsEnabled());
    foot.SetActive(true);
    EXPECT_FALSE(body.kinematic);
    EXPECT_TRUE(capsule.IsEnabled());
    EXPECT_TRUE(foot.CharacterComponent->IsEnabled());
    EXPECT_TRUE(foot.UserControls->IsEnabled());
  }
  // A missing member costs one error but must not stop the others from being switched, or the
  // officer would be left half disabled.
  foot.UserControls = nullptr;
  errors.clear();
  foot.SetActive(false);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(body.kinematic) << "the rest still switches";
}

}  // namespace

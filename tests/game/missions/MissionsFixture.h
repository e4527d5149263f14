#pragma once
// A game scene built in code for the quest contents: the game manager with its instruction
// and level-end panels, the sound manager with the quest sounds, event analytics switched on,
// the hub with its quest display, a quest-target set, and helpers for vehicles and quests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/AdsManagerWrapper.h"
#include "game/analytics/EventAnalytics.h"
#include "game/core/GameManager.h"
#include "game/frontend/SoundManager.h"
#include "game/missions/Checkpoints.h"
#include "game/missions/QuestObjects.h"
#include "game/player/Controllers.h"
#include "game/player/Quest.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiText.h"
#include "support/ServiceFixture.h"

namespace missionstest {

using engine::SceneObject;
using engine::Vec3;

/// Counts its object being switched off and on.
class SwitchRecorder : public engine::Behaviour {
 public:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  int enables = 0;
  int disables = 0;
};

class MissionsTest : public servicetest::ServiceTest {
 protected:
  MissionsTest() {
    game::Controllers::IsQuestActive = false;
    game::Controllers::CurrentQuest = 0;
    game::Controllers::CurrentLog.clear();
    game::SoundManager::CanPlaySound = true;
    game::AdsManagerWrapper::InterDelay = 100000;  // no ad break during a test
    scene = world->CreateScene("Gameplay11", 2);
    world->SetActiveScene(scene);

    SceneObject& ui = SceneObject::Create("Game UI");
    manager = &ui.Add<game::GameManager>();
    manager->InstructionsPanel = &Hidden("Instructions Panel");
    manager->InstructionsText = &SceneObject::Create("Message").Add<engine::Text>();
    manager->LevelCompletePanel = &Hidden("Level Complete Panel");
    manager->LevelFailPanel = &Hidden("Level Fail Panel");
    manager->DeathPanel = &Hidden("Death Panel");
    manager->PanelDelay = 0.5f;

    SceneObject& sound = SceneObject::Create("Sound Manager");
    sounds = &sound.Add<game::SoundManager>();
    sounds->ButtonSound = &Source("Button Sound", "audio/button_click.wav");
    sounds->CheckPointSound = &Source("Checkpoint Sound", "audio/checkpoint.wav");
    sounds->TaskCompleteSound = &Source("Task Complete Sound", "audio/task_complete.wav");
    sounds->LevelFailSound = &Source("Level Fail Sound", "audio/level_failed.wav");

    SceneObject::Create("Event Analytics").Add<game::EventAnalytics>();

    hub = &SceneObject::Create("Controllers").Add<game::Controllers>();
    hub->StatsObject = &Hidden("Stats");
    hub->StatsText = &hub->StatsObject->Add<engine::Text>();
    hub->TimeBar = &Hidden("Time Bar");
    hub->TimeFill = &hub->TimeBar->Add<engine::Image>();

    targets = &SceneObject::Create("Quest Targets").Add<game::QuestObjects>();
    Frames(1);  // the instances register when their objects start
    game::EventAnalytics::analyticsInitialized = true;
    records.clear();
    errors.clear();
  }
  ~MissionsTest() override { game::EventAnalytics::analyticsInitialized = false; }

  SceneObject& Hidden(const std::string& name) {
    SceneObject& object = SceneObject::Create(name);
    object.SetActive(false);
    return object;
  }
  SceneObject& Child(SceneObject& parent, const std::string& name, const Vec3& local = Vec3(0.0f)) {
    SceneObject& child = SceneObject::Create(name);
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    child.GetTransform().SetLocalPosition(local);
    return child;
  }
  engine::AudioSource& Source(const std::string& name, const char* clip) {
    auto& source = SceneObject::Create(name).Add<engine::AudioSource>();
    source.playOnEnable = false;
    source.clip = engine::LoadAsset<engine::AudioClip>(clip);
    return source;
  }
  engine::BoxCollider& Trigger(SceneObject& object, const Vec3& size) {
    auto& box = object.Add<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize(size);
    return box;
  }

  /// A vehicle's root with `tag`: a kinematic body with one box collider, moved by teleports.
  SceneObject& Vehicle(const std::string& tag, const Vec3& position) {
    SceneObject& vehicle = SceneObject::Create(tag);
    vehicle.SetTag(tag);
    vehicle.GetTransform().SetPosition(position);
    vehicle.Add<engine::PhysicsBody>().kinematic = true;
    vehicle.Add<engine::BoxCollider>().SetSize({2.0f, 1.5f, 4.0f});
    return vehicle;
  }
  /// Puts `vehicle` at `position` and runs two physics steps (the trigger pairs follow).
  void Teleport(SceneObject& vehicle, const Vec3& position) {
    vehicle.GetTransform().SetPosition(position);
    Frames(2, 0.02);
  }

  /// Appends a quest to the hub's list and gives its index.
  int AddQuest(const std::string& log, SceneObject& content, const std::string& instruction = "GO") {
    game::Quest quest;
    quest.AnalyticLog = log;
    quest.QuestObject = &content;
    quest.QuestInstruction = instruction;
    hub->Quests.push_back(quest);
    return static_cast<int>(hub->Quests.size()) - 1;
  }
  /// A quest target starting quest `index`, listed in the target set.
  SceneObject& Target(int index, const Vec3& position, float yaw = 0.0f) {
    SceneObject& target = Child(targets->GetSceneObject(), "Target " + std::to_string(index));
    target.GetTransform().SetPose(position, engine::FromEuler({0.0f, yaw, 0.0f}));
    Trigger(target, {4.0f, 4.0f, 4.0f});
    target.Add<game::QuestObject>().QuestIndex = index;
    targets->QuestObject.push_back(target.Get<game::QuestObject>());
    return target;
  }

  /// The analytics events sent to the event analytics service, in order.
  std::vector<std::string> QuestEvents() const {
    std::vector<std::string> names;
    for (const engine::Json& record : Records("event", {{"service", "event-analytics"}})) {
      const std::string name = record.value("name", "");
      if (name.rfind("Q_", 0) == 0) names.push_back(name);
    }
    return names;
  }
  /// Clips played, in order ("audio/checkpoint.wav", ...).
  std::vector<std::string> Played() const {
    std::vector<std::string> clips;
    for (const engine::Json& record : Records("sound", {{"action", "play"}})) clips.push_back(record.value("clip", ""));
    return clips;
  }
  /// The error lines other than the analytics echoes ("Q_..._Started", "Level_..._Failed").
  std::vector<std::string> Problems() const {
    std::vector<std::string> problems;
    for (const std::string& line : errors)
      if (line.rfind("Q_", 0) != 0 && line.rfind("Level_", 0) != 0) problems.push_back(line);
    return problems;
  }
  std::string Stats() const { return hub->StatsText->text; }
  bool StatsShown() const { return hub->StatsObject->IsActiveSelf(); }
  std::string Instruction() const { return manager->InstructionsText->text; }
  bool CompletePanelShown() const { return manager->LevelCompletePanel->IsActiveSelf(); }

  engine::SceneId scene = 0;
  game::GameManager* manager = nullptr;
  game::SoundManager* sounds = nullptr;
  game::Controllers* hub = nullptr;
  game::QuestObjects* targets = nullptr;
};

}  // namespace missionstest

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/WorldFixture.h"
#include "platform/engine/objects/SceneObject.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;
std::string g_nextLabel = "r";

// Records every callback under the label it was created with (OnCreate runs inside Add).
class Recorder : public Behaviour {
 public:
  std::string label = g_nextLabel;
  void OnCreate() override { g_calls.push_back(label + ".OnCreate"); }
  void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
  void Start() override { g_calls.push_back(label + ".Start"); }
  void OnPhysicsStep() override { g_calls.push_back(label + ".OnPhysicsStep"); }
  void Update() override { g_calls.push_back(label + ".Update"); }
  void OnAfterFrame() override { g_calls.push_back(label + ".OnAfterFrame"); }
  void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public enginetest::WorldTest {
 protected:
  LifecycleTest() { g_calls.clear(); }
  Recorder& Add(SceneObject& object, std::string label) {
    g_nextLabel = std::move(label);
    return object.Add<Recorder>();
  }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeUpdatesInFrameOrder) {
  SceneObject& object = SceneObject::Create("A");
  Add(object, "a");
  EXPECT_EQ(g_calls, (Calls{"a.OnCreate", "a.OnEnable"}));
  g_calls.clear();
  world.Step(0.02);
  EXPECT_EQ(g_calls, (Calls{"a.Start", "a.OnPhysicsStep", "a.Update", "a.OnAfterFrame"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivatingDoesNotRestart) {
  SceneObject& parent = SceneObject::Create("Parent");
  SceneObject& child = SceneObject::Create("Child");
  child.GetTransform().SetParent(&parent.GetTransform());
  Add(parent, "p");
  Add(child, "c");
  world.Step(0.01);
  g_calls.clear();

  parent.SetActive(false);
  EXPECT_FALSE(child.IsActiveInHierarchy());
  EXPECT_TRUE(child.IsActiveSelf());
  EXPECT_EQ(g_calls, (Calls{"p.OnDisable", "c.OnDisable"}));
  g_calls.clear();
  world.Step(0.01);
  EXPECT_TRUE(g_calls.empty());

  parent.SetActive(true);
  world.Step(0.01);
  EXPECT_EQ(g_calls, (Calls{"p.OnEnable", "c.OnEnable", "p.Update", "c.Update", "p.OnAfterFrame", "c.OnAfterFrame"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenFirstActivated) {
  SceneObject& object = SceneObject::Create("Sleeper");
  object.SetActive(false);
  Add(object, "s");
  world.Step(0.01);
  EXPECT_TRUE(g_calls.empty());
  object.SetActive(true);
  EXPECT_EQ(g_calls, (Calls{"s.OnCreate", "s.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsCreatedButDoesNotStartUntilEnabled) {
  SceneObject& object = SceneObject::Create("A");
  object.SetActive(false);
  Recorder& recorder = Add(object, "a");
  recorder.SetEnabled(false);
  object.SetActive(true);
  world.Step(0.01);
  EXPECT_EQ(g_calls, (Calls{"a.OnCreate"}));
  recorder.SetEnabled(true);
  world.Step(0.01);
  EXPECT_EQ(g_calls, (Calls{"a.OnCreate", "a.OnEnable", "a.Start", "a.OnPhysicsStep", "a.Update", "a.OnAfterFrame"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  SceneObject& object = SceneObject::Create("Doomed");
  SceneObject& child = SceneObject::Create("Child");
  child.GetTransform().SetParent(&object.GetTransform());
  Add(object, "d");
  Add(child, "c");
  Ref<SceneObject> handle(&object);
  Ref<SceneObject> childHandle(&child);
  world.Step(0.01);
  g_calls.clear();

  Destroy(&object);
  EXPECT_TRUE(handle);  // still there until the frame ends
  world.Step(0.01);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(g_calls, (Calls{"d.OnPhysicsStep", "c.OnPhysicsStep", "d.Update", "c.Update", "d.OnAfterFrame", "c.OnAfterFrame", "d.OnDisable", "c.OnDisable",
                            "d.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, HandleToDestroyedObjectStaysEmptyAfterItsSlotIsReused) {
  SceneObject& first = SceneObject::Create("First");
  Ref<SceneObject> stale(&first);
  const ObjectId oldId = first.Id();
  world.DestroyNow(first);
  // new objects take freed slots; the stale handle must not see them
  bool reused = false;
  for (int i = 0; i < 8 && !reused; ++i) reused = SceneObject::Create("Next").Id().index == oldId.index;
  EXPECT_TRUE(reused);
  EXPECT_FALSE(stale);
  EXPECT_EQ(stale.Get(), nullptr);
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
  class Spawner : public Behaviour {
   public:
    void Update() override {
      if (spawned) return;
      spawned = true;
      SceneObject& object = SceneObject::Create("Spawned");
      g_nextLabel = "n";
      object.Add<Recorder>();
    }
    bool spawned = false;
  };
  SceneObject::Create("Spawner").Add<Spawner>();
  world.Step(0.01);
  EXPECT_EQ(g_calls, (Calls{"n.OnCreate", "n.OnEnable"}));
  g_calls.clear();
  world.Step(0.01);
  EXPECT_EQ(g_calls, (Calls{"n.Start", "n.OnPhysicsStep", "n.Update", "n.OnAfterFrame"}));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
  SceneObject& off = SceneObject::Create("Off");
  off.SetActive(false);
  SceneObject& object = SceneObject::Create("Mover");
  Add(object, "m");
  g_calls.clear();
  object.GetTransform().SetParent(&off.GetTransform());
  EXPECT_FALSE(object.IsActiveInHierarchy());
  EXPECT_EQ(g_calls, (Calls{"m.OnDisable"}));
}

TEST_F(LifecycleTest, ParentingUnderOwnDescendantIsRefused) {
  SceneObject& parent = SceneObject::Create("Parent");
  SceneObject& child = SceneObject::Create("Child");
  child.GetTransform().SetParent(&parent.GetTransform());
  parent.GetTransform().SetParent(&child.GetTransform());
  EXPECT_EQ(parent.GetTransform().GetParent(), nullptr);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LifecycleTest, ChildByIndexOutOfRangeIsAnErrorNotACrash) {
  SceneObject& parent = SceneObject::Create("Parent");
  EXPECT_EQ(parent.GetTransform().GetChild(0), nullptr);
  EXPECT_EQ(parent.GetTransform().GetChild(-1), nullptr);
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(LifecycleTest, SetActiveFromOwnOnEnableDoesNotRecurseForever) {
  class SelfOff : public Behaviour {
   public:
    void OnEnable() override { GetSceneObject().SetActive(false); }
  };
  SceneObject& object = SceneObject::Create("SelfOff");
  object.Add<SelfOff>();
  EXPECT_FALSE(object.IsActiveSelf());
  world.Step(0.01);
}

}  // namespace

namespace {

// Scene unload: every object's OnDisable and OnDestroy still finds the other objects.
class Watcher : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> other;
  static inline int sawOtherOnDisable = 0;
  static inline int sawOtherOnDestroy = 0;
  void OnDisable() override { sawOtherOnDisable += other ? 1 : 0; }
  void OnDestroy() override { sawOtherOnDestroy += other ? 1 : 0; }
};

TEST_F(LifecycleTest, UnloadingASceneKeepsEveryObjectReachableUntilAllAreNotified) {
  const engine::SceneId scene = world.CreateScene("Level", 0);
  world.SetActiveScene(scene);
  SceneObject& a = SceneObject::Create("A");
  SceneObject& b = SceneObject::Create("B");
  a.Add<Watcher>().other = &b;
  b.Add<Watcher>().other = &a;
  world.UnloadScene(scene);
  EXPECT_EQ(Watcher::sawOtherOnDisable, 2);
  EXPECT_EQ(Watcher::sawOtherOnDestroy, 2);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

}  // namespace

// A slow frame runs at most the capped number of steps and leaves no backlog for the next.
TEST_F(LifecycleTest, ASlowFrameRunsCappedStepsAndLeavesNoBacklog) {
  SceneObject& object = SceneObject::Create("A");
  Add(object, "a");
  world.Step(0.02);
  const auto steps = [] { return std::count(g_calls.begin(), g_calls.end(), "a.OnPhysicsStep"); };
  g_calls.clear();
  world.Step(0.3);
  EXPECT_EQ(steps(), world.Time().maximumStepsPerFrame);
  g_calls.clear();
  world.Step(0.01);
  EXPECT_EQ(steps(), 0);
}

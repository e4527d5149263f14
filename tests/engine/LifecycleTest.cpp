/*
 * Checks the order and timing of behaviour callbacks from Awake to OnDestroy. Recorder writes its
 * callbacks to the shared list g_calls, and the tests compare that list with the expected order,
 * clearing it in between to drop set-up calls. Step length matters: time adds up, and a fixed step
 * falls due at 0.02, so a first step of 0.01 brings no FixedUpdate and the second one does.
 * Further tests cover handles to destroyed objects, refused transform calls and scene unload.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "platform/engine/GameObject.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;
// Read by the initialiser of Recorder::label, so it must be set before AddComponent. A label
// assigned afterwards would come too late for Awake and OnEnable.
std::string g_nextLabel = "r";

// Records every callback under the label it was created with (Awake runs inside AddComponent).
class Recorder : public Behaviour {
 public:
  std::string label = g_nextLabel;
  void Awake() override { g_calls.push_back(label + ".Awake"); }
  void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
  void Start() override { g_calls.push_back(label + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(label + ".Update"); }
  void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public enginetest::WorldTest {
 protected:
  // The list is global and outlives a test, so it is emptied here to keep each test independent of
  // the one before.
  LifecycleTest() { g_calls.clear(); }
  Recorder& Add(GameObject& object, std::string label) {
    g_nextLabel = std::move(label);
    return object.AddComponent<Recorder>();
  }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeUpdatesInFrameOrder) {
  GameObject& object = GameObject::Create("A");
  Add(object, "a");
  EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable"}));
  g_calls.clear();
  world.Step(0.02);
  // Start waits for the first step, and there it runs ahead of even the FixedUpdate.
  EXPECT_EQ(g_calls, (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivatingDoesNotRestart) {
  GameObject& parent = GameObject::Create("Parent");
  GameObject& child = GameObject::Create("Child");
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
  // This second 0.01 step brings the time to 0.02, so the fixed step falls here, while nothing is
  // enabled. That is why the list after reactivation has no FixedUpdate.
  world.Step(0.01);
  EXPECT_TRUE(g_calls.empty());

  parent.SetActive(true);
  world.Step(0.01);
  // No Start here: both behaviours started in the first step, and being enabled again does not
  // repeat it.
  EXPECT_EQ(g_calls, (Calls{"p.OnEnable", "c.OnEnable", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenFirstActivated) {
  GameObject& object = GameObject::Create("Sleeper");
  // The object is switched off before the component is added, so AddComponent cannot run Awake
  // yet.
  object.SetActive(false);
  Add(object, "s");
  world.Step(0.01);
  EXPECT_TRUE(g_calls.empty());
  object.SetActive(true);
  EXPECT_EQ(g_calls, (Calls{"s.Awake", "s.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButDoesNotStartUntilEnabled) {
  GameObject& object = GameObject::Create("A");
  object.SetActive(false);
  Recorder& recorder = Add(object, "a");
  // Disabled while the object is still inactive. On an active object, AddComponent would already
  // have run OnEnable.
  recorder.SetEnabled(false);
  object.SetActive(true);
  world.Step(0.01);
  EXPECT_EQ(g_calls, (Calls{"a.Awake"}));
  recorder.SetEnabled(true);
  world.Step(0.01);
  EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject& object = GameObject::Create("Doomed");
  GameObject& child = GameObject::Create("Child");
  child.GetTransform().SetParent(&object.GetTransform());
  Add(object, "d");
  Add(child, "c");
  Ref<GameObject> handle(&object);
  Ref<GameObject> childHandle(&child);
  world.Step(0.01);
  g_calls.clear();

  // Only marks the object. Both recorders still get the whole next frame, and the teardown calls
  // follow after LateUpdate.
  Destroy(&object);
  EXPECT_TRUE(handle);  // still there until the frame ends
  world.Step(0.01);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  // The child goes with its parent. Every OnDisable comes before the first OnDestroy, parent
  // before child within each group.
  EXPECT_EQ(g_calls, (Calls{"d.FixedUpdate", "c.FixedUpdate", "d.Update", "c.Update", "d.LateUpdate", "c.LateUpdate", "d.OnDisable", "c.OnDisable",
                            "d.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, HandleToDestroyedObjectStaysEmptyAfterItsSlotIsReused) {
  GameObject& first = GameObject::Create("First");
  Ref<GameObject> stale(&first);
  // Copied now, because the reference first is no longer valid after DestroyImmediate.
  const ObjectId oldId = first.Id();
  world.DestroyImmediate(first);
  // new objects take freed slots; the stale handle must not see them
  bool reused = false;
  // Which free slot a new object gets is not assumed, so up to 8 are created until one has the old
  // index. Only the index is compared: with it taken again, the stale handle can stay empty only
  // if it checks more than the index.
  for (int i = 0; i < 8 && !reused; ++i) reused = GameObject::Create("Next").Id().index == oldId.index;
  EXPECT_TRUE(reused);
  EXPECT_FALSE(stale);
  EXPECT_EQ(stale.Get(), nullptr);
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
  class Spawner : public Behaviour {
   public:
    void Update() override {
      if (spawned) return;
      // Set before creating anything, so that later frames do not spawn again and add calls to the
      // list.
      spawned = true;
      GameObject& object = GameObject::Create("Spawned");
      g_nextLabel = "n";
      object.AddComponent<Recorder>();
    }
    bool spawned = false;
  };
  GameObject::Create("Spawner").AddComponent<Spawner>();
  world.Step(0.01);
  // Awake and OnEnable run at once inside the spawner's Update, but the new behaviour gets neither
  // Start nor the LateUpdate of that same frame.
  EXPECT_EQ(g_calls, (Calls{"n.Awake", "n.OnEnable"}));
  g_calls.clear();
  world.Step(0.01);
  EXPECT_EQ(g_calls, (Calls{"n.Start", "n.FixedUpdate", "n.Update", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
  GameObject& off = GameObject::Create("Off");
  off.SetActive(false);
  GameObject& object = GameObject::Create("Mover");
  Add(object, "m");
  g_calls.clear();
  object.GetTransform().SetParent(&off.GetTransform());
  EXPECT_FALSE(object.IsActiveInHierarchy());
  // No step has run: OnDisable is called from within SetParent.
  EXPECT_EQ(g_calls, (Calls{"m.OnDisable"}));
}

TEST_F(LifecycleTest, ParentingUnderOwnDescendantIsRefused) {
  GameObject& parent = GameObject::Create("Parent");
  GameObject& child = GameObject::Create("Child");
  child.GetTransform().SetParent(&parent.GetTransform());
  // Accepting this would make the two objects each other's ancestor, and a walk up the parents
  // would never end. The refused call leaves the parent at the root and logs one error.
  parent.GetTransform().SetParent(&child.GetTransform());
  EXPECT_EQ(parent.GetTransform().GetParent(), nullptr);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LifecycleTest, ChildByIndexOutOfRangeIsAnErrorNotACrash) {
  GameObject& parent = GameObject::Create("Parent");
  EXPECT_EQ(parent.GetTransform().GetChild(0), nullptr);
  EXPECT_EQ(parent.GetTransform().GetChild(-1), nullptr);
  // One error for each call, for the index past the end and for the negative one.
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(LifecycleTest, SetActiveFromOwnOnEnableDoesNotRecurseForever) {
  class SelfOff : public Behaviour {
   public:
    // Runs inside AddComponent, so the object is switched off while its own enabling is still
    // under way. The test passes by returning at all and by leaving the object inactive.
    void OnEnable() override { GetGameObject().SetActive(false); }
  };
  GameObject& object = GameObject::Create("SelfOff");
  object.AddComponent<SelfOff>();
  EXPECT_FALSE(object.IsActiveSelf());
  world.Step(0.01);
}

}  // namespace

namespace {

// Scene unload: every object's OnDisable and OnDestroy still finds the other objects.
class Watcher : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> other;
  // Static, so the counts can still be read after the unload has destroyed the watchers.
  static inline int sawOtherOnDisable = 0;
  static inline int sawOtherOnDestroy = 0;
  void OnDisable() override { sawOtherOnDisable += other ? 1 : 0; }
  void OnDestroy() override { sawOtherOnDestroy += other ? 1 : 0; }
};

TEST_F(LifecycleTest, UnloadingASceneKeepsEveryObjectReachableUntilAllAreNotified) {
  const engine::SceneId scene = world.CreateScene("Level", 0);
  // New objects go to the active scene, so this has to come before the Create calls for the unload
  // to take them along.
  world.SetActiveScene(scene);
  GameObject& a = GameObject::Create("A");
  GameObject& b = GameObject::Create("B");
  a.AddComponent<Watcher>().other = &b;
  b.AddComponent<Watcher>().other = &a;
  world.UnloadScene(scene);
  // A watcher adds 1 only while its handle to the other still resolves. If the objects were
  // notified and freed one by one, the second would find an empty handle and the count would stop
  // at 1.
  EXPECT_EQ(Watcher::sawOtherOnDisable, 2);
  EXPECT_EQ(Watcher::sawOtherOnDestroy, 2);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/WorldFixture.h"
#include "platform/engine/content/ContentReport.h"
#include "platform/engine/content/FieldCodec.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/WheelVehicle.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

// Logs "<receiver> <phase> <other>" for every trigger callback it gets.
class TriggerRecorder : public Behaviour {
 public:
  void OnEnterTrigger(Collider& other) override { Record("Enter", other); }
  void OnStayInTrigger(Collider& other) override { Record("Stay", other); }
  void OnLeaveTrigger(Collider& other) override { Record("Exit", other); }

 private:
  void Record(const char* phase, const Collider& other) {
    g_log.push_back(GetSceneObject().GetName() + " " + phase + " " + other.GetSceneObject().GetName());
  }
};

long Count(const std::string& entry) { return std::count(g_log.begin(), g_log.end(), entry); }

// The phases `receiver` heard about `other`, with runs of stays folded into one.
std::vector<std::string> PhasesOf(const std::string& receiver, const std::string& other) {
  std::vector<std::string> phases;
  for (const std::string& entry : g_log) {
    for (const std::string phase : {"Enter", "Stay", "Exit"}) {
      if (entry != receiver + " " + phase + " " + other) continue;
      if (phases.empty() || phases.back() != "Stay" || phase != "Stay") phases.push_back(phase);
    }
  }
  return phases;
}

class PhysicsTest : public enginetest::WorldTest {
 protected:
  PhysicsTest() { g_log.clear(); }

  SceneObject& MakeBox(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false) {
    SceneObject& object = SceneObject::Create(name);
    object.GetTransform().SetPosition(position);
    auto& box = object.Add<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return object;
  }
  // top face at y = 0
  SceneObject& MakeGround() { return MakeBox("Ground", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f}); }

  PhysicsBody& MakeBall(const std::string& name, const Vec3& position, float radius = 0.5f) {
    SceneObject& object = SceneObject::Create(name);
    object.GetTransform().SetPosition(position);
    object.Add<SphereCollider>().SetRadius(radius);
    return object.Add<PhysicsBody>();
  }

  // A ball drifting along +X without gravity, through a trigger "Gate" around the origin.
  PhysicsBody& DriftingBall(const Vec3& start = {-3.0f, 0.0f, 0.0f}) {
    PhysicsBody& ball = MakeBall("Ball", start);
    ball.usesGravity = false;
    ball.SetVelocity({5.0f, 0.0f, 0.0f});
    return ball;
  }
  SceneObject& MakeGate() {
    SceneObject& gate = MakeBox("Gate", Vec3(0.0f), Vec3(2.0f), true);
    gate.Add<TriggerRecorder>();
    return gate;
  }

  // One fixed step per call.
  void Steps(int count) { Frames(count, 0.02); }
};

// --- bodies ------------------------------------------------------------------------------

TEST_F(PhysicsTest, BodyFallsUnderGravityAndComesToRestOnStaticBox) {
  MakeGround();
  PhysicsBody& ball = MakeBall("Ball", {0.0f, 5.0f, 0.0f});
  Steps(25);
  // 25 steps of semi-implicit Euler from rest: g * dt^2 * 25 * 26 / 2
  EXPECT_NEAR(ball.GetTransform().GetPosition().y, 5.0f - 9.81f * 0.0004f * 325.0f, 0.01f);
  EXPECT_NEAR(ball.GetVelocity().y, -9.81f * 0.5f, 0.01f);
  Steps(150);
  EXPECT_NEAR(ball.GetTransform().GetPosition().y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(ball.GetVelocity()), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, DragChangesTakeEffectAtTheNextStep) {
  PhysicsBody& ball = DriftingBall();
  ball.SetVelocity({10.0f, 0.0f, 0.0f});
  Steps(10);
  EXPECT_NEAR(ball.GetVelocity().x, 10.0f, 1e-3f);
  // the brake: drag 4 for a moment, then almost none
  ball.drag = 4.0f;
  Steps(10);
  EXPECT_NEAR(ball.GetVelocity().x, 10.0f / std::pow(1.0f + 4.0f * 0.02f, 10.0f), 0.05f);
  const float braked = ball.GetVelocity().x;
  ball.drag = 0.01f;
  Steps(10);
  EXPECT_NEAR(ball.GetVelocity().x, braked / std::pow(1.0f + 0.01f * 0.02f, 10.0f), 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  MakeGround();
  PhysicsBody& pusher = MakeBall("Pusher", {-3.0f, 0.5f, 0.0f});
  pusher.kinematic = true;
  PhysicsBody& ball = MakeBall("Ball", {0.0f, 0.5f, 0.0f});
  Steps(50);
  EXPECT_EQ(pusher.GetTransform().GetPosition(), Vec3(-3.0f, 0.5f, 0.0f));  // no gravity for it
  for (int i = 0; i < 40; ++i) {
    pusher.GetTransform().Translate({0.1f, 0.0f, 0.0f});
    Steps(1);
  }
  EXPECT_EQ(pusher.GetTransform().GetPosition().y, 0.5f);
  EXPECT_GT(ball.GetTransform().GetPosition().x, 0.5f);

  pusher.kinematic = false;
  pusher.GetTransform().SetPosition({-10.0f, 5.0f, 0.0f});
  Steps(20);
  EXPECT_LT(pusher.GetTransform().GetPosition().y, 4.5f);
}

// Traffic and passers-by: an ambient body, kinematic or shoved loose, pushes and is pushed by
// bodies and rests on the ground like any, but no trigger ever hears it.
TEST_F(PhysicsTest, AnAmbientBodyMeetsBodiesAndGroundButNoTrigger) {
  for (const bool kinematic : {true, false}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    g_log.clear();
    SceneObject& ground = MakeGround();
    SceneObject& gate = MakeGate();
    PhysicsBody& walker = MakeBall("Walker", {-3.0f, 0.5f, 0.0f});
    walker.ambient = true;
    walker.kinematic = kinematic;
    PhysicsBody& ball = MakeBall("Ball", {3.0f, 0.5f, 0.0f});
    PhysicsBody& beside = MakeBall("Beside", {0.0f, 0.5f, -1.2f});  // in the gate, off the walker's way
    Steps(30);
    EXPECT_NEAR(walker.GetTransform().GetPosition().y, 0.5f, 0.05f);
    for (int i = 0; i < 60; ++i) {
      if (kinematic) walker.GetTransform().Translate({0.1f, 0.0f, 0.0f});
      else walker.SetVelocity({6.0f, walker.GetVelocity().y, 0.0f});
      Steps(1);
    }
    EXPECT_GT(walker.GetTransform().GetPosition().x, 1.0f) << "it went through the gate";
    EXPECT_GT(ball.GetTransform().GetPosition().x, 3.5f) << "it pushed the ball";
    EXPECT_EQ(Count("Gate Enter Walker"), 0);
    EXPECT_EQ(Count("Gate Enter Beside"), 1);
    for (SceneObject* object : {&ground, &gate, &walker.GetSceneObject(), &ball.GetSceneObject(), &beside.GetSceneObject()})
      Destroy(object);
    Steps(1);
  }
}

TEST_F(PhysicsTest, MovingTheTransformOfADynamicBodyTeleportsIt) {
  MakeGround();
  PhysicsBody& ball = MakeBall("Ball", {0.0f, 0.5f, 0.0f});
  Steps(20);
  ball.GetTransform().SetPosition({10.0f, 0.5f, 3.0f});
  Steps(5);
  EXPECT_NEAR(ball.GetTransform().GetPosition().x, 10.0f, 0.01f);
  EXPECT_NEAR(ball.GetTransform().GetPosition().z, 3.0f, 0.01f);
}

TEST_F(PhysicsTest, MovePositionSweepsAKinematicBodyThereDuringTheStep) {
  PhysicsBody& body = MakeBall("Platform", Vec3(0.0f));
  body.kinematic = true;
  Steps(1);
  body.MovePosition({1.0f, 2.0f, 0.0f});
  EXPECT_EQ(body.GetPosition(), Vec3(0.0f));  // not before the step
  Steps(1);
  EXPECT_EQ(body.GetPosition(), Vec3(1.0f, 2.0f, 0.0f));
  EXPECT_NEAR(body.GetVelocity().x, 1.0f / 0.02f, 0.5f);
}

TEST_F(PhysicsTest, FrozenRotationKeepsABodyUpright) {
  MakeGround();
  PhysicsBody& body = MakeBall("Ball", {0.0f, 0.5f, 0.0f});
  body.locked = Locked::Rotation;
  body.AddTorque({0.0f, 0.0f, 50.0f}, ForceKind::Impulse);
  body.AddForce({0.0f, 0.0f, 3.0f}, ForceKind::VelocityChange);
  Steps(30);
  EXPECT_LT(Angle(body.GetRotation(), IdentityRotation()), 0.1f);
  EXPECT_GT(body.GetPosition().z, 0.5f);
}

TEST_F(PhysicsTest, SleepingBodyIsWokenByAnImpulse) {
  MakeGround();
  PhysicsBody& ball = MakeBall("Ball", {0.0f, 0.5f, 0.0f});
  Steps(5);
  ball.Sleep();
  EXPECT_TRUE(ball.IsSleeping());
  ball.AddForce({0.0f, 5.0f, 0.0f}, ForceKind::Impulse);
  EXPECT_FALSE(ball.IsSleeping());
  Steps(5);
  EXPECT_GT(ball.GetPosition().y, 0.6f);
}

TEST_F(PhysicsTest, CollidersOutliveTheirBodyAndTheBodyOutlivesThem) {
  MakeGround();
  PhysicsBody& ball = MakeBall("Ball", {0.0f, 3.0f, 0.0f});
  Steps(2);
  const float held = ball.GetPosition().y;
  // without its body the collider is static geometry where it was
  ball.SetEnabled(false);
  Steps(50);
  EXPECT_EQ(ball.GetPosition().y, held);
  RayHit hit;
  ASSERT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
  EXPECT_EQ(hit.collider, ball.Get<SphereCollider>());
  ball.SetEnabled(true);
  Steps(100);
  EXPECT_NEAR(ball.GetPosition().y, 0.5f, 0.03f);
  // a body without colliders falls through everything
  Destroy(ball.Get<SphereCollider>());
  Steps(50);
  EXPECT_LT(ball.GetPosition().y, -1.0f);
  EXPECT_TRUE(errors.empty());
}

// --- queries -----------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastReportsTheNearestColliderItMayHit) {
  MakeGround();
  MakeBox("Zone", {0.0f, 3.0f, 0.0f}, Vec3(2.0f), true);
  PhysicsBody& car = MakeBall("Car", {5.0f, 2.0f, 0.0f});
  SceneObject& bumper = MakeBox("Bumper", {5.0f, 4.0f, 0.0f}, Vec3(1.0f));
  bumper.GetTransform().SetParent(&car.GetTransform());
  const Vec3 down(0.0f, -1.0f, 0.0f);
  struct Case {
    const char* name;
    Vec3 origin;
    QueryFilter filter;
    const char* hit;
    float distance;
  } cases[] = {
      {"ground below", {0.0f, 10.0f, 0.0f}, {}, "Ground", 10.0f},
      {"trigger on request", {0.0f, 10.0f, 0.0f}, {.hitTriggers = true}, "Zone", 6.0f},
      {"child collider of a body", {5.0f, 10.0f, 0.0f}, {}, "Bumper", 5.5f},
      {"body ignored", {5.0f, 10.0f, 0.0f}, {.ignoreBody = &car}, "Ground", 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, down * 3.0f, 100.0f, hit, c.filter));
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 0.01f);
    EXPECT_NEAR(hit.point.y, c.origin.y - c.distance, 0.01f);
    EXPECT_NEAR(glm::dot(hit.normal, Vec3(0.0f, 1.0f, 0.0f)), 1.0f, 1e-3f);
  }
  RayHit hit;
  EXPECT_FALSE(Physics::Raycast({0.0f, 10.0f, 0.0f}, down, 5.0f, hit));
  EXPECT_EQ(hit.collider, nullptr);
  EXPECT_TRUE(errors.empty());
}

TEST_F(PhysicsTest, MovedStaticColliderIsHitWhereItNowIs) {
  SceneObject& ground = MakeGround();
  world.Step(0.02);
  ground.GetTransform().SetPosition({0.0f, -3.5f, 0.0f});
  world.Step(0.02);
  RayHit hit;
  ASSERT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, hit));
  EXPECT_NEAR(hit.distance, 13.0f, 0.01f);
}

// The physics only looks at colliders that moved or changed: after a long rest, each of
// these is still seen at the very next step, and the sleeping ball on the shelf falls.
TEST_F(PhysicsTest, AChangedStaticColliderIsSeenAtTheNextStepAfterALongRest) {
  struct Case {
    const char* name;
    std::function<void(SceneObject& block, SceneObject& shelf)> change;
  };
  const Case cases[] = {
      {"shelf moved", [](SceneObject&, SceneObject& shelf) { shelf.GetTransform().Translate({0.0f, -5.0f, 0.0f}); }},
      {"its block moved", [](SceneObject& block, SceneObject&) { block.GetTransform().Translate({0.0f, -5.0f, 0.0f}); }},
      {"shelf reparented", [](SceneObject&, SceneObject& shelf) { shelf.GetTransform().SetParent(nullptr, false); }},
      {"shelf shrunk", [](SceneObject&, SceneObject& shelf) { shelf.Get<BoxCollider>()->SetSize({0.2f, 1.0f, 0.2f}); }},
      {"centre lowered", [](SceneObject&, SceneObject& shelf) { shelf.Get<BoxCollider>()->SetCenter({0.0f, -5.0f, 0.0f}); }},
      {"made a trigger", [](SceneObject&, SceneObject& shelf) { shelf.Get<BoxCollider>()->SetIsTrigger(true); }},
      {"size set by name", [](SceneObject&, SceneObject& shelf) {
         auto& box = *shelf.Get<BoxCollider>();
         ContentReport report;
         FieldReader reader(report, "test");
         box.Type()->FindField("size")->read(box.Type()->fieldBase(box), Json::array({0.2f, 1.0f, 0.2f}), reader);
         box.OnFieldSet();
       }},
      {"disabled", [](SceneObject&, SceneObject& shelf) { shelf.Get<BoxCollider>()->SetEnabled(false); }},
      {"destroyed", [](SceneObject&, SceneObject& shelf) { Destroy(&shelf); }},
  };
  // side by side, 10 m apart, each shelf's top at y = 0 on a block of its own
  MakeBox("Floor", {0.0f, -20.5f, 0.0f}, {400.0f, 1.0f, 400.0f});
  struct Stand {
    SceneObject* block;
    SceneObject* shelf;
    PhysicsBody* ball;
  };
  std::vector<Stand> stands;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const float x = 10.0f * static_cast<float>(i);
    SceneObject& block = SceneObject::Create("Block");
    SceneObject& shelf = MakeBox("Shelf", {x, -0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
    shelf.GetTransform().SetParent(&block.GetTransform());
    // off the block's origin, so that leaving the block moves the shelf; the ball off the
    // shelf's middle, so that a narrower shelf no longer holds it
    block.GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
    stands.push_back({&block, &shelf, &MakeBall("Ball", {x + 1.0f, 0.5f, 3.0f})});
  }
  Steps(200);
  for (const Stand& stand : stands) {
    ASSERT_NEAR(stand.ball->GetTransform().GetPosition().y, 0.5f, 0.05f);
    ASSERT_TRUE(stand.ball->IsSleeping());
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) cases[i].change(*stands[i].block, *stands[i].shelf);
  Steps(1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Vec3 above = stands[i].ball->GetTransform().GetPosition() + Vec3(0.0f, 10.0f, 0.0f);
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast(above, {0.0f, -1.0f, 0.0f}, 100.0f, hit, {.ignoreBody = stands[i].ball}));
    EXPECT_GT(hit.distance, 11.0f) << "hit " << hit.collider->GetSceneObject().GetName() << " where the shelf was";
  }
  Steps(30);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_LT(stands[i].ball->GetTransform().GetPosition().y, -0.5f) << cases[i].name << ": the ball did not fall";
}

TEST_F(PhysicsTest, OverlapSphereListsEachColliderOnce) {
  MakeGround();
  PhysicsBody& car = MakeBall("Car", {0.0f, 0.5f, 0.0f});
  SceneObject& bumper = MakeBox("Bumper", {0.0f, 0.5f, 0.8f}, Vec3(0.5f));
  bumper.GetTransform().SetParent(&car.GetTransform());
  MakeBox("Zone", Vec3(0.0f), Vec3(1.0f), true);
  MakeBox("Far", {10.0f, 0.5f, 0.0f}, Vec3(1.0f));
  std::vector<std::string> names;
  for (Collider* collider : Physics::CollidersInSphere({0.0f, 0.5f, 0.0f}, 1.0f))
    names.push_back(collider->GetSceneObject().GetName());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Bumper", "Car", "Ground"}));
}

// --- triggers ----------------------------------------------------------------------------

TEST_F(PhysicsTest, TriggerReportsEnterStayExitOnBothSidesOncePerColliderPair) {
  struct Case {
    const char* name;
    bool secondCollider;  // on a child of the body
    long enters;
  } cases[] = {{"one collider", false, 1}, {"two colliders", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_log.clear();
    SceneObject& gate = MakeGate();
    PhysicsBody& ball = DriftingBall();
    ball.GetSceneObject().Add<TriggerRecorder>();
    if (c.secondCollider) {
      SceneObject& bumper = MakeBox("Bumper", {-2.5f, 0.0f, 0.0f}, Vec3(0.5f));
      bumper.GetTransform().SetParent(&ball.GetTransform());
      bumper.Add<TriggerRecorder>();
    }
    Steps(75);
    EXPECT_EQ(Count("Gate Enter Ball"), 1);
    EXPECT_EQ(Count("Gate Exit Ball"), 1);
    EXPECT_GT(Count("Gate Stay Ball"), 10);
    EXPECT_EQ(Count("Gate Enter Ball") + Count("Gate Enter Bumper"), c.enters);
    // the body's object hears the pairs of all its colliders; the child only its own
    EXPECT_EQ(Count("Ball Enter Gate"), c.enters);
    EXPECT_EQ(Count("Ball Exit Gate"), c.enters);
    EXPECT_EQ(Count("Bumper Enter Gate"), c.enters - 1);
    const std::vector<std::string> once{"Enter", "Stay", "Exit"};
    EXPECT_EQ(PhasesOf("Gate", "Ball"), once);
    if (c.secondCollider) {
      EXPECT_EQ(PhasesOf("Gate", "Bumper"), once);
      EXPECT_EQ(PhasesOf("Bumper", "Gate"), once);
    } else {
      EXPECT_EQ(PhasesOf("Ball", "Gate"), once);
    }
    world.DestroyNow(gate);
    world.DestroyNow(ball.GetSceneObject());
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(PhysicsTest, LeavingTheSimulationWhileInsideEndsThePair) {
  struct Case {
    const char* name;
    std::function<void(World&, PhysicsBody&)> leave;
  } cases[] = {
      {"destroyed", [](World&, PhysicsBody& ball) { Destroy(&ball.GetSceneObject()); }},
      {"deactivated", [](World&, PhysicsBody& ball) { ball.GetSceneObject().SetActive(false); }},
      {"collider disabled", [](World&, PhysicsBody& ball) { ball.Get<SphereCollider>()->SetEnabled(false); }},
      {"destroyed at once", [](World& w, PhysicsBody& ball) { w.DestroyNow(ball.GetSceneObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_log.clear();
    SceneObject& gate = MakeGate();
    PhysicsBody& ball = MakeBall("Ball", Vec3(0.0f));
    ball.usesGravity = false;
    const Ref<SceneObject> ballObject(&ball.GetSceneObject());
    Steps(3);
    ASSERT_EQ(Count("Gate Enter Ball"), 1);
    c.leave(world, ball);
    Steps(3);
    EXPECT_EQ(Count("Gate Exit Ball"), 1);
    EXPECT_EQ(g_log.back(), "Gate Exit Ball");
    world.DestroyNow(gate);
    if (SceneObject* left = ballObject.Get()) world.DestroyNow(*left);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(PhysicsTest, OnlyActiveEnabledBehavioursHearTriggers) {
  SceneObject& gate = MakeGate();
  class Deaf : public Behaviour {
   public:
    void OnEnterTrigger(Collider&) override { ++heard; }
    int heard = 0;
  };
  Deaf& deaf = gate.Add<Deaf>();
  deaf.SetEnabled(false);
  DriftingBall();
  Steps(75);
  EXPECT_EQ(deaf.heard, 0);
  EXPECT_EQ(Count("Gate Enter Ball"), 1);
}

TEST_F(PhysicsTest, HandlerThatRemovesTheOtherSideIsSafe) {
  enum class Action { Destroy, Deactivate, DestroyAtOnce };
  class Remover : public Behaviour {
   public:
    Action action = Action::Destroy;
    void OnEnterTrigger(Collider& other) override {
      SceneObject& victim = other.GetSceneObject();
      if (action == Action::Destroy) engine::Destroy(&victim);
      if (action == Action::Deactivate) victim.SetActive(false);
      if (action == Action::DestroyAtOnce) World::Current().DestroyNow(victim);
    }
  };
  // Whatever the handler does, the pair ends with one exit and nothing is called on a dead
  // collider: an object destroyed at once takes its exit with it, before the enter reaches
  // the behaviours after the remover.
  struct Case {
    const char* name;
    Action action;
    long gateEnters;
    long victimEnters;
  } cases[] = {{"destroy", Action::Destroy, 1, 1},
               {"deactivate", Action::Deactivate, 1, 0},
               {"destroy at once", Action::DestroyAtOnce, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_log.clear();
    SceneObject& gate = MakeBox("Gate", Vec3(0.0f), Vec3(2.0f), true);
    gate.Add<Remover>().action = c.action;
    gate.Add<TriggerRecorder>();
    PhysicsBody& ball = MakeBall("Ball", Vec3(0.0f));
    ball.usesGravity = false;
    ball.GetSceneObject().Add<TriggerRecorder>();
    const Ref<SceneObject> ballObject(&ball.GetSceneObject());
    Steps(5);
    EXPECT_EQ(Count("Gate Enter Ball"), c.gateEnters);
    EXPECT_EQ(Count("Gate Exit Ball"), 1);
    EXPECT_EQ(Count("Ball Enter Gate"), c.victimEnters);
    EXPECT_EQ(Count("Gate Stay Ball"), 0);
    world.DestroyNow(gate);
    if (SceneObject* left = ballObject.Get()) world.DestroyNow(*left);
  }
}

TEST_F(PhysicsTest, MovedTriggerFindsASleepingBody) {
  MakeGround();
  PhysicsBody& ball = MakeBall("Ball", {0.0f, 0.5f, 0.0f});
  ball.GetSceneObject().Add<TriggerRecorder>();
  SceneObject& gate = MakeGate();
  gate.GetTransform().SetPosition({10.0f, 1.0f, 0.0f});
  Steps(5);
  ball.Sleep();
  gate.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
  Steps(2);
  EXPECT_TRUE(ball.IsSleeping());
  EXPECT_EQ(Count("Gate Enter Ball"), 1);
  EXPECT_EQ(Count("Ball Enter Gate"), 1);
}

// A parked cart (kinematic) falls asleep, and so does the trigger it carries; the pair it
// forms with the ground keeps reporting, and anything that moves still meets the trigger.
TEST_F(PhysicsTest, ARestingKinematicBodySleepsWithItsTriggerThatStillMeetsWhatMoves) {
  MakeGround();
  SceneObject& cart = MakeBox("Cart", {0.0f, 0.5f, 0.0f}, Vec3(1.0f));
  PhysicsBody& body = cart.Add<PhysicsBody>();
  body.kinematic = true;
  SceneObject& zone = MakeBox("Zone", Vec3(0.0f), Vec3(4.0f), true);
  zone.GetTransform().SetParent(&cart.GetTransform(), false);
  zone.Add<TriggerRecorder>();
  Steps(150);
  EXPECT_TRUE(body.IsSleeping());
  g_log.clear();
  Steps(5);
  EXPECT_EQ(PhasesOf("Zone", "Ground"), std::vector<std::string>{"Stay"});
  EXPECT_EQ(Count("Zone Stay Ground"), 5);

  PhysicsBody& ball = DriftingBall({-6.0f, 2.0f, 0.0f});
  Steps(120);
  EXPECT_EQ(PhasesOf("Zone", "Ball"), (std::vector<std::string>{"Enter", "Stay", "Exit"}));
  ball.GetSceneObject().SetActive(false);

  // a sleeping cart moved by its transform wakes and takes its trigger along
  Steps(150);
  ASSERT_TRUE(body.IsSleeping());
  g_log.clear();
  cart.GetTransform().SetPosition({0.0f, 0.5f, 150.0f});
  Steps(2);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_EQ(Count("Zone Exit Ground"), 1);
}

// --- vehicle -----------------------------------------------------------------------------

class VehicleTest : public PhysicsTest {
 protected:
  WheelVehicle& MakeCar(const Vec3& position = {0.0f, 1.0f, 0.0f}) {
    SceneObject& car = SceneObject::Create("Car");
    car.GetTransform().SetPosition(position);
    car.Add<BoxCollider>().SetSize({1.6f, 0.5f, 3.6f});
    car.Add<PhysicsBody>().mass = 800.0f;
    WheelVehicle& vehicle = car.Add<WheelVehicle>();
    for (const float x : {-0.8f, 0.8f})
      for (const float z : {-1.3f, 1.3f}) {
        WheelDefinition wheel;
        wheel.connectionPoint = {x, -0.2f, z};
        wheel.radius = 0.35f;
        wheel.suspensionRestLength = 0.3f;
        wheel.steered = z > 0.0f;
        wheel.driven = z < 0.0f;
        vehicle.wheels.push_back(wheel);
      }
    return vehicle;
  }
};

TEST_F(VehicleTest, EngineForceDrivesForwardAndSteeringTurnsRight) {
  MakeGround();
  WheelVehicle& car = MakeCar();
  Steps(50);
  for (int i = 0; i < car.WheelCount(); ++i) {
    EXPECT_TRUE(car.IsWheelGrounded(i));
    EXPECT_NEAR(car.GetWheelPose(i).position.y, 0.35f, 0.05f);  // standing on its tyres
  }
  EXPECT_NEAR(car.GetSpeedKmh(), 0.0f, 0.5f);

  car.SetEngineForce(3000.0f);
  Steps(150);
  const PhysicsBody& body = *car.Get<PhysicsBody>();
  EXPECT_GT(body.GetPosition().z, 5.0f);
  EXPECT_NEAR(body.GetPosition().x, 0.0f, 0.2f);
  EXPECT_GT(car.GetSpeedKmh(), 20.0f);
  EXPECT_NEAR(car.GetSpeedKmh(), 3.6f * body.GetVelocity().z, 0.5f);

  car.SetSteeringAngle(20.0f);
  Steps(50);
  EXPECT_GT(body.GetPosition().x, 1.0f);
  EXPECT_GT(ToEuler(body.GetRotation()).y, 10.0f);
  EXPECT_LT(ToEuler(body.GetRotation()).y, 180.0f);

  car.SetEngineForce(0.0f);
  car.SetSteeringAngle(0.0f);
  car.SetBrakeForce(8000.0f);
  Steps(150);
  EXPECT_NEAR(car.GetSpeedKmh(), 0.0f, 1.0f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(VehicleTest, EngineForceBackwardsReadsNegativeSpeed) {
  MakeGround();
  WheelVehicle& car = MakeCar();
  Steps(50);
  car.SetEngineForce(-3000.0f);
  Steps(100);
  EXPECT_LT(car.GetSpeedKmh(), -10.0f);
}

// The wheels hit a static box with a test of their own; the same box on a kinematic body goes
// through the general ray test. Twin cars, one on each, must meet their ground alike.
TEST_F(VehicleTest, WheelsMeetAStaticBoxAsTheGeneralRayTestDoes) {
  struct Case {
    const char* name;
    Vec3 groundDegrees;
    Vec3 car;
    int groundedWheels;  // after the first step
    int steps;           // compared while only the wheels touch the ground
  } cases[] = {
      {"flat", Vec3(0.0f), {0.0f, 0.7f, 0.0f}, 4, 15},
      {"tilted and turned", {4.0f, 35.0f, -5.0f}, {0.0f, 0.7f, 0.0f}, 4, 15},
      {"front wheels past the edge", Vec3(0.0f), {0.0f, 0.7f, 9.0f}, 2, 15},
      {"wheels mounted inside the ground", Vec3(0.0f), {0.0f, 0.1f, 0.0f}, 0, 1},
  };
  const Vec3 twin(100.0f, 0.0f, 0.0f);
  std::vector<std::pair<WheelVehicle*, WheelVehicle*>> cars;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Vec3 place(0.0f, 0.0f, 100.0f * static_cast<float>(i));
    for (const bool onBody : {false, true}) {
      const Vec3 at = place + (onBody ? twin : Vec3(0.0f));
      SceneObject& ground = MakeBox("Ground", at + Vec3(0.0f, -0.5f, 0.0f), {20.0f, 1.0f, 20.0f});
      ground.GetTransform().SetRotation(FromEuler(cases[i].groundDegrees));
      if (onBody) ground.Add<PhysicsBody>().kinematic = true;
    }
    cars.emplace_back(&MakeCar(place + cases[i].car), &MakeCar(place + twin + cases[i].car));
  }
  for (int step = 1; step <= 15; ++step) {
    Steps(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      if (step > cases[i].steps) continue;
      SCOPED_TRACE(std::string(cases[i].name) + ", step " + std::to_string(step));
      const WheelVehicle& fast = *cars[i].first;
      const WheelVehicle& general = *cars[i].second;
      int grounded = 0;
      for (int w = 0; w < fast.WheelCount(); ++w) {
        ASSERT_EQ(fast.IsWheelGrounded(w), general.IsWheelGrounded(w)) << "wheel " << w;
        EXPECT_LT(glm::distance(fast.GetWheelPose(w).position + twin, general.GetWheelPose(w).position), 1e-3f)
            << "wheel " << w;
        grounded += fast.IsWheelGrounded(w) ? 1 : 0;
      }
      if (step == 1) {
        EXPECT_EQ(grounded, cases[i].groundedWheels);
      }
      // the contact normals push the chassis: it must go the same way too
      EXPECT_LT(glm::distance(fast.GetTransform().GetPosition() + twin, general.GetTransform().GetPosition()), 1e-3f);
      EXPECT_LT(Angle(fast.GetTransform().GetRotation(), general.GetTransform().GetRotation()), 0.1f);
    }
  }
  EXPECT_TRUE(errors.empty());
}

// A car left alone on its wheels falls asleep and costs nothing; its controls, a knock and
// a move each wake it.
TEST_F(VehicleTest, AParkedCarSleepsUntilAControlAKnockOrAMoveWakesIt) {
  struct Case {
    const char* name;
    std::function<void(WheelVehicle& car)> wake;
  } cases[] = {
      {"engine force", [](WheelVehicle& car) { car.SetEngineForce(3000.0f); }},
      {"steering", [](WheelVehicle& car) { car.SetControls({0.0f, 0.0f, 15.0f, false}); }},
      {"a ball dropped on the roof",
       [this](WheelVehicle& car) { MakeBall("Ball", car.GetTransform().GetPosition() + Vec3(0.0f, 1.5f, 0.0f)); }},
      {"moved by its transform",
       [](WheelVehicle& car) { car.GetTransform().SetPosition(car.GetTransform().GetPosition() + Vec3(0.0f, 0.3f, 5.0f)); }},
  };
  MakeGround();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    WheelVehicle& car = MakeCar({20.0f * static_cast<float>(i), 0.7f, 0.0f});
    const PhysicsBody& body = *car.Get<PhysicsBody>();
    Steps(200);
    ASSERT_TRUE(body.IsSleeping());
    EXPECT_EQ(car.GetSpeedKmh(), 0.0f);
    car.SetControls({});  // the same controls again are no reason to wake
    Steps(1);
    EXPECT_TRUE(body.IsSleeping());
    cases[i].wake(car);
    Steps(40);
    EXPECT_FALSE(body.IsSleeping());
    for (int w = 0; w < car.WheelCount(); ++w) EXPECT_TRUE(car.IsWheelGrounded(w)) << "wheel " << w;
  }
  EXPECT_TRUE(errors.empty());
}

// The general ray test loses centimetres on a box as wide as a level's ground: the car would
// bob on its springs while parked.
TEST_F(VehicleTest, ParkedCarStandsStillOnALevelSizedGround) {
  MakeBox("Ground", {0.0f, -0.5f, 0.0f}, {400.0f, 1.0f, 400.0f});
  WheelVehicle& car = MakeCar({37.0f, 0.7f, -81.0f});
  Steps(50);
  float worst = 0.0f;  // farthest a wheel's centre strays from its radius above the ground
  for (int step = 0; step < 25; ++step) {
    Steps(1);
    for (int w = 0; w < car.WheelCount(); ++w)
      worst = std::max(worst, std::abs(car.GetWheelPose(w).position.y - 0.35f));
  }
  EXPECT_LT(worst, 1e-3f);
}

// --- bad input ---------------------------------------------------------------------------

TEST_F(PhysicsTest, BadValuesLogOneErrorAndStaySafe) {
  MakeGround();
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* error;
  } cases[] = {
      {"box size", [&] { MakeBox("Flat", {0.0f, 2.0f, 0.0f}, {1.0f, 0.0f, -1.0f}); }, "size"},
      {"capsule direction",
       [&] { SceneObject::Create("Capsule").Add<CapsuleCollider>().SetDirection(3); }, "direction"},
      {"mass", [&] { MakeBall("Weightless", {3.0f, 2.0f, 0.0f}).mass = 0.0f; }, "mass"},
      {"ray direction",
       [] {
         RayHit hit;
         EXPECT_FALSE(Physics::Raycast(Vec3(0.0f), Vec3(0.0f), 10.0f, hit));
       },
       "direction"},
      {"wheel index",
       [] {
         SceneObject& car = SceneObject::Create("Cart");
         car.Add<PhysicsBody>();
         EXPECT_EQ(car.Add<WheelVehicle>().GetWheelPose(4).position, Vec3(0.0f));
       },
       "no wheel 4"},
      {"vehicle without body", [] { SceneObject::Create("Wagon").Add<WheelVehicle>(); }, "needs a PhysicsBody"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    c.act();
    Steps(2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
  errors.clear();
  Steps(50);
  EXPECT_TRUE(errors.empty());
}

}  // namespace

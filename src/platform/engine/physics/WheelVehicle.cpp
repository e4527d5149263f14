#include "platform/engine/physics/WheelVehicle.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/trace/Log.h"

namespace engine {

namespace {

// The springs themselves never limit the load, whatever the vehicle weighs.
constexpr float kMaxSuspensionForce = 1.0e7f;
// A locked wheel may take this much deceleration of the whole vehicle.
constexpr float kHandbrakeDeceleration = 10.0f;

// Wheels stand on anything solid except their own chassis; triggers are not ground.
class NearestGround : public btCollisionWorld::ClosestRayResultCallback {
 public:
  NearestGround(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
      : ClosestRayResultCallback(from, to), chassis_(chassis) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != &chassis_ && object->hasContactResponse();
  }

 private:
  const btCollisionObject& chassis_;
};

// The world's ray test, except that boxes standing on their own (static colliders: streets,
// blocks, ramps) are hit directly. The general convex cast costs most of a vehicle's step
// and, on boxes hundreds of metres wide, is off by centimetres or misses.
class GroundSweep : public btBroadphaseRayCallback {
 public:
  GroundSweep(const btVector3& from, const btVector3& to, NearestGround& nearest)
      : from_(btMatrix3x3::getIdentity(), from), to_(btMatrix3x3::getIdentity(), to), nearest_(nearest) {
    const btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = direction.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (nearest_.m_closestHitFraction == 0.0f) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!nearest_.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
      HitBox(*object, static_cast<const btBoxShape&>(*shape));
    else
      btCollisionWorld::rayTestSingle(from_, to_, object, shape, object->getWorldTransform(), nearest_);
    return true;
  }

 private:
  // Slabs in the box's own space; the box is its full size, margin included.
  void HitBox(const btCollisionObject& object, const btBoxShape& box) {
    const btTransform& pose = object.getWorldTransform();
    const btVector3 start = pose.invXform(from_.getOrigin());
    const btVector3 delta = (to_.getOrigin() - from_.getOrigin()) * pose.getBasis();
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = 0.0f;
    btScalar leave = 1.0f;
    int face = -1;
    for (int i = 0; i < 3; ++i) {
      if (delta[i] == 0.0f) {
        if (std::abs(start[i]) > half[i]) return;
        continue;
      }
      btScalar first = (-half[i] - start[i]) / delta[i];
      btScalar last = (half[i] - start[i]) / delta[i];
      if (first > last) std::swap(first, last);
      if (first > enter) {
        enter = first;
        face = i;
      }
      leave = std::min(leave, last);
      if (enter > leave) return;
    }
    // a ray that starts inside (or on) the box does not hit it, as in the general test
    if (face < 0 || !(enter < nearest_.m_closestHitFraction)) return;
    btVector3 normal(0.0f, 0.0f, 0.0f);
    normal[face] = delta[face] > 0.0f ? -1.0f : 1.0f;
    btCollisionWorld::LocalRayResult hit(&object, nullptr, pose.getBasis() * normal, enter);
    nearest_.addSingleResult(hit, true);
  }

  btTransform from_;
  btTransform to_;
  NearestGround& nearest_;
};

class GroundProbe : public btVehicleRaycaster {
 public:
  GroundProbe(btCollisionWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    NearestGround nearest(from, to, chassis_);
    GroundSweep sweep(from, to, nearest);
    world_.getBroadphase()->rayTest(from, to, sweep);
    if (!nearest.hasHit()) return nullptr;
    result.m_hitPointInWorld = nearest.m_hitPointWorld;
    result.m_hitNormalInWorld = nearest.m_hitNormalWorld.normalized();
    result.m_distFraction = nearest.m_closestHitFraction;
    return const_cast<btCollisionObject*>(nearest.m_collisionObject);
  }

 private:
  btCollisionWorld& world_;
  const btCollisionObject& chassis_;
};

// A kinematic chassis has no mass for the springs to carry: it simply is not driven. A
// sleeping one rests on its springs as they were: its wheels cast no rays until it wakes.
class Vehicle : public btRaycastVehicle {
 public:
  using btRaycastVehicle::btRaycastVehicle;
  void updateAction(btCollisionWorld* world, btScalar step) override {
    if (getRigidBody()->getInvMass() > 0.0f && getRigidBody()->isActive()) btRaycastVehicle::updateAction(world, step);
  }
};

}  // namespace

struct WheelVehicle::Parts {
  Parts(btDiscreteDynamicsWorld& w, btRigidBody& chassis, const btRaycastVehicle::btVehicleTuning& tuning,
        std::vector<WheelDefinition> wheels)
      : world(w), probe(w, chassis), vehicle(tuning, &chassis, &probe), definitions(std::move(wheels)) {}
  btDiscreteDynamicsWorld& world;
  GroundProbe probe;
  Vehicle vehicle;
  std::vector<WheelDefinition> definitions;  // as built: later edits wait for the next start
};

void WheelDefinition::Describe(RecordBuilder<WheelDefinition>& r) {
  r.Field("connectionPoint", &WheelDefinition::connectionPoint);
  r.Field("radius", &WheelDefinition::radius);
  r.Field("suspensionRestLength", &WheelDefinition::suspensionRestLength);
  r.Field("steered", &WheelDefinition::steered);
  r.Field("driven", &WheelDefinition::driven);
}

void WheelVehicle::Describe(TypeBuilder<WheelVehicle>& t) {
  t.Field("wheels", &WheelVehicle::wheels);
  t.Field("suspensionStiffness", &WheelVehicle::suspensionStiffness);
  t.Field("suspensionDamping", &WheelVehicle::suspensionDamping);
  t.Field("suspensionCompression", &WheelVehicle::suspensionCompression);
  t.Field("frictionSlip", &WheelVehicle::frictionSlip);
  t.Field("rollInfluence", &WheelVehicle::rollInfluence);
}
ENGINE_REGISTER_COMPONENT(WheelVehicle)

WheelVehicle::WheelVehicle() = default;
WheelVehicle::~WheelVehicle() { Detach(); }

void WheelVehicle::OnEnable() {
  if (!Get<PhysicsBody>())
    Log::Error("WheelVehicle on \"" + GetTransform().Path() + "\" needs a PhysicsBody on the same object");
  World::Current().Service<PhysicsWorld>().AddVehicle(*this);
}

void WheelVehicle::OnDisable() {
  if (auto* physics = World::Current().FindService<PhysicsWorld>()) physics->RemoveVehicle(*this);
}

void WheelVehicle::Attach(btDiscreteDynamicsWorld& world, btRigidBody& chassis) {
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = suspensionStiffness;
  tuning.m_suspensionDamping = suspensionDamping;
  tuning.m_suspensionCompression = suspensionCompression;
  tuning.m_frictionSlip = frictionSlip;
  tuning.m_maxSuspensionForce = kMaxSuspensionForce;
  parts_ = std::make_unique<Parts>(world, chassis, tuning, wheels);
  Vehicle& vehicle = parts_->vehicle;
  vehicle.setCoordinateSystem(0, 1, 2);
  for (std::size_t i = 0; i < parts_->definitions.size(); ++i) {
    WheelDefinition& wheel = parts_->definitions[i];
    if (!(wheel.radius > 0.0f) || !(wheel.suspensionRestLength >= 0.0f)) {
      Log::Error("WheelVehicle on \"" + GetTransform().Path() + "\": wheel " + std::to_string(i) +
                 " needs a positive radius and a rest length of at least 0");
      wheel.radius = wheel.radius > 0.0f ? wheel.radius : WheelDefinition{}.radius;
      wheel.suspensionRestLength = std::max(wheel.suspensionRestLength, 0.0f);
    }
    // axle along -X: the engine then pushes along +Z
    btWheelInfo& info =
        vehicle.addWheel(PhysicsWorld::ToBullet(wheel.connectionPoint), btVector3(0.0f, -1.0f, 0.0f),
                         btVector3(-1.0f, 0.0f, 0.0f), wheel.suspensionRestLength, wheel.radius, tuning, wheel.steered);
    info.m_rollInfluence = rollInfluence;
    // the spring may compress to nothing or stretch to twice its rest length
    info.m_maxSuspensionTravelCm = wheel.suspensionRestLength * 100.0f;
  }
  world.addAction(&vehicle);
  ApplyControls();
}

void WheelVehicle::Detach() {
  if (!parts_) return;
  parts_->world.removeAction(&parts_->vehicle);
  parts_.reset();
}

void WheelVehicle::ApplyControls() {
  if (!parts_) return;
  Vehicle& vehicle = parts_->vehicle;
  const std::vector<WheelDefinition>& definitions = parts_->definitions;
  int driven = 0;
  for (const WheelDefinition& wheel : definitions) driven += wheel.driven ? 1 : 0;
  const float step = World::Current().Time().physicsStepSeconds;
  const float inverseMass = vehicle.getRigidBody()->getInvMass();
  const float mass = inverseMass > 0.0f ? 1.0f / inverseMass : 0.0f;
  const float wheelCount = static_cast<float>(definitions.size());
  for (int i = 0; i < vehicle.getNumWheels(); ++i) {
    const WheelDefinition& wheel = definitions[static_cast<std::size_t>(i)];
    const bool locked = controls_.handbrake && !wheel.steered;
    vehicle.applyEngineForce(wheel.driven && !locked ? controls_.engineForce / static_cast<float>(driven) : 0.0f, i);
    // the brake caps the impulse the wheel's rolling friction may take in one step
    const float brake = locked ? mass * kHandbrakeDeceleration : controls_.brakeForce / wheelCount;
    vehicle.setBrake(std::max(brake, 0.0f) * step, i);
    vehicle.setSteeringValue(wheel.steered ? glm::radians(controls_.steeringDegrees) : 0.0f, i);
  }
}

void WheelVehicle::SetControls(const WheelControls& controls) {
  const bool changed = !(controls == controls_);
  controls_ = controls;
  ApplyControls();
  // a parked vehicle sleeps; a driver's hand on a control wakes it
  if (changed && parts_) parts_->vehicle.getRigidBody()->activate();
}

void WheelVehicle::SetEngineForce(float newtons) {
  WheelControls controls = controls_;
  controls.engineForce = newtons;
  SetControls(controls);
}

void WheelVehicle::SetBrakeForce(float newtons) {
  WheelControls controls = controls_;
  controls.brakeForce = newtons;
  SetControls(controls);
}

void WheelVehicle::SetSteeringAngle(float degrees) {
  WheelControls controls = controls_;
  controls.steeringDegrees = degrees;
  SetControls(controls);
}

void WheelVehicle::SetHandbrake(bool on) {
  WheelControls controls = controls_;
  controls.handbrake = on;
  SetControls(controls);
}

float WheelVehicle::GetSpeedKmh() const {
  // read inside the step, before the springs push the chassis for the next one
  // a sleeping chassis stands still, whatever its wheels last measured
  if (parts_) return parts_->vehicle.getRigidBody()->isActive() ? parts_->vehicle.getCurrentSpeedKmHour() : 0.0f;
  const PhysicsBody* body = Get<PhysicsBody>();
  if (!body) return 0.0f;
  const Vec3 velocity = body->GetVelocity();
  const float speed = 3.6f * glm::length(velocity);
  return glm::dot(velocity, GetTransform().Forward()) < 0.0f ? -speed : speed;
}

int WheelVehicle::WheelCount() const {
  return static_cast<int>(parts_ ? parts_->definitions.size() : wheels.size());
}

bool WheelVehicle::CheckIndex(int index) const {
  if (index >= 0 && index < WheelCount()) return true;
  Log::Error("WheelVehicle on \"" + GetTransform().Path() + "\" has no wheel " + std::to_string(index) + " (it has " +
             std::to_string(WheelCount()) + ")");
  return false;
}

WheelPose WheelVehicle::GetWheelPose(int index) const {
  const Transform& transform = GetTransform();
  WheelPose pose{transform.GetPosition(), transform.GetRotation()};
  if (!CheckIndex(index)) return pose;
  const WheelDefinition& wheel = (parts_ ? parts_->definitions : wheels)[static_cast<std::size_t>(index)];
  // without a simulation the wheel hangs at its rest length
  float suspension = wheel.suspensionRestLength;
  float steering = 0.0f;
  float spin = 0.0f;
  if (parts_) {
    const btWheelInfo& info = parts_->vehicle.getWheelInfo(index);
    suspension = info.m_raycastInfo.m_suspensionLength;
    steering = info.m_steering;
    spin = info.m_rotation;
  }
  pose.position += pose.rotation * (wheel.connectionPoint - Vec3(0.0f, suspension, 0.0f));
  pose.rotation = pose.rotation * glm::angleAxis(steering, Vectors::Up) * glm::angleAxis(spin, Vectors::Right);
  return pose;
}

bool WheelVehicle::IsResting() const { return parts_ && !parts_->vehicle.getRigidBody()->isActive(); }

bool WheelVehicle::IsWheelGrounded(int index) const {
  return CheckIndex(index) && parts_ && parts_->vehicle.getWheelInfo(index).m_raycastInfo.m_isInContact;
}

}  // namespace engine

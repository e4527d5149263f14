// Registration and building: colliders and bodies come and go here, and what changed is
// (re)built into Bullet's shapes, objects and rigid bodies at the next flush.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/PhysicsWorldImpl.h"
#include "platform/engine/physics/WheelVehicle.h"
#include "platform/engine/trace/Log.h"

namespace engine {

using namespace physics_detail;

namespace {

// Broadphase groups. A pair is considered only when each side's mask holds the other's
// group: static geometry never meets static geometry, kinematic bodies only push dynamic
// ones, triggers report bodies and the triggers that bodies carry, and ambient bodies
// (traffic, passers-by) meet no trigger ever: moved along by their transforms they only push
// dynamic bodies, and once loose (dynamic) they meet all that is solid.
constexpr int kDynamic = 1 << 0;
constexpr int kKinematic = 1 << 1;
constexpr int kStatic = 1 << 2;
constexpr int kTrigger = 1 << 3;       // a trigger without a body
constexpr int kBodyTrigger = 1 << 4;   // a trigger carried by a body
constexpr int kAmbient = 1 << 5;       // kinematic
constexpr int kAmbientLoose = 1 << 6;  // dynamic

int MaskOf(int group) {
  switch (group) {
    case kKinematic: return kDynamic | kTrigger | kBodyTrigger | kAmbientLoose;
    case kStatic: return kDynamic | kBodyTrigger | kAmbientLoose;
    case kTrigger: return kDynamic | kKinematic | kBodyTrigger;
    case kBodyTrigger: return kDynamic | kKinematic | kStatic | kTrigger | kBodyTrigger;
    case kAmbient: return kDynamic | kAmbientLoose;
    case kAmbientLoose: return kDynamic | kKinematic | kStatic | kAmbient | kAmbientLoose;
    default: return kDynamic | kKinematic | kStatic | kTrigger | kBodyTrigger | kAmbient | kAmbientLoose;
  }
}

constexpr float kMinExtent = 0.001f;
constexpr float kBoxMargin = 0.04f;

float Extent(float value) { return value > kMinExtent ? value : kMinExtent; }

// Drag removes 1 / (1 + drag * step) of the velocity each step; the solver's damping d keeps
// (1 - d) ^ step of it.
float DampingFor(float drag, float step) {
  return drag > 0.0f && step > 0.0f ? 1.0f - std::pow(1.0f / (1.0f + drag * step), 1.0f / step) : 0.0f;
}

btVector3 FreeAxes(int locked, int x, int y, int z) {
  return btVector3(locked & x ? 0.0f : 1.0f, locked & y ? 0.0f : 1.0f, locked & z ? 0.0f : 1.0f);
}

}  // namespace

// --- registry --------------------------------------------------------------------------

template <class Slot>
int PhysicsWorld::Impl::Allocate(std::vector<Slot>& slots, std::vector<int>& freeSlots) {
  if (freeSlots.empty()) {
    slots.emplace_back();
    return static_cast<int>(slots.size()) - 1;
  }
  const int index = freeSlots.back();
  freeSlots.pop_back();
  return index;
}

void PhysicsWorld::Impl::MarkColliderDirty(int index) {
  ColliderSlot& slot = colliders[index];
  if (slot.dirty) return;
  slot.dirty = true;
  dirtyColliders.push_back(index);
}

void PhysicsWorld::Impl::MarkBodyDirty(int index) {
  BodySlot& slot = bodies[index];
  if (slot.dirty) return;
  slot.dirty = true;
  dirtyBodies.push_back(index);
}

int PhysicsWorld::Impl::BodyOf(const Collider& collider) {
  const PhysicsBody* body = collider.GetAttachedBody();
  return body ? body->slot_ : -1;
}

void PhysicsWorld::Impl::AddCollider(Collider& collider) {
  const int index = Allocate(colliders, freeColliders);
  colliders[index] = ColliderSlot{};
  colliders[index].collider = &collider;
  collider.slot_ = index;
  MarkColliderDirty(index);
}

void PhysicsWorld::Impl::RemoveCollider(Collider& collider) {
  const int index = collider.slot_;
  if (index < 0) return;
  Teardown(index);
  // its pairs end now and are reported after the next step
  const auto involves = [index](const Overlap& o) {
    return static_cast<int>(o.key >> 32) == index || static_cast<int>(o.key & 0xffffffffu) == index;
  };
  for (const Overlap& overlap : overlaps)
    if (involves(overlap)) pendingExits.push_back(overlap);
  std::erase_if(overlaps, involves);
  colliders[index] = ColliderSlot{};
  freeColliders.push_back(index);
  collider.slot_ = -1;
}

void PhysicsWorld::Impl::ColliderChanged(const Collider& collider) {
  if (collider.slot_ >= 0) MarkColliderDirty(collider.slot_);
}

void PhysicsWorld::Impl::AddBody(PhysicsBody& physicsBody) {
  const int index = Allocate(bodies, freeBodies);
  BodySlot& slot = bodies[index];
  slot = BodySlot{};
  slot.physicsBody = &physicsBody;
  slot.compound = std::make_unique<btCompoundShape>();
  slot.body =
      std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, slot.compound.get()));
  const Transform& transform = physicsBody.GetTransform();
  slot.position = transform.GetPosition();
  slot.rotation = transform.GetRotation();
  slot.seenStamp = transform.ChangeStamp();
  const btTransform pose(ToBullet(slot.rotation), ToBullet(slot.position));
  slot.body->setWorldTransform(pose);
  slot.body->setInterpolationWorldTransform(pose);
  slot.body->setUserIndex(-1);
  slot.body->setUserIndex2(index);
  slot.body->setLinearVelocity(ToBullet(std::exchange(physicsBody.pendingVelocity_, Vec3(0.0f))));
  slot.body->setAngularVelocity(ToBullet(std::exchange(physicsBody.pendingAngularVelocity_, Vec3(0.0f))));
  physicsBody.slot_ = index;
  physicsBody.body_ = slot.body.get();
  ApplySettings(slot);
  MarkBodyDirty(index);
  ClaimColliders(transform, physicsBody);
}

// Colliders already registered below a new body move into it at the next flush.
void PhysicsWorld::Impl::ClaimColliders(const Transform& transform, const PhysicsBody& physicsBody) {
  for (const Collider* collider : transform.GetSceneObject().GetAll<Collider>())
    if (collider->slot_ >= 0 && collider->GetAttachedBody() == &physicsBody) MarkColliderDirty(collider->slot_);
  for (const Transform* child : transform.Children())
    if (!child->GetSceneObject().Get<PhysicsBody>()) ClaimColliders(*child, physicsBody);
}

void PhysicsWorld::Impl::RemoveBody(PhysicsBody& physicsBody) {
  const int index = physicsBody.slot_;
  if (index < 0) return;
  BodySlot& slot = bodies[index];
  for (WheelVehicle* vehicle : std::exchange(slot.vehicles, {})) vehicle->Detach();
  RemoveFromWorld(slot);
  // its colliders become static (or join an ancestor's body) at the next flush
  for (const int member : std::exchange(slot.members, {})) {
    colliders[member].body = -1;
    colliders[member].solidChild = false;
    Teardown(member);
    MarkColliderDirty(member);
  }
  physicsBody.body_ = nullptr;
  physicsBody.slot_ = -1;
  slot.body.reset();  // before the compound it points at
  slot = BodySlot{};
  freeBodies.push_back(index);
}

void PhysicsWorld::Impl::RemoveVehicle(WheelVehicle& vehicle) {
  std::erase(vehicles, &vehicle);
  for (BodySlot& slot : bodies) {
    if (std::erase(slot.vehicles, &vehicle) == 0) continue;
    vehicle.Detach();
    slot.body->activate();
  }
}

// --- building --------------------------------------------------------------------------

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(const Collider& collider, const ColliderGeometry& g,
                                                                const Vec3& scale) {
  const auto complain = [&](const std::string& what) {
    Log::Error(collider.TypeName() + " on \"" + collider.GetTransform().Path() + "\": " + what);
  };
  const Vec3 s = glm::abs(scale);
  switch (g.kind) {
    case ColliderGeometry::Kind::Box: {
      if (!(g.size.x > 0.0f && g.size.y > 0.0f && g.size.z > 0.0f)) complain("size must be positive on every axis");
      const Vec3 scaled = 0.5f * glm::abs(g.size) * s;
      const Vec3 half(Extent(scaled.x), Extent(scaled.y), Extent(scaled.z));
      auto box = std::make_unique<btBoxShape>(ToBullet(half));
      // the margin lies inside the box; thin boxes need a thinner one
      box->setMargin(std::min(kBoxMargin, 0.2f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case ColliderGeometry::Kind::Sphere:
      if (!(g.radius > 0.0f)) complain("radius must be positive");
      return std::make_unique<btSphereShape>(Extent(std::abs(g.radius) * std::max({s.x, s.y, s.z})));
    case ColliderGeometry::Kind::Capsule: {
      int axis = g.direction;
      if (axis < 0 || axis > 2) {
        complain("direction must be 0 (X), 1 (Y) or 2 (Z)");
        axis = 1;
      }
      if (!(g.radius > 0.0f)) complain("radius must be positive");
      const float radius = Extent(std::abs(g.radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]));
      const float cylinder = std::max(0.0f, std::abs(g.height) * s[axis] - 2.0f * radius);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
  }
  return nullptr;
}

btTransform PhysicsWorld::Impl::ShapePose(const Mat4& world, const Quat& rotation, const Vec3& center) {
  return btTransform(ToBullet(rotation), ToBullet(Vec3(world * Vec4(center, 1.0f))));
}

// Wakes the bodies in the bounds of `object`, and those whose triggers reach into them.
void PhysicsWorld::Impl::WakeBodiesNear(const btCollisionObject& object) {
  struct Waker : btBroadphaseAabbCallback {
    explicit Waker(Impl& impl) : impl(impl) {}
    bool process(const btBroadphaseProxy* proxy) override {
      auto* found = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (auto* body = btRigidBody::upcast(found)) body->activate();
      else if (const int carrier = found->getUserIndex2(); carrier >= 0 && impl.bodies[carrier].body)
        impl.bodies[carrier].body->activate();
      return true;
    }
    Impl& impl;
  };
  btVector3 min;
  btVector3 max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  Waker waker(*this);
  broadphase.aabbTest(min, max, waker);
}

// Colliders that are objects of their own (static ones and triggers) live in the
// broadphase only, outside the world's list of objects: Bullet's passes over that list
// every step (bounds, islands, kinematic state) then skip the thousands that never move,
// while pairs, rays and queries still find them in the broadphase. Their bounds are
// renewed here when they move.
void PhysicsWorld::Impl::AddToBroadphase(btCollisionObject& object, int group) {
  btVector3 min;
  btVector3 max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  object.setBroadphaseHandle(broadphase.createProxy(min, max, object.getCollisionShape()->getShapeType(), &object, group,
                                                    MaskOf(group), &dispatcher));
}

void PhysicsWorld::Impl::RemoveFromBroadphase(btCollisionObject& object) {
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return;
  broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
  broadphase.destroyProxy(proxy, &dispatcher);
  object.setBroadphaseHandle(nullptr);
}

// Takes a collider out of the simulation, keeping its registration.
void PhysicsWorld::Impl::Teardown(int index) {
  ColliderSlot& slot = colliders[index];
  if (slot.object) {
    const bool staticSolid = !slot.trigger && slot.body < 0;
    RemoveFromBroadphase(*slot.object);
    if (staticSolid) WakeBodiesNear(*slot.object);  // what rested on it falls
    slot.object.reset();
  }
  if (slot.body >= 0) {
    BodySlot& body = bodies[slot.body];
    std::erase(body.members, index);
    // the compound still holds the shape: keep the body out of the world until it is rebuilt
    if (slot.solidChild) {
      RemoveFromWorld(body);
      MarkBodyDirty(slot.body);
    }
    slot.body = -1;
    slot.solidChild = false;
  }
  slot.shape.reset();
}

void PhysicsWorld::Impl::Build(int index) {
  ColliderSlot& slot = colliders[index];
  if (!slot.collider || !slot.dirty) return;
  slot.dirty = false;
  Teardown(index);
  const Collider& collider = *slot.collider;
  const Transform& transform = collider.GetTransform();
  slot.geometry = collider.Geometry();
  slot.trigger = collider.IsTrigger();
  slot.parent = transform.GetParent();
  slot.scale = transform.GetLossyScale();
  slot.seenStamp = transform.ChangeStamp();
  slot.collider->GetTransform().ReportMoves();
  slot.shape = MakeShape(collider, slot.geometry, slot.scale);
  const int body = BodyOf(collider);
  if (body >= 0) {
    slot.body = body;
    bodies[body].members.push_back(index);
    if (!slot.trigger) {
      slot.solidChild = true;
      slot.matrixBelowBody = MatrixBelow(transform, bodies[body].physicsBody->GetTransform());
      MarkBodyDirty(body);
      return;
    }
  }
  // an object of its own: a static collider, a trigger, or a trigger carried by a body
  slot.parentMatrix = WorldMatrixOf(slot.parent);
  slot.local = LocalPoseOf(transform);
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(slot.shape.get());
  object->setWorldTransform(
      ShapePose(slot.parentMatrix * LocalMatrix(slot.local), transform.GetRotation(), slot.geometry.center));
  object->setUserIndex(index);
  object->setUserIndex2(body);
  int group = kStatic;
  if (slot.trigger) {
    group = body >= 0 ? kBodyTrigger : kTrigger;
    object->setCollisionFlags(
        btCollisionObject::CF_NO_CONTACT_RESPONSE |
        (body >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
    // triggers never sleep, so that they notice sleeping bodies and bodies notice them;
    // a carried one sleeps with its body (MatchCarriedTriggers)
    object->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object->forceActivationState(ISLAND_SLEEPING);
  }
  AddToBroadphase(*object, group);
  slot.object = std::move(object);
  if (group == kStatic) WakeBodiesNear(*slot.object);
}

btVector3 PhysicsWorld::Impl::InertiaOf(const BodySlot& slot, float mass) const {
  btVector3 inertia(0.4f * mass, 0.4f * mass, 0.4f * mass);  // a unit sphere for a body without shapes
  if (slot.compound->getNumChildShapes() > 0) slot.compound->calculateLocalInertia(mass, inertia);
  return inertia;
}

BodySettings PhysicsWorld::Impl::SettingsOf(const PhysicsBody& r) const {
  return {r.mass, r.drag, r.angularDrag, r.friction, r.usesGravity, r.kinematic, r.ambient, r.locked,
          world.Time().physicsStepSeconds};
}

void PhysicsWorld::Impl::ApplySettings(BodySlot& slot) {
  const PhysicsBody& physicsBody = *slot.physicsBody;
  const BodySettings settings = SettingsOf(physicsBody);
  const auto complain = [&](const std::string& what) {
    Log::Error("PhysicsBody on \"" + physicsBody.GetTransform().Path() + "\": " + what);
  };
  float mass = settings.mass;
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    complain("mass must be positive, using 1");
    mass = 1.0f;
  }
  float drag = settings.drag;
  float angularDrag = settings.angularDrag;
  if (!(drag >= 0.0f) || !(angularDrag >= 0.0f)) {
    complain("drag and angularDrag must not be negative, using 0");
    drag = std::max(drag, 0.0f);
    angularDrag = std::max(angularDrag, 0.0f);
  }
  float friction = settings.friction;
  if (!(friction >= 0.0f) || !std::isfinite(friction)) {
    complain("friction must not be negative, using 0.5");
    friction = 0.5f;
  }
  btRigidBody& body = *slot.body;
  body.setFriction(friction);
  const int motionFlags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
  if (settings.kinematic) {
    body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    // kinematic, not static: the world keeps saving its motion as a velocity
    body.setCollisionFlags((body.getCollisionFlags() & ~motionFlags) | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    body.setMassProps(mass, InertiaOf(slot, mass));
    body.setCollisionFlags(body.getCollisionFlags() & ~motionFlags);
  }
  body.updateInertiaTensor();
  body.setDamping(DampingFor(drag, settings.step), DampingFor(angularDrag, settings.step));
  const bool gravity = settings.usesGravity && !settings.kinematic;
  body.setFlags(gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(gravity ? bullet.getGravity() : btVector3(0.0f, 0.0f, 0.0f));
  using namespace Locked;
  // frozen axes also lose the motion they already had
  body.setLinearFactor(FreeAxes(settings.locked, PositionX, PositionY, PositionZ));
  body.setAngularFactor(FreeAxes(settings.locked, RotationX, RotationY, RotationZ));
  body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
  slot.applied = settings;
  // every body sleeps once it has rested a while, parked vehicles too: a move, a command,
  // a control, a contact or a change like this one wakes it
  body.activate(true);
}

void PhysicsWorld::Impl::UpdateSettings(BodySlot& slot, bool force) {
  if (!force && SettingsOf(*slot.physicsBody) == slot.applied) return;
  // the broadphase group follows the kinematic and ambient flags
  const bool regroup = slot.inWorld && (slot.physicsBody->kinematic != slot.applied.kinematic ||
                                        slot.physicsBody->ambient != slot.applied.ambient);
  if (regroup) RemoveFromWorld(slot);
  ApplySettings(slot);
  if (regroup) AddToWorld(slot);
}

void PhysicsWorld::Impl::AddToWorld(BodySlot& slot) {
  if (slot.inWorld) return;
  const int group = slot.applied.ambient ? (slot.applied.kinematic ? kAmbient : kAmbientLoose)
                                         : slot.applied.kinematic ? kKinematic : kDynamic;
  bullet.addRigidBody(slot.body.get(), group, MaskOf(group));
  slot.inWorld = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(BodySlot& slot) {
  if (!slot.inWorld) return;
  bullet.removeRigidBody(slot.body.get());
  slot.inWorld = false;
}

void PhysicsWorld::Impl::RebuildBody(int index) {
  BodySlot& slot = bodies[index];
  if (!slot.physicsBody || !slot.dirty) return;
  slot.dirty = false;
  RemoveFromWorld(slot);
  const Transform& bodyTransform = slot.physicsBody->GetTransform();
  const Vec3 bodyPosition = bodyTransform.GetPosition();
  const Quat toBody = glm::inverse(bodyTransform.GetRotation());
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(slot.members.size()));
  slot.children.clear();
  for (const int member : slot.members) {
    const ColliderSlot& child = colliders[member];
    if (!child.solidChild) continue;
    const Transform& transform = child.collider->GetTransform();
    const Vec3 center(transform.WorldMatrix() * Vec4(child.geometry.center, 1.0f));
    compound->addChildShape(
        btTransform(ToBullet(toBody * transform.GetRotation()), ToBullet(toBody * (center - bodyPosition))),
        child.shape.get());
    slot.children.push_back(member);
  }
  slot.body->setCollisionShape(compound.get());
  slot.compound = std::move(compound);
  ApplySettings(slot);
  AddToWorld(slot);
  slot.body->activate();  // its shape changed under it
}

void PhysicsWorld::Impl::AttachVehicles() {
  for (WheelVehicle* vehicle : vehicles) {
    if (vehicle->IsAttached()) continue;
    const PhysicsBody* physicsBody = vehicle->Get<PhysicsBody>();
    if (!physicsBody || physicsBody->slot_ < 0 || !bodies[physicsBody->slot_].inWorld) continue;
    BodySlot& slot = bodies[physicsBody->slot_];
    vehicle->Attach(bullet, *slot.body);
    slot.vehicles.push_back(vehicle);
    slot.body->activate();
  }
}

// Builds what changed since the last flush: colliders first, as they decide which bodies
// need new compounds.
void PhysicsWorld::Impl::Flush() {
  for (std::size_t i = 0; i < dirtyColliders.size(); ++i) Build(dirtyColliders[i]);
  dirtyColliders.clear();
  for (std::size_t i = 0; i < dirtyBodies.size(); ++i) RebuildBody(dirtyBodies[i]);
  dirtyBodies.clear();
  AttachVehicles();
}

}  // namespace engine

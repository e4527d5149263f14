#include "platform/engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>
#include <string>
#include <utility>

#include "platform/engine/physics/Collider.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/WheelVehicle.h"

namespace engine {

namespace {

// Broadphase groups. A pair is considered only when each side's mask holds the other's
// group: static geometry never meets static geometry, kinematic bodies only push dynamic
// ones, and triggers report bodies and the triggers that bodies carry.
constexpr int kDynamic = 1 << 0;
constexpr int kKinematic = 1 << 1;
constexpr int kStatic = 1 << 2;
constexpr int kTrigger = 1 << 3;      // a trigger without a body
constexpr int kBodyTrigger = 1 << 4;  // a trigger carried by a body

int MaskOf(int group) {
  switch (group) {
    case kKinematic: return kDynamic | kTrigger | kBodyTrigger;
    case kStatic: return kDynamic | kBodyTrigger;
    case kTrigger: return kDynamic | kKinematic | kBodyTrigger;
    default: return kDynamic | kKinematic | kStatic | kTrigger | kBodyTrigger;
  }
}

constexpr float kMinExtent = 0.001f;
constexpr float kBoxMargin = 0.04f;
constexpr float kMaxRayLength = 1.0e5f;
const btVector3 kGravity(0.0f, -9.81f, 0.0f);

// The object's user index names its collider slot (-1 for a body's compound), the second
// user index its body slot (-1 without a body).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    // a body never meets the triggers it carries
    const int bodyA = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex2();
    const int bodyB = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex2();
    return bodyA < 0 || bodyA != bodyB;
  }
};

struct LocalPose {
  Vec3 position{0.0f};
  Quat rotation = IdentityRotation();
  Vec3 scale{1.0f};
  friend bool operator==(const LocalPose&, const LocalPose&) = default;
};

LocalPose LocalPoseOf(const Transform& t) { return {t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale()}; }

Mat4 LocalMatrix(const LocalPose& pose) {
  return glm::translate(Mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation) * glm::scale(Mat4(1.0f), pose.scale);
}
Mat4 LocalMatrix(const Transform& t) { return LocalMatrix(LocalPoseOf(t)); }

const Mat4& WorldMatrixOf(const Transform* t) {
  static const Mat4 kIdentity(1.0f);
  return t ? t->LocalToWorldMatrix() : kIdentity;
}

// A collider's matrix in the space of its body's transform (identity on the body's own object).
Mat4 MatrixBelow(const Transform& t, const Transform& anchor) {
  Mat4 matrix(1.0f);
  for (const Transform* p = &t; p && p != &anchor; p = p->GetParent()) matrix = LocalMatrix(*p) * matrix;
  return matrix;
}

float Extent(float value) { return value > kMinExtent ? value : kMinExtent; }

// Drag removes 1 / (1 + drag * step) of the velocity each step; the solver's damping d keeps
// (1 - d) ^ step of it.
float DampingFor(float drag, float step) {
  return drag > 0.0f && step > 0.0f ? 1.0f - std::pow(1.0f / (1.0f + drag * step), 1.0f / step) : 0.0f;
}

bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

struct BodySettings {
  float mass = 0.0f;
  float drag = 0.0f;
  float angularDrag = 0.0f;
  bool usesGravity = false;
  bool kinematic = false;
  int constraints = 0;
  float step = 0.0f;
  friend bool operator==(const BodySettings& a, const BodySettings& b) {
    return Same(a.mass, b.mass) && Same(a.drag, b.drag) && Same(a.angularDrag, b.angularDrag) &&
           a.usesGravity == b.usesGravity && a.kinematic == b.kinematic && a.constraints == b.constraints &&
           a.step == b.step;
  }
};

btVector3 FreeAxes(int constraints, int x, int y, int z) {
  return btVector3(constraints & x ? 0.0f : 1.0f, constraints & y ? 0.0f : 1.0f, constraints & z ? 0.0f : 1.0f);
}

enum class Phase { Enter, Stay, Exit };

void Notify(Phase phase, Behaviour& behaviour, Collider& other) {
  switch (phase) {
    case Phase::Enter: behaviour.OnEnterTrigger(other); break;
    case Phase::Stay: behaviour.OnStayInTrigger(other); break;
    case Phase::Exit: behaviour.OnLeaveTrigger(other); break;
  }
}

// Index loop with every handle checked before each call: a handler may add components,
// deactivate objects or destroy them outright.
void DeliverToObject(Phase phase, const Ref<SceneObject>& target, const Ref<Collider>& self,
                     const Ref<Collider>& other) {
  for (std::size_t i = 0;; ++i) {
    SceneObject* object = target.Get();
    Collider* otherCollider = other.Get();
    if (!object || !otherCollider || !self.Get() || i >= object->Components().size()) return;
    auto* behaviour = dynamic_cast<Behaviour*>(object->Components()[i].get());
    if (behaviour && behaviour->IsRunning()) Notify(phase, *behaviour, *otherCollider);
  }
}

// `self`'s side of a pair: its own object, then the object of its body if that is another one.
void Deliver(Phase phase, const Ref<Collider>& self, const Ref<Collider>& other) {
  Collider* collider = self.Get();
  if (!collider) return;
  SceneObject& owner = collider->GetSceneObject();
  const PhysicsBody* body = collider->GetAttachedBody();
  const Ref<SceneObject> bodyObject(body && &body->GetSceneObject() != &owner ? &body->GetSceneObject() : nullptr);
  DeliverToObject(phase, Ref<SceneObject>(&owner), self, other);
  if (!bodyObject.Id().IsNull()) DeliverToObject(phase, bodyObject, self, other);
}

void DeliverPair(Phase phase, const Ref<Collider>& a, const Ref<Collider>& b) {
  Deliver(phase, a, b);
  Deliver(phase, b, a);
}

}  // namespace

struct PhysicsWorld::Impl {
  struct ColliderSlot {
    Collider* collider = nullptr;  // null while the slot is free
    int body = -1;                 // the body it belongs to
    bool solidChild = false;       // a child shape of that body's compound
    bool dirty = false;            // to be (re)built at the next flush
    std::uint64_t seenStamp = 0;   // the transform's change stamp when last looked at
    // what it was built from, to notice changes
    ColliderGeometry geometry;
    bool trigger = false;
    const Transform* parent = nullptr;
    Vec3 scale{1.0f};
    Mat4 matrixBelowBody{1.0f};  // a child shape's place in its body
    Mat4 parentMatrix{1.0f};     // an object's parent's world matrix ...
    LocalPose local;             // ... and its own pose in it
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static collider or trigger
  };

  struct BodySlot {
    PhysicsBody* physicsBody = nullptr;  // null while the slot is free
    std::vector<int> members;        // collider slots, solid and trigger
    std::vector<int> children;       // collider slot of each compound child
    std::vector<WheelVehicle*> vehicles;
    BodySettings applied;
    bool dirty = false;
    bool inWorld = false;
    std::uint64_t seenStamp = 0;  // the transform's change stamp when last looked at
    // the transform's pose as last agreed with the simulation
    Vec3 position{0.0f};
    Quat rotation = IdentityRotation();
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
  };

  struct Overlap {
    std::uint64_t key = 0;  // lower slot << 32 | higher slot
    Ref<Collider> a;
    Ref<Collider> b;
  };

  struct Event {
    Phase phase;
    Ref<Collider> a;
    Ref<Collider> b;
  };

  explicit Impl(World& owner) : world(owner) {
    bullet.setGravity(kGravity);
    // sleeping and static objects keep their bounds; moved ones are updated where they move
    bullet.setForceUpdateAllAabbs(false);
    bullet.getPairCache()->setOverlapFilterCallback(&pairFilter);
  }

  ~Impl() {
    for (ColliderSlot& slot : colliders)
      if (slot.object) RemoveFromBroadphase(*slot.object);
  }

  // --- registry --------------------------------------------------------------------------

  template <class Slot>
  static int Allocate(std::vector<Slot>& slots, std::vector<int>& freeSlots) {
    if (freeSlots.empty()) {
      slots.emplace_back();
      return static_cast<int>(slots.size()) - 1;
    }
    const int index = freeSlots.back();
    freeSlots.pop_back();
    return index;
  }

  void MarkColliderDirty(int index) {
    ColliderSlot& slot = colliders[index];
    if (slot.dirty) return;
    slot.dirty = true;
    dirtyColliders.push_back(index);
  }

  void MarkBodyDirty(int index) {
    BodySlot& slot = bodies[index];
    if (slot.dirty) return;
    slot.dirty = true;
    dirtyBodies.push_back(index);
  }

  static int BodyOf(const Collider& collider) {
    const PhysicsBody* body = collider.GetAttachedBody();
    return body ? body->slot_ : -1;
  }

  void AddCollider(Collider& collider) {
    const int index = Allocate(colliders, freeColliders);
    colliders[index] = ColliderSlot{};
    colliders[index].collider = &collider;
    collider.slot_ = index;
    MarkColliderDirty(index);
  }

  void RemoveCollider(Collider& collider) {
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

  void ColliderChanged(const Collider& collider) {
    if (collider.slot_ >= 0) MarkColliderDirty(collider.slot_);
  }

  void DeliverPendingExits(const Collider& collider) {
    const ObjectId id = collider.Id();
    const auto involves = [id](const Overlap& o) { return o.a.Id() == id || o.b.Id() == id; };
    if (std::none_of(pendingExits.begin(), pendingExits.end(), involves)) return;
    std::vector<Overlap> now;
    std::copy_if(pendingExits.begin(), pendingExits.end(), std::back_inserter(now), involves);
    std::erase_if(pendingExits, involves);
    for (const Overlap& overlap : now) DeliverPair(Phase::Exit, overlap.a, overlap.b);
  }

  void AddBody(PhysicsBody& physicsBody) {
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
  void ClaimColliders(const Transform& transform, const PhysicsBody& physicsBody) {
    for (const Collider* collider : transform.GetSceneObject().GetAll<Collider>())
      if (collider->slot_ >= 0 && collider->GetAttachedBody() == &physicsBody) MarkColliderDirty(collider->slot_);
    for (const Transform* child : transform.Children())
      if (!child->GetSceneObject().Get<PhysicsBody>()) ClaimColliders(*child, physicsBody);
  }

  void RemoveBody(PhysicsBody& physicsBody) {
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

  void RemoveVehicle(WheelVehicle& vehicle) {
    std::erase(vehicles, &vehicle);
    for (BodySlot& slot : bodies) {
      if (std::erase(slot.vehicles, &vehicle) == 0) continue;
      vehicle.Detach();
      slot.body->activate();
    }
  }

  // --- building --------------------------------------------------------------------------

  std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, const ColliderGeometry& g, const Vec3& scale) {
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

  static btTransform ShapePose(const Mat4& world, const Quat& rotation, const Vec3& center) {
    return btTransform(ToBullet(rotation), ToBullet(Vec3(world * Vec4(center, 1.0f))));
  }

  // Wakes the bodies in the bounds of `object`, and those whose triggers reach into them.
  void WakeBodiesNear(const btCollisionObject& object) {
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

  // A trigger carried by a body sleeps with it: a pair of two sleepers keeps its last state
  // (Bullet leaves its contacts as they were), and anything awake still meets it.
  void MatchCarriedTriggers() {
    for (const BodySlot& slot : bodies) {
      if (!slot.physicsBody) continue;
      const int state = slot.body->isActive() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
      for (const int member : slot.members) {
        btCollisionObject* trigger = colliders[member].object.get();
        if (trigger && trigger->getActivationState() != state) trigger->forceActivationState(state);
      }
    }
  }

  // Colliders that are objects of their own (static ones and triggers) live in the
  // broadphase only, outside the world's list of objects: Bullet's passes over that list
  // every step (bounds, islands, kinematic state) then skip the thousands that never move,
  // while pairs, rays and queries still find them in the broadphase. Their bounds are
  // renewed here when they move.
  void AddToBroadphase(btCollisionObject& object, int group) {
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    object.setBroadphaseHandle(broadphase.createProxy(min, max, object.getCollisionShape()->getShapeType(), &object, group,
                                                      MaskOf(group), &dispatcher));
  }

  void RemoveFromBroadphase(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    broadphase.destroyProxy(proxy, &dispatcher);
    object.setBroadphaseHandle(nullptr);
  }

  // Takes a collider out of the simulation, keeping its registration.
  void Teardown(int index) {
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

  void Build(int index) {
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

  btVector3 InertiaOf(const BodySlot& slot, float mass) const {
    btVector3 inertia(0.4f * mass, 0.4f * mass, 0.4f * mass);  // a unit sphere for a body without shapes
    if (slot.compound->getNumChildShapes() > 0) slot.compound->calculateLocalInertia(mass, inertia);
    return inertia;
  }

  BodySettings SettingsOf(const PhysicsBody& r) const {
    return {r.mass, r.drag, r.angularDrag, r.usesGravity, r.kinematic, r.constraints, world.Time().physicsStepSeconds};
  }

  void ApplySettings(BodySlot& slot) {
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
    btRigidBody& body = *slot.body;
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
    using namespace PhysicsBodyConstraints;
    // frozen axes also lose the motion they already had
    body.setLinearFactor(FreeAxes(settings.constraints, FreezePositionX, FreezePositionY, FreezePositionZ));
    body.setAngularFactor(FreeAxes(settings.constraints, FreezeRotationX, FreezeRotationY, FreezeRotationZ));
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    slot.applied = settings;
    // every body sleeps once it has rested a while, parked vehicles too: a move, a command,
    // a control, a contact or a change like this one wakes it
    body.activate(true);
  }

  void UpdateSettings(BodySlot& slot, bool force) {
    if (!force && SettingsOf(*slot.physicsBody) == slot.applied) return;
    // the broadphase group follows the kinematic flag
    const bool regroup = slot.inWorld && slot.physicsBody->kinematic != slot.applied.kinematic;
    if (regroup) RemoveFromWorld(slot);
    ApplySettings(slot);
    if (regroup) AddToWorld(slot);
  }

  void AddToWorld(BodySlot& slot) {
    if (slot.inWorld) return;
    const int group = slot.applied.kinematic ? kKinematic : kDynamic;
    bullet.addRigidBody(slot.body.get(), group, MaskOf(group));
    slot.inWorld = true;
  }

  void RemoveFromWorld(BodySlot& slot) {
    if (!slot.inWorld) return;
    bullet.removeRigidBody(slot.body.get());
    slot.inWorld = false;
  }

  void RebuildBody(int index) {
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
      const Vec3 center(transform.LocalToWorldMatrix() * Vec4(child.geometry.center, 1.0f));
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

  void AttachVehicles() {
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
  void Flush() {
    for (std::size_t i = 0; i < dirtyColliders.size(); ++i) Build(dirtyColliders[i]);
    dirtyColliders.clear();
    for (std::size_t i = 0; i < dirtyBodies.size(); ++i) RebuildBody(dirtyBodies[i]);
    dirtyBodies.clear();
    AttachVehicles();
  }

  // --- transforms --------------------------------------------------------------------------

  void SyncBodiesFromTransforms() {
    for (BodySlot& slot : bodies) {
      if (!slot.physicsBody) continue;
      UpdateSettings(slot, false);
      PhysicsBody& physicsBody = *slot.physicsBody;
      const Transform& transform = physicsBody.GetTransform();
      const bool commanded = physicsBody.movePosition_ || physicsBody.moveRotation_;
      if (!commanded && transform.ChangeStamp() == slot.seenStamp) continue;
      slot.seenStamp = transform.ChangeStamp();
      Vec3 position = transform.GetPosition();
      Quat rotation = transform.GetRotation();
      if (!commanded && position == slot.position && rotation == slot.rotation) continue;
      if (commanded) {
        position = physicsBody.movePosition_.value_or(position);
        rotation = physicsBody.moveRotation_.value_or(rotation);
      } else {
        // someone moved the transform: it wins
        slot.position = position;
        slot.rotation = rotation;
      }
      const btTransform pose(ToBullet(rotation), ToBullet(position));
      slot.body->setWorldTransform(pose);
      // a kinematic body keeps its previous pose so that its motion becomes a velocity
      if (!slot.applied.kinematic) slot.body->setInterpolationWorldTransform(pose);
      slot.body->activate(true);
    }
  }

  // Only colliders whose transforms moved are looked at: the still ones cost nothing.
  void SyncCollidersFromTransforms() {
    world.TakeMovedObjects(movedObjects);
    for (const Ref<SceneObject>& moved : movedObjects)
      if (const SceneObject* object = moved.Get())
        for (const Collider* collider : object->GetAll<Collider>())
          if (collider->slot_ >= 0) SyncCollider(collider->slot_);
  }

  void SyncCollider(int i) {
    ColliderSlot& slot = colliders[i];
    if (slot.dirty) return;
    const Transform& transform = slot.collider->GetTransform();
    if (transform.GetParent() != slot.parent) {
      MarkColliderDirty(i);
      return;
    }
    // nothing on the way up to the root moved
    if (transform.ChangeStamp() == slot.seenStamp) return;
    slot.seenStamp = transform.ChangeStamp();
    if (slot.solidChild) {
      if (MatrixBelow(transform, bodies[slot.body].physicsBody->GetTransform()) != slot.matrixBelowBody ||
          transform.GetLossyScale() != slot.scale)
        MarkColliderDirty(i);
      return;
    }
    const Mat4& parentMatrix = WorldMatrixOf(slot.parent);
    const LocalPose local = LocalPoseOf(transform);
    if (local == slot.local && parentMatrix == slot.parentMatrix) return;
    if (transform.GetLossyScale() != slot.scale) {
      MarkColliderDirty(i);
      return;
    }
    const bool staticSolid = !slot.trigger;
    if (staticSolid) WakeBodiesNear(*slot.object);
    slot.parentMatrix = parentMatrix;
    slot.local = local;
    slot.object->setWorldTransform(
        ShapePose(parentMatrix * LocalMatrix(local), transform.GetRotation(), slot.geometry.center));
    bullet.updateSingleAabb(slot.object.get());
    if (staticSolid) WakeBodiesNear(*slot.object);
  }

  void SyncBodiesToTransforms() {
    for (BodySlot& slot : bodies) {
      if (!slot.physicsBody || !slot.inWorld) continue;
      PhysicsBody& physicsBody = *slot.physicsBody;
      const bool commanded = physicsBody.movePosition_ || physicsBody.moveRotation_;
      physicsBody.movePosition_.reset();
      physicsBody.moveRotation_.reset();
      // a sleeping body did not move; a kinematic one moved only if it was told to
      if (slot.applied.kinematic ? !commanded : !slot.body->isActive()) continue;
      const btTransform& pose = slot.body->getWorldTransform();
      Transform& transform = physicsBody.GetTransform();
      transform.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
      // read back, so that rounding in the hierarchy does not look like a move next step
      slot.position = transform.GetPosition();
      slot.rotation = transform.GetRotation();
      slot.seenStamp = transform.ChangeStamp();
    }
  }

  // --- triggers --------------------------------------------------------------------------

  int ColliderAt(const btCollisionObject& object, int child) const {
    if (object.getUserIndex() >= 0) return object.getUserIndex();
    const int body = object.getUserIndex2();
    if (body < 0 || body >= static_cast<int>(bodies.size())) return -1;
    const std::vector<int>& children = bodies[body].children;
    return child >= 0 && child < static_cast<int>(children.size()) ? children[child] : -1;
  }

  Overlap MakeOverlap(int first, int second) const {
    const int low = std::min(first, second);
    const int high = std::max(first, second);
    return {(std::uint64_t(low) << 32) | std::uint32_t(high), colliders[low].collider, colliders[high].collider};
  }

  // The narrow phase keeps a manifold for every touching pair, triggers included (they only
  // skip the contact response); a pair overlaps when a point of it has penetrated.
  void CollectOverlaps() {
    current.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject& a = *manifold->getBody0();
      const btCollisionObject& b = *manifold->getBody1();
      if (a.hasContactResponse() && b.hasContactResponse()) continue;
      for (int p = 0; p < manifold->getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold->getContactPoint(p);
        if (point.getDistance() > 0.0f) continue;
        const int first = ColliderAt(a, point.m_index0);
        const int second = ColliderAt(b, point.m_index1);
        if (first >= 0 && second >= 0 && first != second) current.push_back(MakeOverlap(first, second));
        break;
      }
    }
    std::sort(current.begin(), current.end(), [](const Overlap& x, const Overlap& y) { return x.key < y.key; });
    const auto sameKey = [](const Overlap& x, const Overlap& y) { return x.key == y.key; };
    current.erase(std::unique(current.begin(), current.end(), sameKey), current.end());
  }

  void ComputeEvents() {
    events.clear();
    for (const Overlap& overlap : pendingExits) events.push_back({Phase::Exit, overlap.a, overlap.b});
    pendingExits.clear();
    std::size_t was = 0;
    std::size_t now = 0;
    while (was < overlaps.size() || now < current.size()) {
      if (now == current.size() || (was < overlaps.size() && overlaps[was].key < current[now].key)) {
        events.push_back({Phase::Exit, overlaps[was].a, overlaps[was].b});
        ++was;
      } else if (was == overlaps.size() || current[now].key < overlaps[was].key) {
        events.push_back({Phase::Enter, current[now].a, current[now].b});
        ++now;
      } else {
        events.push_back({Phase::Stay, current[now].a, current[now].b});
        ++was;
        ++now;
      }
    }
    overlaps.swap(current);
  }

  void DispatchEvents() {
    // handlers may end pairs (they wait for the next step), never touch this list
    for (std::size_t i = 0; i < events.size(); ++i) {
      const Event event = events[i];
      DeliverPair(event.phase, event.a, event.b);
    }
  }

  // --- queries -----------------------------------------------------------------------------

  bool Accepts(const btCollisionObject& object, const QueryFilter& filter) const {
    if (!filter.hitTriggers && !object.hasContactResponse()) return false;
    return !filter.ignoreBody || filter.ignoreBody->slot_ < 0 || object.getUserIndex2() != filter.ignoreBody->slot_;
  }

  World& world;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PairFilter pairFilter;

  std::vector<ColliderSlot> colliders;
  std::vector<int> freeColliders;
  std::vector<BodySlot> bodies;
  std::vector<int> freeBodies;
  std::vector<WheelVehicle*> vehicles;
  std::vector<int> dirtyColliders;
  std::vector<int> dirtyBodies;
  std::vector<Ref<SceneObject>> movedObjects;  // the last step's, kept for its storage

  std::vector<Overlap> overlaps;  // as of the last step, sorted by key
  std::vector<Overlap> current;
  std::vector<Overlap> pendingExits;
  std::vector<Event> events;

  // last, so that it goes first: it still looks at whatever is left in it
  btDiscreteDynamicsWorld bullet{&dispatcher, &broadphase, &solver, &configuration};
};

// --- PhysicsWorld ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
  world.AddFixedStepHook([this] { FixedStep(); });
}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::GetGravity() const { return FromBullet(impl_->bullet.getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  impl_->bullet.setGravity(ToBullet(gravity));
  for (Impl::BodySlot& slot : impl_->bodies)
    if (slot.physicsBody) impl_->UpdateSettings(slot, true);
}

void PhysicsWorld::FixedStep() {
  Impl& p = *impl_;
  p.Flush();
  p.SyncBodiesFromTransforms();
  p.SyncCollidersFromTransforms();
  p.Flush();
  p.MatchCarriedTriggers();
  p.bullet.stepSimulation(p.world.Time().physicsStepSeconds, 0);
  p.SyncBodiesToTransforms();
  p.CollectOverlaps();
  p.ComputeEvents();
  p.DispatchEvents();
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           const QueryFilter& filter) {
  hit = {};
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) {
    Log::Error("Physics::Raycast: the direction must not be zero and the distance must not be negative");
    return false;
  }
  Impl& p = *impl_;
  p.Flush();
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const btVector3& from, const btVector3& to, const Impl& impl, const QueryFilter& filter)
        : ClosestRayResultCallback(from, to), impl(impl), filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl.Accepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
      // a compound reports which child it hit here
      child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
      return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const Impl& impl;
    const QueryFilter& filter;
    int child = -1;
  };
  const float distance = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + direction / length * distance);
  Callback callback(from, to, p, filter);
  p.bullet.rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  const int slot = p.ColliderAt(*callback.m_collisionObject, callback.child);
  if (slot < 0) return false;
  hit.collider = p.colliders[slot].collider;
  hit.point = FromBullet(callback.m_hitPointWorld);
  hit.normal = glm::normalize(FromBullet(callback.m_hitNormalWorld));
  hit.distance = callback.m_closestHitFraction * distance;
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, const QueryFilter& filter) {
  std::vector<Collider*> found;
  if (!(radius > 0.0f)) {
    Log::Error("Physics::OverlapSphere: the radius must be positive");
    return found;
  }
  Impl& p = *impl_;
  p.Flush();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  struct Callback : btCollisionWorld::ContactResultCallback {
    Callback(const Impl& impl, const QueryFilter& filter, const btCollisionObject& probe, std::vector<Collider*>& found)
        : impl(impl), filter(filter), probe(probe), found(found) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl.Accepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
      if (point.getDistance() > 0.0f) return 0.0f;
      const bool probeFirst = a->getCollisionObject() == &probe;
      const int slot = impl.ColliderAt(*(probeFirst ? b : a)->getCollisionObject(), probeFirst ? indexB : indexA);
      if (slot < 0) return 0.0f;
      Collider* collider = impl.colliders[slot].collider;
      if (std::find(found.begin(), found.end(), collider) == found.end()) found.push_back(collider);
      return 0.0f;
    }
    const Impl& impl;
    const QueryFilter& filter;
    const btCollisionObject& probe;
    std::vector<Collider*>& found;
  };
  Callback callback(p, filter, probe, found);
  p.bullet.contactTest(&probe, callback);
  return found;
}

void PhysicsWorld::AddCollider(Collider& collider) { impl_->AddCollider(collider); }
void PhysicsWorld::RemoveCollider(Collider& collider) { impl_->RemoveCollider(collider); }
void PhysicsWorld::ColliderChanged(Collider& collider) { impl_->ColliderChanged(collider); }
void PhysicsWorld::DeliverPendingExits(Collider& collider) { impl_->DeliverPendingExits(collider); }
void PhysicsWorld::AddBody(PhysicsBody& body) { impl_->AddBody(body); }
void PhysicsWorld::RemoveBody(PhysicsBody& body) { impl_->RemoveBody(body); }
void PhysicsWorld::AddVehicle(WheelVehicle& vehicle) { impl_->vehicles.push_back(&vehicle); }
void PhysicsWorld::RemoveVehicle(WheelVehicle& vehicle) { impl_->RemoveVehicle(vehicle); }

btVector3 PhysicsWorld::ToBullet(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion PhysicsWorld::ToBullet(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Vec3 PhysicsWorld::FromBullet(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
Quat PhysicsWorld::FromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine

#pragma once
// What the physics world keeps, shared by its own .cpp files and included by nothing else:
// the slots of the registered colliders and bodies, the trigger pairs and Bullet's world.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

namespace physics_detail {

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

inline LocalPose LocalPoseOf(const Transform& t) { return {t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale()}; }

inline Mat4 LocalMatrix(const LocalPose& pose) {
  return glm::translate(Mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation) * glm::scale(Mat4(1.0f), pose.scale);
}
inline Mat4 LocalMatrix(const Transform& t) { return LocalMatrix(LocalPoseOf(t)); }

inline const Mat4& WorldMatrixOf(const Transform* t) {
  static const Mat4 kIdentity(1.0f);
  return t ? t->WorldMatrix() : kIdentity;
}

// A collider's matrix in the space of its body's transform (identity on the body's own object).
inline Mat4 MatrixBelow(const Transform& t, const Transform& anchor) {
  Mat4 matrix(1.0f);
  for (const Transform* p = &t; p && p != &anchor; p = p->GetParent()) matrix = LocalMatrix(*p) * matrix;
  return matrix;
}

inline bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

struct BodySettings {
  float mass = 0.0f;
  float drag = 0.0f;
  float angularDrag = 0.0f;
  float friction = 0.0f;
  bool usesGravity = false;
  bool kinematic = false;
  bool ambient = false;
  int locked = 0;
  float step = 0.0f;
  friend bool operator==(const BodySettings& a, const BodySettings& b) {
    return Same(a.mass, b.mass) && Same(a.drag, b.drag) && Same(a.angularDrag, b.angularDrag) && Same(a.friction, b.friction) &&
           a.usesGravity == b.usesGravity && a.kinematic == b.kinematic && a.ambient == b.ambient &&
           a.locked == b.locked && a.step == b.step;
  }
};

enum class Phase { Enter, Stay, Exit };

}  // namespace physics_detail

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
    Mat4 matrixBelowBody{1.0f};        // a child shape's place in its body
    Mat4 parentMatrix{1.0f};           // an object's parent's world matrix ...
    physics_detail::LocalPose local;   // ... and its own pose in it
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static collider or trigger
  };

  struct BodySlot {
    PhysicsBody* physicsBody = nullptr;  // null while the slot is free
    std::vector<int> members;            // collider slots, solid and trigger
    std::vector<int> children;           // collider slot of each compound child
    std::vector<WheelVehicle*> vehicles;
    physics_detail::BodySettings applied;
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
    // the object of each side's body where that is not the collider's own, found when the
    // pair began, so that its leave still reaches them once a side is gone
    Ref<SceneObject> aBody;
    Ref<SceneObject> bBody;
  };

  struct Event {
    physics_detail::Phase phase;
    Overlap pair;
  };

  explicit Impl(World& owner);
  ~Impl();

  // --- registry and building (PhysicsWorldRegistry.cpp) ------------------------------------

  template <class Slot>
  static int Allocate(std::vector<Slot>& slots, std::vector<int>& freeSlots);
  void MarkColliderDirty(int index);
  void MarkBodyDirty(int index);
  static int BodyOf(const Collider& collider);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(const Collider& collider);
  void AddBody(PhysicsBody& physicsBody);
  void ClaimColliders(const Transform& transform, const PhysicsBody& physicsBody);
  void RemoveBody(PhysicsBody& physicsBody);
  void RemoveVehicle(WheelVehicle& vehicle);

  std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, const ColliderGeometry& g, const Vec3& scale);
  static btTransform ShapePose(const Mat4& world, const Quat& rotation, const Vec3& center);
  void WakeBodiesNear(const btCollisionObject& object);
  void AddToBroadphase(btCollisionObject& object, int group);
  void RemoveFromBroadphase(btCollisionObject& object);
  void Teardown(int index);
  void Build(int index);
  btVector3 InertiaOf(const BodySlot& slot, float mass) const;
  physics_detail::BodySettings SettingsOf(const PhysicsBody& r) const;
  void ApplySettings(BodySlot& slot);
  void UpdateSettings(BodySlot& slot, bool force);
  void AddToWorld(BodySlot& slot);
  void RemoveFromWorld(BodySlot& slot);
  void RebuildBody(int index);
  void AttachVehicles();
  void Flush();

  // --- transforms (PhysicsWorldTransforms.cpp) ---------------------------------------------

  void SyncBodiesFromTransforms();
  void SyncCollidersFromTransforms();
  void SyncCollider(int i);
  void SyncBodiesToTransforms();

  // --- triggers (PhysicsWorldTriggers.cpp) -------------------------------------------------

  void MatchCarriedTriggers();
  int ColliderAt(const btCollisionObject& object, int child) const;
  Overlap MakeOverlap(int first, int second) const;
  void CollectOverlaps();
  void ComputeEvents();
  void DispatchEvents();
  Ref<SceneObject> BodyObjectOf(int colliderSlot) const;
  void DeliverPendingExits(const Collider& collider);

  // --- queries (PhysicsWorldQueries.cpp) ---------------------------------------------------

  bool Accepts(const btCollisionObject& object, const QueryFilter& filter) const;

  World& world;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics_detail::PairFilter pairFilter;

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

}  // namespace engine

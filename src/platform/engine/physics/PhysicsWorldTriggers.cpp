// Triggers and contacts: after each step the pairs that touch are compared with those of
// the step before, and enter / stay / leave go to the behaviours on both sides.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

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
    if (!object || !object->HasTriggerListeners() || !otherCollider || !self.Get() || i >= object->Components().size()) return;
    Behaviour* behaviour = object->Components()[i]->TriggerListener();
    if (behaviour && behaviour->IsRunning()) Notify(phase, *behaviour, *otherCollider);
  }
}

// `self`'s side of a pair: its own object, then the object of its body if that is another one.
void Deliver(Phase phase, const Ref<Collider>& self, const Ref<SceneObject>& selfBody, const Ref<Collider>& other) {
  Collider* collider = self.Get();
  if (!collider) return;
  if (SceneObject& own = collider->GetSceneObject(); own.HasTriggerListeners())
    DeliverToObject(phase, Ref<SceneObject>(&own), self, other);
  if (!selfBody.Id().IsNull()) DeliverToObject(phase, selfBody, self, other);
}

template <class Pair>
void DeliverPair(Phase phase, const Pair& pair) {
  Deliver(phase, pair.a, pair.aBody, pair.b);
  Deliver(phase, pair.b, pair.bBody, pair.a);
}

}  // namespace

// A trigger carried by a body sleeps with it: a pair of two sleepers keeps its last state
// (Bullet leaves its contacts as they were), and anything awake still meets it.
void PhysicsWorld::Impl::MatchCarriedTriggers() {
  for (const BodySlot& slot : bodies) {
    if (!slot.physicsBody) continue;
    const int state = slot.body->isActive() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
    for (const int member : slot.members) {
      btCollisionObject* trigger = colliders[member].object.get();
      if (trigger && trigger->getActivationState() != state) trigger->forceActivationState(state);
    }
  }
}

int PhysicsWorld::Impl::ColliderAt(const btCollisionObject& object, int child) const {
  if (object.getUserIndex() >= 0) return object.getUserIndex();
  const int body = object.getUserIndex2();
  if (body < 0 || body >= static_cast<int>(bodies.size())) return -1;
  const std::vector<int>& children = bodies[body].children;
  return child >= 0 && child < static_cast<int>(children.size()) ? children[child] : -1;
}

Ref<SceneObject> PhysicsWorld::Impl::BodyObjectOf(int colliderSlot) const {
  const ColliderSlot& slot = colliders[colliderSlot];
  if (slot.body < 0) return {};
  SceneObject& bodyObject = bodies[slot.body].physicsBody->GetSceneObject();
  return &bodyObject != &slot.collider->GetSceneObject() ? Ref<SceneObject>(&bodyObject) : Ref<SceneObject>();
}

PhysicsWorld::Impl::Overlap PhysicsWorld::Impl::MakeOverlap(int first, int second) const {
  const int low = std::min(first, second);
  const int high = std::max(first, second);
  return {(std::uint64_t(low) << 32) | std::uint32_t(high), colliders[low].collider, colliders[high].collider,
          BodyObjectOf(low), BodyObjectOf(high)};
}

// The narrow phase keeps a manifold for every touching pair, triggers included (they only
// skip the contact response); a pair overlaps when a point of it has penetrated.
void PhysicsWorld::Impl::CollectOverlaps() {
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

void PhysicsWorld::Impl::ComputeEvents() {
  events.clear();
  for (const Overlap& overlap : pendingExits) events.push_back({Phase::Exit, overlap});
  pendingExits.clear();
  std::size_t was = 0;
  std::size_t now = 0;
  while (was < overlaps.size() || now < current.size()) {
    if (now == current.size() || (was < overlaps.size() && overlaps[was].key < current[now].key)) {
      events.push_back({Phase::Exit, overlaps[was]});
      ++was;
    } else if (was == overlaps.size() || current[now].key < overlaps[was].key) {
      events.push_back({Phase::Enter, current[now]});
      ++now;
    } else {
      events.push_back({Phase::Stay, current[now]});
      ++was;
      ++now;
    }
  }
  overlaps.swap(current);
}

void PhysicsWorld::Impl::DispatchEvents() {
  // handlers may end pairs (they wait for the next step), never touch this list
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event event = events[i];
    DeliverPair(event.phase, event.pair);
  }
}

void PhysicsWorld::Impl::DeliverPendingExits(const Collider& collider) {
  const ObjectId id = collider.Id();
  const auto involves = [id](const Overlap& o) { return o.a.Id() == id || o.b.Id() == id; };
  if (std::none_of(pendingExits.begin(), pendingExits.end(), involves)) return;
  std::vector<Overlap> now;
  std::copy_if(pendingExits.begin(), pendingExits.end(), std::back_inserter(now), involves);
  std::erase_if(pendingExits, involves);
  for (const Overlap& overlap : now) DeliverPair(Phase::Exit, overlap);
}

}  // namespace engine

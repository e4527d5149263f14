/*
 * Reaches the component registered as "QuestObjects" by type name and runs its operations by name,
 * so this code needs no header of that class. The lookup is repeated on every call and nothing is
 * cached, so a scene change leaves no stale pointer here.
 */
#include "game/player/QuestObjectsLink.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace game::QuestObjectsLink {

namespace {

constexpr const char* kType = "QuestObjects";

/// The holder in a loaded scene (never a template in staging), preferring an active one.
engine::Component* FindHolder() {
  engine::Component* found = nullptr;
  for (const auto& object : engine::World::Current().Objects()) {
    // Objects already being destroyed are passed over too.
    if (object->GetScene() == engine::World::kStagingScene || object->IsBeingDestroyed()) continue;
    engine::Component* holder = object->GetComponentByTypeName(kType);
    if (!holder) continue;
    if (object->IsActiveInHierarchy()) return holder;
    // Remembers the first inactive holder as a fallback: with inactive A before active B the
    // result is B, and without B it is A.
    if (!found) found = holder;
  }
  if (!found) engine::Log::Error("QuestObjects Is Not Initialized");
  return found;
}

void Call(const char* operation) {
  engine::Component* holder = FindHolder();
  if (!holder) return;
  const engine::OperationInfo* info = holder->Type() ? holder->Type()->FindOperation(operation) : nullptr;
  // The invoke below passes an empty argument, so an operation that expects one is refused.
  if (!info || info->argument != engine::ArgumentKind::None) {
    engine::Log::Error(std::string("QuestObjects has no operation ") + operation);
    return;
  }
  info->invoke(*holder, {});
}

}  // namespace

void DisableAllObjects() { Call("DisableAllObjects"); }

void EnableAllObjects() { Call("EnableAllObjects"); }

void SetSixthChildActive(bool active) {
  engine::Component* holder = FindHolder();
  if (!holder) return;
  // GetChild reports a holder with fewer children
  if (engine::Transform* child = holder->GetTransform().GetChild(5)) child->GetGameObject().SetActive(active);
}

}  // namespace game::QuestObjectsLink

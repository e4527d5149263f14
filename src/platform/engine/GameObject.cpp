/*
 * Finds scene objects, switches them on or off, attaches components and passes on destroy
 * requests. Object lookups return only objects that are active in the hierarchy. An object keeps
 * its own flags and component list, while the current world is told when either changes and does
 * the queuing for destruction.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace engine {

GameObject::GameObject(std::string name, SceneId scene) : name_(std::move(name)), scene_(scene) {}

GameObject& GameObject::Create(std::string name) { return World::Current().CreateObject(std::move(name)); }

GameObject* GameObject::Find(std::string_view nameOrPath) {
  World& world = World::Current();
  // A slash selects the path lookup: "Canvas/Pause Panel" goes to the world's path search, while
  // "Pause Panel" is compared with object names, where the first active match wins.
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* found = world.FindByPath(nameOrPath);
    return found && found->IsActiveInHierarchy() ? found : nullptr;
  }
  for (const auto& object : world.Objects())
    if (object->IsActiveInHierarchy() && object->GetName() == nameOrPath) return object.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (const auto& object : World::Current().Objects())
    if (object->IsActiveInHierarchy() && object->CompareTag(tag)) return object.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  for (const auto& object : World::Current().Objects())
    if (object->IsActiveInHierarchy() && object->CompareTag(tag)) found.push_back(object.get());
  return found;
}

void GameObject::SetActive(bool active) {
  // Neither case changes the flag or notifies the world: an equal value is written over itself,
  // and an object queued for destruction keeps the value it had.
  if (activeSelf_ == active || destroyQueued_) {
    activeSelf_ = destroyQueued_ ? activeSelf_ : active;
    return;
  }
  activeSelf_ = active;
  World::Current().OnActiveChanged(*this);
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
  // A component attached without type information has no name to compare, so it is skipped.
  for (const auto& component : components_)
    if (component->Type() && component->Type()->name == typeName) return component.get();
  return nullptr;
}

Component& GameObject::AddComponent(const TypeInfo& type) { return Attach(type.create(), &type, type.callbacks); }

Component& GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type, CallbackMask callbacks) {
  // Stays valid after the move into components_, since only the owning pointer moves, not the
  // component.
  Component& ref = *component;
  ref.owner_ = this;
  ref.type_ = type;
  if (auto* behaviour = dynamic_cast<Behaviour*>(&ref)) behaviour->callbacks_ = callbacks;
  components_.push_back(std::move(component));
  // Comes last so that the world sees a component that is in the list with its owner, type and
  // callback mask set.
  World::Current().OnComponentAttached(*this, ref);
  return ref;
}

void Destroy(GameObject* object) {
  if (!object) {
    Log::Error("Destroy called with a missing object");
    return;
  }
  World::Current().QueueDestroy(*object);
}

void Destroy(Component* component) {
  if (!component) {
    Log::Error("Destroy called with a missing component");
    return;
  }
  World::Current().QueueDestroy(*component);
}

void DontDestroyOnLoad(GameObject& object) { World::Current().MoveToPersistentScene(object); }

}  // namespace engine

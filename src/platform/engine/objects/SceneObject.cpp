/*
 * Creates, finds, switches and destroys scene objects, handing the structural work to the current
 * World. Lookups walk the world's object list in its order and pass over objects inactive in the
 * hierarchy. Components are wired to their owner, type and callbacks here before the world hears
 * of them, and destruction is queued there.
 */
#include "platform/engine/objects/SceneObject.h"

#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/trace/Log.h"

namespace engine {

SceneObject::SceneObject(std::string name, SceneId scene) : name_(std::move(name)), scene_(scene) {}

SceneObject& SceneObject::Create(std::string name) { return World::Current().CreateObject(std::move(name)); }

SceneObject* SceneObject::Find(std::string_view nameOrPath) {
  World& world = World::Current();
  // A slash selects the path lookup, so an object whose own name contains one is not matched by
  // name. An inactive object found by path gives nullptr, without a search for another match.
  if (nameOrPath.find('/') != std::string_view::npos) {
    SceneObject* found = world.FindByPath(nameOrPath);
    return found && found->IsActiveInHierarchy() ? found : nullptr;
  }
  for (const auto& object : world.Objects())
    if (object->IsActiveInHierarchy() && object->GetName() == nameOrPath) return object.get();
  return nullptr;
}

SceneObject* SceneObject::FirstTagged(std::string_view tag) {
  for (const auto& object : World::Current().Objects())
    if (object->IsActiveInHierarchy() && object->HasTag(tag)) return object.get();
  return nullptr;
}

std::vector<SceneObject*> SceneObject::ObjectsTagged(std::string_view tag) {
  std::vector<SceneObject*> found;
  for (const auto& object : World::Current().Objects())
    if (object->IsActiveInHierarchy() && object->HasTag(tag)) found.push_back(object.get());
  return found;
}

void SceneObject::SetActive(bool active) {
  // Once destruction is queued the flag keeps its value and the world is not told.
  if (activeSelf_ == active || destroyQueued_) {
    activeSelf_ = destroyQueued_ ? activeSelf_ : active;
    return;
  }
  activeSelf_ = active;
  World::Current().OnActiveChanged(*this);
}

Component* SceneObject::GetByTypeName(std::string_view typeName) const {
  for (const auto& component : components_)
    if (component->Type() && component->Type()->name == typeName) return component.get();
  return nullptr;
}

Component& SceneObject::Add(const TypeInfo& type) { return Attach(type.create(), &type, type.callbacks); }

Component& SceneObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type, CallbackMask callbacks) {
  Component& ref = *component;
  // Owner, type and callbacks must be in place before OnComponentAttached, since OnCreate may run
  // at once and call Get, which goes through owner_.
  ref.owner_ = this;
  ref.type_ = type;
  if (auto* behaviour = dynamic_cast<Behaviour*>(&ref)) {
    behaviour->callbacks_ = callbacks;
    if (callbacks.triggers) {
      ref.triggerListener_ = behaviour;
      ++triggerListeners_;
    }
  }
  // Moving the pointer leaves the component where it is, so ref stays valid.
  components_.push_back(std::move(component));
  World::Current().OnComponentAttached(*this, ref);
  return ref;
}

void Destroy(SceneObject* object) {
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

void KeepAcrossScenes(SceneObject& object) { World::Current().MoveToPersistentScene(object); }

}  // namespace engine

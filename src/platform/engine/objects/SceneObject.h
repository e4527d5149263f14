#pragma once
// Scene objects: a name, a tag, an active flag, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Transform.h"

namespace engine {

using SceneId = int;

class SceneObject : public EngineObject {
 public:
  /// Creates an active, untagged object at the root of the active scene.
  static SceneObject& Create(std::string name);
  /// Finds an active object by name or by a path from the scene root ("Canvas/Pause Panel").
  static SceneObject* Find(std::string_view nameOrPath);
  /// The first active object with this tag, or nullptr.
  static SceneObject* FirstTagged(std::string_view tag);
  /// Every active object with this tag.
  static std::vector<SceneObject*> ObjectsTagged(std::string_view tag);

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& GetTag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool HasTag(std::string_view tag) const { return tag_ == tag; }

  bool IsActiveSelf() const { return activeSelf_; }
  bool IsActiveInHierarchy() const { return activeInHierarchy_; }
  /// Switches the object on or off; its behaviours and those of its children follow.
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  SceneId GetScene() const { return scene_; }
  bool IsBeingDestroyed() const { return destroyQueued_; }

  /// The first component of type T on this object, or nullptr.
  template <class T>
  T* Get() const {
    for (const auto& component : components_)
      if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    return nullptr;
  }
  /// Every component of type T on this object.
  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> found;
    for (const auto& component : components_)
      if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    return found;
  }
  /// Searches this object, then its children depth first.
  template <class T>
  T* FindInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = Get<T>()) return own;
    for (Transform* child : transform_.Children())
      if (T* found = child->GetSceneObject().FindInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  /// Searches this object, then its ancestors.
  template <class T>
  T* FindInParents() const {
    for (const Transform* t = &transform_; t; t = t->GetParent())
      if (T* found = t->GetSceneObject().Get<T>()) return found;
    return nullptr;
  }
  /// The component registered under `typeName` ("PhysicsBody"), or nullptr.
  Component* GetByTypeName(std::string_view typeName) const;

  /// Adds a component; on an active object a behaviour hears OnCreate (and OnEnable, if enabled) at once.
  template <class T>
  T& Add();
  /// Adds a component of a registered type.
  Component& Add(const TypeInfo& type);

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  /// Whether a behaviour here handles trigger notices: the physics skips the others' pairs
  /// (a parked car's trigger on the street) without looking at their components.
  bool HasTriggerListeners() const { return triggerListeners_ > 0; }

 private:
  friend class World;
  friend class Transform;
  SceneObject(std::string name, SceneId scene);
  Component& Attach(std::unique_ptr<Component> component, const TypeInfo* type, CallbackMask callbacks);

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyQueued_ = false;
  SceneId scene_;
  std::size_t storeIndex_ = 0;
  std::size_t stagingSlot_ = 0;  // index in the world's staging roots while it is one
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
  int triggerListeners_ = 0;
};

template <class T>
T* Component::Get() const {
  return owner_->Get<T>();
}

/// The first component of type T on the object of `owner`, found once and then held: a
/// behaviour that reaches it every physics step makes no search. Searched again once the
/// held one is gone (or while there is none).
template <class T>
class ComponentLink {
 public:
  T* Get(const Component& owner) {
    if (T* held = held_.Get()) return held;
    T* found = owner.Get<T>();
    held_ = found;
    return found;
  }

 private:
  Ref<T> held_;
};

const TypeInfo* FindTypeFor(const std::type_info& type);

template <class T>
T& SceneObject::Add() {
  static_assert(std::is_base_of_v<Component, T>);
  CallbackMask callbacks;
  if constexpr (std::is_base_of_v<Behaviour, T>) callbacks = Behaviour::CallbacksOf<T>();
  return static_cast<T&>(Attach(std::make_unique<T>(), FindTypeFor(typeid(T)), callbacks));
}

/// Queues the object (with its children) or the component for destruction at the end of the frame.
void Destroy(SceneObject* object);
void Destroy(Component* component);
/// Moves a root object (with its children) to the scene that survives scene loads.
void KeepAcrossScenes(SceneObject& object);

}  // namespace engine

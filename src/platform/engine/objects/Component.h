#pragma once
// Components and behaviours: what scene objects are made of.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/engine/objects/Handle.h"
#include "platform/engine/time/Routine.h"

namespace engine {

class SceneObject;
class Behaviour;
class Transform;
class Collider;
struct TypeInfo;

/// Anything attached to a scene object. Destroyed with its object.
class Component : public EngineObject {
 public:
  ~Component() override;

  SceneObject& GetSceneObject() const { return *owner_; }
  Transform& GetTransform() const;
  /// The registered type name ("PhysicsBody", "GameManager"), or "" for unregistered types.
  const std::string& TypeName() const;
  const TypeInfo* Type() const { return type_; }

  /// The first component of type T on the same object, or nullptr.
  template <class T>
  T* Get() const;

  /// A field was set from outside while the component lives (a script's set line): those
  /// who only look at their fields when told can catch up here.
  virtual void OnFieldSet() {}

  /// This component as a behaviour whose type handles trigger notices, else nullptr: the
  /// physics asks every step for every touching pair, so no cast is made there.
  Behaviour* TriggerListener() const { return triggerListener_; }

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  Behaviour* triggerListener_ = nullptr;
};

/// Which callbacks a behaviour type overrides; only those are dispatched.
struct CallbackMask {
  bool update = false;
  bool physicsStep = false;
  bool afterFrame = false;
  bool triggers = false;  // any of enter, stay and leave
};

/// A component with an enabled flag and the lifecycle callbacks, called by the world in
/// this order: OnCreate (once, first time the object is active), OnEnable, Start (once, before
/// the first update), then each frame OnPhysicsStep, Update, OnAfterFrame; OnDisable when it or
/// its object is switched off; OnDestroy (only if OnCreate ran) when it is destroyed.
class Behaviour : public Component {
 public:
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  bool IsRunning() const;

  /// Runs the routine at once up to its first wait; it then resumes frame by frame until it
  /// ends or this behaviour's object is deactivated or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  /// Calls `action` once, `seconds` of scaled time from now (stops with the object like a routine).
  void CallLater(std::function<void()> action, float seconds);

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnPhysicsStep() {}
  virtual void OnAfterFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnEnterTrigger(Collider& /*other*/) {}
  virtual void OnStayInTrigger(Collider& /*other*/) {}
  virtual void OnLeaveTrigger(Collider& /*other*/) {}
  /// Application pause (true) and resume (false).
  virtual void OnAppPaused(bool /*paused*/) {}

  template <class T>
  static CallbackMask CallbacksOf() {
    using TriggerCallback = void (Behaviour::*)(Collider&);
    return {!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>,
            !std::is_same_v<decltype(&T::OnPhysicsStep), void (Behaviour::*)()>,
            !std::is_same_v<decltype(&T::OnAfterFrame), void (Behaviour::*)()>,
            !std::is_same_v<decltype(&T::OnEnterTrigger), TriggerCallback> ||
                !std::is_same_v<decltype(&T::OnStayInTrigger), TriggerCallback> ||
                !std::is_same_v<decltype(&T::OnLeaveTrigger), TriggerCallback>};
  }

 private:
  friend class World;
  friend class SceneObject;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool running_ = false;  // OnEnable delivered and OnDisable not yet
  bool startQueued_ = false;
  CallbackMask callbacks_;
  int updateSlot_ = -1;
  int physicsStepSlot_ = -1;
  int afterFrameSlot_ = -1;
};

}  // namespace engine

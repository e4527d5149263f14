#pragma once
// Weak, generation-checked handles to scene objects and components.
//
// Every engine object owns a slot in one table; destroying it bumps the slot's
// generation, so a handle taken earlier reads as empty even after the slot is reused.
#include <cstdint>
#include <type_traits>

#include "platform/engine/trace/Log.h"

namespace engine {

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is the null id

  bool IsNull() const { return generation == 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

/// Base of everything a handle can point at (scene objects and components).
class EngineObject {
 public:
  EngineObject();
  virtual ~EngineObject();
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;

  ObjectId Id() const { return id_; }

 private:
  ObjectId id_;
};

/// The object a live id names, or nullptr once it is destroyed.
EngineObject* ResolveObject(ObjectId id);

/// Number of live engine objects (for leak checks in tests).
std::size_t LiveObjectCount();

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? target->Id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  /// The target, or nullptr when it never existed or was destroyed.
  T* Get() const { return static_cast<T*>(ResolveObject(id_)); }
  explicit operator bool() const { return Get() != nullptr; }
  /// Dereferencing an empty handle is a programmer error; check first where it can be empty.
  T* operator->() const {
    T* target = Get();
    ENGINE_ASSERT(target != nullptr);
    return target;
  }
  T& operator*() const { return *operator->(); }

  ObjectId Id() const { return id_; }
  /// Points the handle at another id (used when copies remap their references).
  void Reset(ObjectId id) { id_ = id; }
  void Reset() { id_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

 private:
  ObjectId id_;
};

}  // namespace engine

#pragma once
// Calls bound in content: a button's click list or a scene event list. Each call names a
// target object, a component type on it, one of the type's public operations and at most
// one argument. The pseudo component "SceneObject" offers "SetActive" (bool).
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/objects/TypeRegistry.h"

namespace engine {

struct BoundCall {
  Ref<SceneObject> target;
  std::string component;
  std::string operation;
  Argument argument;

  /// Runs the call; a missing target, component or operation is one error line.
  void Run() const;
};

/// The argument kind `component.operation` takes when bound ("SceneObject" offers SetActive),
/// and for an Enum argument its value names; false with `reason` set when no such call can be bound.
bool FindBoundOperation(const std::string& component, const std::string& operation, ArgumentKind& kind,
                        std::string& reason, std::vector<std::string>* enumNames = nullptr);
/// The value of `name` among an Enum argument's names; false with `reason` listing them.
bool ParseEnumArgument(const std::vector<std::string>& names, const std::string& name, int& value,
                       std::string& reason);

class SceneEvent {
 public:
  /// Runs the bound calls in order, then the handlers added from code.
  void Run() const;
  void AddHandler(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
  void RemoveAllHandlers() { handlers_.clear(); }

  std::vector<BoundCall>& Calls() { return calls_; }
  const std::vector<BoundCall>& Calls() const { return calls_; }

 private:
  friend struct FieldCodec<SceneEvent>;
  std::vector<BoundCall> calls_;
  // handlers from code are not copied with the object: they belong to the caller
  struct Handlers {
    std::vector<std::function<void()>> list;
    Handlers() = default;
    Handlers(const Handlers&) {}
    Handlers& operator=(const Handlers&) { return *this; }
    auto begin() const { return list.begin(); }
    auto end() const { return list.end(); }
    void push_back(std::function<void()> f) { list.push_back(std::move(f)); }
    void clear() { list.clear(); }
  } handlers_;
};

template <>
struct FieldCodec<BoundCall> {
  static void Read(const Json& json, BoundCall& value, FieldReader& reader);
  static Json Write(const BoundCall& value);
  static void VisitRefs(BoundCall& value, const RefVisitor& visit);
};

/// A scene event is written as its list of bound calls.
template <>
struct FieldCodec<SceneEvent> {
  static void Read(const Json& json, SceneEvent& value, FieldReader& reader) {
    FieldCodec<std::vector<BoundCall>>::Read(json, value.calls_, reader);
  }
  static Json Write(const SceneEvent& value) { return FieldCodec<std::vector<BoundCall>>::Write(value.calls_); }
  static void VisitRefs(SceneEvent& value, const RefVisitor& visit) {
    FieldCodec<std::vector<BoundCall>>::VisitRefs(value.calls_, visit);
  }
};

}  // namespace engine

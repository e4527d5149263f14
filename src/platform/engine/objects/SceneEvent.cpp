/*
 * Runs calls that content binds by name to a target object, a component type and an operation, and
 * converts them from and to JSON. Reading looks the operation up in the type registry to learn
 * which argument it takes, then defers checks on other objects to the reader. Running looks
 * everything up again on the live target, so a target or component that has gone is logged and
 * skipped. An event runs its bound calls first and then its handlers.
 */
#include "platform/engine/objects/SceneEvent.h"

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/trace/Log.h"

namespace engine {

namespace {
// Not looked up in the registry: this name addresses the scene object itself, so lookup, reading
// and running each treat it separately.
constexpr const char* kObjectPseudoType = "SceneObject";

std::string Describe(const BoundCall& call) { return call.component + "." + call.operation; }
}  // namespace

// On success `kind` is set and `reason` is left alone; on failure it is the other way round.
// `enumNames` may be null, and is filled only for operations of registered types.
bool FindBoundOperation(const std::string& component, const std::string& operation, ArgumentKind& kind,
                        std::string& reason, std::vector<std::string>* enumNames) {
  if (component == kObjectPseudoType) {
    if (operation == "SetActive") {
      kind = ArgumentKind::Bool;
      return true;
    }
    reason = "SceneObject has no bindable operation \"" + operation + "\" (only SetActive)";
    return false;
  }
  const TypeInfo* type = TypeRegistry::Get().Find(component);
  if (!type) {
    reason = "unknown component type \"" + component + "\"";
    return false;
  }
  const OperationInfo* info = type->FindOperation(operation);
  if (!info) {
    reason = component + " has no public operation \"" + operation + "\"";
    return false;
  }
  kind = info->argument;
  if (enumNames) *enumNames = info->enumNames;
  return true;
}

// The position in `names` is the value: with "TopLeft" and "TopCenter" listed first, "TopCenter"
// gives 1. The match is exact, including case, and on failure `value` keeps what it held while
// `reason` lists the choices.
bool ParseEnumArgument(const std::vector<std::string>& names, const std::string& name, int& value,
                       std::string& reason) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      value = static_cast<int>(i);
      return true;
    }
  }
  reason = "\"" + name + "\" is not one of";
  for (std::size_t i = 0; i < names.size(); ++i) reason += (i == 0 ? " " : ", ") + names[i];
  return false;
}

void BoundCall::Run() const {
  SceneObject* object = target.Get();
  if (!object) {
    Log::Error("bound call " + Describe(*this) + ": the target object is missing");
    return;
  }
  if (component == kObjectPseudoType) {
    // std::get throws if the variant holds another type, so a call built in code must store a bool
    // here, as reading does for this operation.
    object->SetActive(std::get<bool>(argument));
    return;
  }
  Component* found = object->GetByTypeName(component);
  if (!found) {
    Log::Error("bound call " + Describe(*this) + ": \"" + object->GetName() + "\" has no " + component);
    return;
  }
  const OperationInfo* info = found->Type()->FindOperation(operation);
  if (!info) {
    Log::Error("bound call " + Describe(*this) + ": no such operation");
    return;
  }
  // The object argument is a weak handle and may have emptied since loading; checking it here
  // keeps the operation from being invoked with an empty one.
  if (info->argument == ArgumentKind::Object && !std::get<Ref<SceneObject>>(argument)) {
    Log::Error("bound call " + Describe(*this) + ": the argument object is missing");
    return;
  }
  info->invoke(*found, argument);
}

// Bound calls come first, in stored order, so handlers see their effects.
void SceneEvent::Run() const {
  for (const auto& call : calls_) call.Run();
  // a handler may add handlers; run the ones present now
  const auto handlers = handlers_.list;
  for (const auto& handler : handlers) handler();
}

void FieldCodec<BoundCall>::Read(const Json& json, BoundCall& value, FieldReader& reader) {
  if (!json.is_object()) {
    reader.Error("expected a bound call {\"target\", \"component\", \"operation\", \"argument\"}");
    return;
  }
  // Unknown keys are each reported without ending the read, so one pass can show several mistakes.
  for (const auto& [key, member] : json.items()) {
    if (key != "target" && key != "component" && key != "operation" && key != "argument") {
      FieldReader::Scope scope(reader, key);
      reader.Error("unknown key \"" + key + "\" in a bound call");
    }
  }
  // The lookups below need these three strings, so the first one that is absent, not a string or
  // empty ends the read.
  for (const char* key : {"target", "component", "operation"}) {
    if (!json.contains(key) || !json[key].is_string() || json[key].get<std::string>().empty()) {
      FieldReader::Scope scope(reader, key);
      reader.Error(std::string("a bound call needs a \"") + key + "\" string");
      return;
    }
  }
  value.component = json["component"].get<std::string>();
  value.operation = json["operation"].get<std::string>();
  ArgumentKind kind = ArgumentKind::None;
  std::string reason;
  std::vector<std::string> enumNames;
  if (!FindBoundOperation(value.component, value.operation, kind, reason, &enumNames)) {
    FieldReader::Scope scope(reader, "operation");
    reader.Error(reason);
    return;
  }
  {
    FieldReader::Scope scope(reader, "target");
    FieldCodec<Ref<SceneObject>>::Read(json["target"], value.target, reader);
    // Copied so that the deferred check captures the name by value and does not depend on the call
    // still being in place.
    const std::string component = value.component;
    if (component != kObjectPseudoType) {
      // the target must carry the component the call names
      reader.DeferReference(json["target"].get<std::string>(), [component](SceneObject& target) -> std::string {
        return target.GetByTypeName(component) ? "" : MissingComponentReason(target, component);
      });
    }
  }
  FieldReader::Scope scope(reader, "argument");
  // A missing argument becomes null, so an operation without arguments accepts both an absent key
  // and an explicit null, while the other kinds report or handle null in their own branch.
  const Json argument = json.contains("argument") ? json["argument"] : Json();
  switch (kind) {
    case ArgumentKind::None:
      if (!argument.is_null()) reader.Error(Describe(value) + " takes no argument");
      value.argument = std::monostate{};
      break;
    case ArgumentKind::Int: {
      int v = 0;
      FieldCodec<int>::Read(argument, v, reader);
      value.argument = v;
      break;
    }
    case ArgumentKind::Float: {
      float v = 0;
      FieldCodec<float>::Read(argument, v, reader);
      value.argument = v;
      break;
    }
    case ArgumentKind::Bool: {
      bool v = false;
      FieldCodec<bool>::Read(argument, v, reader);
      value.argument = v;
      break;
    }
    case ArgumentKind::String: {
      std::string v;
      FieldCodec<std::string>::Read(argument, v, reader);
      value.argument = v;
      break;
    }
    case ArgumentKind::Enum: {
      // Enum arguments are stored as a plain int, the same variant type as Int; the name is not
      // kept, and after an error the value is 0.
      int v = 0;
      if (!argument.is_string()) reader.Error(Describe(value) + " takes a value name");
      else if (!ParseEnumArgument(enumNames, argument.get<std::string>(), v, reason)) reader.Error(reason);
      value.argument = v;
      break;
    }
    case ArgumentKind::Object: {
      // Starts as an empty handle, so the argument already has the right variant type if the path
      // is never resolved.
      value.argument = Ref<SceneObject>();
      std::string path;
      if (!ReadPath(argument, path, reader)) {
        reader.Error(Describe(value) + " needs an object path argument");
        break;
      }
      // The callback writes through a reference to `value`, so the call must stay at the same
      // address until the reader has resolved its deferred references.
      reader.DeferReference(path, [&value](SceneObject& target) -> std::string {
        value.argument = Ref<SceneObject>(&target);
        return {};
      });
      break;
    }
  }
}

// An int argument may be a number or an enum value, and only the operation's registration tells
// which. A stored 1 for names starting "TopLeft", "TopCenter" is written as "TopCenter"; if the
// lookup fails or the value is outside the names, the number itself is written.
Json FieldCodec<BoundCall>::Write(const BoundCall& value) {
  Json call = {{"target", WritePath(value.target.Get())}, {"component", value.component}, {"operation", value.operation}};
  ArgumentKind kind = ArgumentKind::None;
  std::string reason;
  std::vector<std::string> enumNames;
  const int* number = std::get_if<int>(&value.argument);
  if (number && FindBoundOperation(value.component, value.operation, kind, reason, &enumNames) &&
      kind == ArgumentKind::Enum && *number >= 0 && *number < static_cast<int>(enumNames.size())) {
    call["argument"] = enumNames[static_cast<std::size_t>(*number)];
    return call;
  }
  // An empty argument adds no key at all, which reading accepts for operations that take none;
  // object handles are written as paths.
  std::visit(
      [&call](const auto& argument) {
        using A = std::decay_t<decltype(argument)>;
        if constexpr (std::is_same_v<A, Ref<SceneObject>>) call["argument"] = WritePath(argument.Get());
        else if constexpr (!std::is_same_v<A, std::monostate>) call["argument"] = argument;
      },
      value.argument);
  return call;
}

// Both the target and an object argument must pass through the visitor; if either were left out, a
// copied call would keep pointing at the object of the original.
void FieldCodec<BoundCall>::VisitRefs(BoundCall& value, const RefVisitor& visit) {
  value.target.Reset(visit(value.target.Id()));
  if (auto* object = std::get_if<Ref<SceneObject>>(&value.argument)) object->Reset(visit(object->Id()));
}

}  // namespace engine

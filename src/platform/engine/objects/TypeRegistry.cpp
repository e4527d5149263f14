/*
 * Keeps the descriptions of registered component types and finds them by name or by C++ type.
 * Searches are linear and give nullptr when nothing matches.
 */
#include "platform/engine/objects/TypeRegistry.h"

#include <algorithm>

#include "platform/engine/trace/Log.h"

namespace engine {

const char* ArgumentKindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::None: return "no argument";
    case ArgumentKind::Int: return "a whole number";
    case ArgumentKind::Float: return "a number";
    case ArgumentKind::Bool: return "true or false";
    case ArgumentKind::String: return "a string";
    case ArgumentKind::Object: return "an object path";
    case ArgumentKind::Enum: return "a value name";
  }
  return "no argument";
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == fieldName; });
  // Points into the vector, so it holds only until that list grows or the TypeInfo goes away.
  return it == fields.end() ? nullptr : &*it;
}

const PropertyInfo* TypeInfo::FindProperty(std::string_view propertyName) const {
  auto it = std::find_if(properties.begin(), properties.end(), [&](const PropertyInfo& p) { return p.name == propertyName; });
  return it == properties.end() ? nullptr : &*it;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
  auto it = std::find_if(operations.begin(), operations.end(),
                         [&](const OperationInfo& o) { return o.name == operationName; });
  return it == operations.end() ? nullptr : &*it;
}

TypeRegistry& TypeRegistry::Get() {
  // Built on the first call, so static registrars in other source files can use it whatever their
  // order of initialization.
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = std::find_if(types_.begin(), types_.end(), [&](const auto& t) { return t->name == name; });
  return it == types_.end() ? nullptr : it->get();
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) const {
  // Compares the type_info objects, not their addresses, which may differ for one type.
  auto it = std::find_if(types_.begin(), types_.end(), [&](const auto& t) { return *t->cppType == type; });
  return it == types_.end() ? nullptr : it->get();
}

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  ENGINE_ASSERT(Find(info->name) == nullptr);
  types_.push_back(std::move(info));
  // The entries are held by pointer, so this reference survives growth of the list.
  return *types_.back();
}

// An unregistered type gives nullptr; SceneObject::Add<T> still attaches such a component, but
// GetByTypeName passes over it.
const TypeInfo* FindTypeFor(const std::type_info& type) { return TypeRegistry::Get().Find(type); }

}  // namespace engine

#pragma once
// The registry of component types: how each is created, which fields the content files
// may set and which public operations scene bindings may call.
//
//   void GameManager::Describe(TypeBuilder<GameManager>& t) {
//     t.Field("PanelDelay", &GameManager::PanelDelay);
//     t.Operation("ShowPanel", &GameManager::ShowPanel);
//   }
//   ENGINE_REGISTER_COMPONENT(GameManager)
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/engine/content/FieldCodec.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/EnumNames.h"

namespace engine {

class SceneObject;

/// The argument of a bound call: nothing, or one int, float, bool, string or object; a named
/// enumeration value is held as its int.
using Argument = std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>>;
enum class ArgumentKind { None, Int, Float, Bool, String, Object, Enum };
const char* ArgumentKindName(ArgumentKind kind);

struct OperationInfo {
  std::string name;
  ArgumentKind argument = ArgumentKind::None;
  /// The value names an Enum argument is given by (value 0 first).
  std::vector<std::string> enumNames;
  std::function<void(Component& component, const Argument& argument)> invoke;
};

/// A value a component reports but content does not set (an animator's current state).
struct PropertyInfo {
  std::string name;
  std::function<Json(Component& component)> read;
};

struct TypeInfo {
  std::string name;
  const std::type_info* cppType = nullptr;
  std::function<std::unique_ptr<Component>()> create;
  /// The address the field descriptors work on (the component as its own type).
  void* (*fieldBase)(Component&) = nullptr;
  CallbackMask callbacks;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::vector<PropertyInfo> properties;

  const FieldInfo* FindField(std::string_view fieldName) const;
  const PropertyInfo* FindProperty(std::string_view propertyName) const;
  const OperationInfo* FindOperation(std::string_view operationName) const;
};

namespace detail {
template <class T, class Arg>
constexpr ArgumentKind KindOf() {
  using A = std::remove_cvref_t<Arg>;
  if constexpr (std::is_same_v<A, int>) return ArgumentKind::Int;
  else if constexpr (std::is_same_v<A, float>) return ArgumentKind::Float;
  else if constexpr (std::is_same_v<A, bool>) return ArgumentKind::Bool;
  else if constexpr (std::is_same_v<A, std::string>) return ArgumentKind::String;
  else if constexpr (std::is_same_v<A, SceneObject*>) return ArgumentKind::Object;
  else if constexpr (NamedEnum<A>) return ArgumentKind::Enum;
  else static_assert(sizeof(T) == 0,
                     "bound operations take no argument or one int, float, bool, string, SceneObject* or named enum");
}

template <class Arg>
decltype(auto) Unpack(const Argument& argument) {
  using A = std::remove_cvref_t<Arg>;
  if constexpr (std::is_same_v<A, SceneObject*>) return std::get<Ref<SceneObject>>(argument).Get();
  else if constexpr (std::is_enum_v<A>) return static_cast<A>(std::get<int>(argument));
  else return std::get<A>(argument);
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class V>
  TypeBuilder& Field(std::string name, V T::*member) {
    info_.fields.push_back(MakeField<T>(std::move(name), member));
    return *this;
  }

  /// `read(T&)` returns something a Json can hold.
  template <class Read>
  TypeBuilder& Property(std::string name, Read read) {
    info_.properties.push_back({std::move(name), [read](Component& c) { return Json(read(static_cast<T&>(c))); }});
    return *this;
  }

  TypeBuilder& Operation(std::string name, void (T::*method)()) {
    info_.operations.push_back({std::move(name), ArgumentKind::None, {},
                                [method](Component& c, const Argument&) { (static_cast<T&>(c).*method)(); }});
    return *this;
  }

  template <class Arg>
  TypeBuilder& Operation(std::string name, void (T::*method)(Arg)) {
    std::vector<std::string> names;
    if constexpr (std::is_enum_v<std::remove_cvref_t<Arg>>) names = EnumValueNames<std::remove_cvref_t<Arg>>();
    info_.operations.push_back({std::move(name), detail::KindOf<T, Arg>(), std::move(names),
                                [method](Component& c, const Argument& a) {
                                  (static_cast<T&>(c).*method)(detail::Unpack<Arg>(a));
                                }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(const std::type_info& type) const;
  const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return types_; }

  template <class T>
  const TypeInfo& Register(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->cppType = &typeid(T);
    info->create = [] { return std::make_unique<T>(); };
    info->fieldBase = [](Component& c) -> void* { return static_cast<T*>(&c); };
    if constexpr (std::is_base_of_v<Behaviour, T>) info->callbacks = Behaviour::CallbacksOf<T>();
    TypeBuilder<T> builder(*info);
    T::Describe(builder);
    return Add(std::move(info));
  }

 private:
  const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

template <class T>
struct ComponentRegistrar {
  explicit ComponentRegistrar(const char* name) { TypeRegistry::Get().Register<T>(name); }
};

}  // namespace engine

#define ENGINE_REGISTER_COMPONENT(Type) \
  static const ::engine::ComponentRegistrar<Type> registrar_##Type{#Type};

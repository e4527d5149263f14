#pragma once
// How field values are read from content files, written back in the same form (what a
// script's expect-field compares), copied and remapped.
//
// A field type is supported when `FieldCodec<V>` is defined for it: numbers, bools, strings,
// vectors, colours, enums, references to objects and components, template names, lists of any
// of those, and plain records with a `static void Describe(RecordBuilder<R>&)`.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/content/ContentReport.h"
#include "platform/engine/content/Json.h"
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Handle.h"

namespace engine {

class SceneObject;
class Component;
struct FieldInfo;
template <class R>
class RecordBuilder;

/// Maps an id inside a copied hierarchy to its counterpart in the copy (others pass through).
using RefVisitor = std::function<ObjectId(ObjectId)>;

/// Reads field values, tracking the JSON pointer for messages and collecting the references
/// that can only be resolved once every object of the file exists.
class FieldReader {
 public:
  using Resolve = std::function<SceneObject*(std::string_view path)>;
  using Assign = std::function<std::string(SceneObject& target)>;  // returns "" or a reason
  using Pick = std::function<bool(const std::string& pointer, std::string_view path)>;

  FieldReader(ContentReport& report, std::string file, std::string pointer = "");

  void Error(std::string reason);
  const std::string& Pointer() const { return pointer_; }
  const std::string& File() const { return file_; }

  class Scope {
   public:
    Scope(FieldReader& reader, std::string_view segment);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    FieldReader& reader_;
    std::size_t length_;
  };

  /// Records a reference by hierarchy path; `assign` runs once the path resolves.
  void DeferReference(std::string path, Assign assign);
  /// Resolves the deferred references, reporting paths that name nothing.
  void ResolveReferences(const Resolve& resolve);
  /// Takes out, unresolved, the deferred references that `pick` chooses by pointer and path,
  /// returning their pointers.
  std::vector<std::string> TakeReferences(const Pick& pick);

  /// Checks a template name; set by the loader (every name passes when unset).
  std::function<bool(std::string_view)> templateExists;
  /// Checks an asset path under content/; set by the loader (every path passes when unset).
  std::function<bool(std::string_view)> assetExists;

 private:
  struct Deferred {
    std::string pointer;
    std::string path;
    Assign assign;
  };
  ContentReport& report_;
  std::string file_;
  std::string pointer_;
  std::vector<Deferred> deferred_;
};

template <class V, class Enable = void>
struct FieldCodec;  // undefined for unsupported field types

/// A template chosen by name in content.
struct TemplateRef {
  std::string name;
  bool IsSet() const { return !name.empty(); }
  friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

template <class V>
struct ScalarCodec {
  static void VisitRefs(V&, const RefVisitor&) {}
};

/// A float as the shortest decimal that reads back as it (0.01, not 0.009999999776482582).
Json WriteFloat(float value);

/// Numbers, booleans and strings are written as the JSON value itself.
template <class V>
struct PlainCodec : ScalarCodec<V> {
  static Json Write(const V& value) { return value; }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
  static void Read(const Json& json, bool& value, FieldReader& reader) {
    if (json.is_boolean()) value = json.get<bool>();
    else reader.Error("expected true or false");
  }
};

/// A JSON number that a float holds without becoming infinite (1e300 does not).
bool IsFloat(const Json& json);

template <>
struct FieldCodec<int> : PlainCodec<int> {
  static void Read(const Json& json, int& value, FieldReader& reader) {
    // an unsigned number above the range of long long must not wrap into range
    const bool fits = json.is_number_unsigned() ? json.get<unsigned long long>() <= INT32_MAX
                                                : json.is_number_integer() && json.get<long long>() >= INT32_MIN &&
                                                      json.get<long long>() <= INT32_MAX;
    if (fits) value = json.get<int>();
    else reader.Error("expected a whole number");
  }
};

template <>
struct FieldCodec<float> : PlainCodec<float> {
  static void Read(const Json& json, float& value, FieldReader& reader) {
    if (IsFloat(json)) value = json.get<float>();
    else reader.Error("expected a number within the range of a float");
  }
  static Json Write(float value) { return WriteFloat(value); }
};

template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
  static void Read(const Json& json, std::string& value, FieldReader& reader) {
    if (json.is_string()) value = json.get<std::string>();
    else reader.Error("expected a string");
  }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> : ScalarCodec<V> {
  static void Read(const Json& json, V& value, FieldReader& reader) {
    if (json.is_number_integer()) value = static_cast<V>(json.get<int>());
    else reader.Error("expected a whole number (enumeration value)");
  }
  static Json Write(const V& value) { return static_cast<int>(value); }
};

/// Fixed-size float vectors, written as JSON arrays ([x, y, z]).
void ReadFloats(const Json& json, float* values, int count, FieldReader& reader);
Json WriteFloats(const float* values, int count);

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> : ScalarCodec<glm::vec<N, float, glm::defaultp>> {
  static void Read(const Json& json, glm::vec<N, float, glm::defaultp>& value, FieldReader& reader) {
    ReadFloats(json, &value[0], N, reader);
  }
  static Json Write(const glm::vec<N, float, glm::defaultp>& value) { return WriteFloats(&value[0], N); }
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> : ScalarCodec<Quat> {
  static void Read(const Json& json, Quat& value, FieldReader& reader) {
    Vec3 euler{0.0f};
    ReadFloats(json, &euler[0], 3, reader);
    value = FromEuler(euler);
  }
  static Json Write(const Quat& value) {
    const Vec3 euler = ToEuler(value);
    return WriteFloats(&euler[0], 3);
  }
};

template <>
struct FieldCodec<TemplateRef> : ScalarCodec<TemplateRef> {
  static void Read(const Json& json, TemplateRef& value, FieldReader& reader);
  static Json Write(const TemplateRef& value) { return value.IsSet() ? Json(value.name) : Json(); }
};

/// Null or "": how content writes "no object", "no template", "no asset"; reading it empties
/// the field (a scene may clear what its template set).
inline bool IsNoReference(const Json& json) { return json.is_null() || (json.is_string() && json.get_ref<const std::string&>().empty()); }
/// Reads a reference path; false for null or "" (no reference) and for a bad value (reported).
bool ReadPath(const Json& json, std::string& path, FieldReader& reader);
/// The message for a referenced object that lacks the wanted component.
std::string MissingComponentReason(const SceneObject& target, std::string_view typeName);
std::string_view ComponentTypeNameOf(const std::type_info& type);
/// A reference as content names it: the hierarchy path of the object (of the component's
/// object), or null when it is empty.
Json WritePath(const SceneObject* target);
Json WritePath(const Component* target);

template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& json, Ref<T>& value, FieldReader& reader) {
    if (IsNoReference(json)) value = Ref<T>();
    std::string path;
    if (!ReadPath(json, path, reader)) return;
    reader.DeferReference(std::move(path), [&value](auto& target) -> std::string {
      if constexpr (std::is_same_v<T, SceneObject>) {
        value = &target;
        return {};
      } else {
        T* component = target.template Get<T>();
        if (!component) return MissingComponentReason(target, ComponentTypeNameOf(typeid(T)));
        value = component;
        return {};
      }
    });
  }
  static Json Write(const Ref<T>& value) { return WritePath(value.Get()); }
  static void VisitRefs(Ref<T>& value, const RefVisitor& visit) { value.Reset(visit(value.Id())); }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static void Read(const Json& json, std::vector<V>& value, FieldReader& reader) {
    if (!json.is_array()) {
      reader.Error("expected a list");
      return;
    }
    // sized first so that deferred references into the elements stay valid
    value.assign(json.size(), V{});
    for (std::size_t i = 0; i < json.size(); ++i) {
      FieldReader::Scope scope(reader, std::to_string(i));
      FieldCodec<V>::Read(json[i], value[i], reader);
    }
  }
  static Json Write(const std::vector<V>& value) {
    Json list = Json::array();
    for (const auto& element : value) list.push_back(FieldCodec<V>::Write(element));
    return list;
  }
  static void VisitRefs(std::vector<V>& value, const RefVisitor& visit) {
    for (auto& element : value) FieldCodec<V>::VisitRefs(element, visit);
  }
};

/// Reads a JSON object's members into fields, reporting unknown names.
void ReadFields(const std::vector<FieldInfo>& fields, void* object, const Json& json, FieldReader& reader,
                std::initializer_list<std::string_view> reservedKeys);
/// Writes every field into one JSON object, as a content file would hold them.
Json WriteFields(const std::vector<FieldInfo>& fields, const void* object);
void VisitFieldRefs(const std::vector<FieldInfo>& fields, void* object, const RefVisitor& visit);

struct FieldInfo {
  std::string name;
  std::function<void(void* object, const Json& value, FieldReader& reader)> read;
  /// The value in the form `read` takes.
  std::function<Json(const void* object)> write;
  std::function<void(const void* from, void* to)> copy;
  std::function<void(void* object, const RefVisitor& visit)> visitRefs;
};

template <class Owner, class V>
FieldInfo MakeField(std::string name, V Owner::*member) {
  return {std::move(name),
          [member](void* object, const Json& json, FieldReader& reader) {
            FieldCodec<V>::Read(json, static_cast<Owner*>(object)->*member, reader);
          },
          [member](const void* object) { return FieldCodec<V>::Write(static_cast<const Owner*>(object)->*member); },
          [member](const void* from, void* to) {
            static_cast<Owner*>(to)->*member = static_cast<const Owner*>(from)->*member;
          },
          [member](void* object, const RefVisitor& visit) {
            FieldCodec<V>::VisitRefs(static_cast<Owner*>(object)->*member, visit);
          }};
}

/// Field descriptors of a plain record (`static void Describe(RecordBuilder<Quest>&)`).
template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}
  template <class V>
  RecordBuilder& Field(std::string name, V R::*member) {
    fields_.push_back(MakeField<R>(std::move(name), member));
    return *this;
  }

 private:
  std::vector<FieldInfo>& fields_;
};

template <class R>
const std::vector<FieldInfo>& RecordFields() {
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> described;
    RecordBuilder<R> builder(described);
    R::Describe(builder);
    return described;
  }();
  return fields;
}

template <class R>
concept DescribedRecord = requires(RecordBuilder<R>& builder) { R::Describe(builder); };

template <DescribedRecord R>
struct FieldCodec<R> {
  static void Read(const Json& json, R& value, FieldReader& reader) {
    if (!json.is_object()) {
      reader.Error("expected an object");
      return;
    }
    ReadFields(RecordFields<R>(), &value, json, reader, {});
  }
  static Json Write(const R& value) { return WriteFields(RecordFields<R>(), &value); }
  static void VisitRefs(R& value, const RefVisitor& visit) { VisitFieldRefs(RecordFields<R>(), &value, visit); }
};

}  // namespace engine

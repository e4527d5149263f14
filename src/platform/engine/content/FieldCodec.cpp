/*
 * Turns JSON values into component and record fields and back, with a FieldReader carrying the
 * current JSON pointer and the report through nested reads. References are handled in two steps:
 * reading a field only queues its path, and ResolveReferences assigns the target once the objects
 * exist. Queued assignments can point straight into the fields they fill, so those fields must not
 * move or be destroyed before then. A bad value is reported and reading goes on, so one pass can
 * find several problems.
 */
#include "platform/engine/content/FieldCodec.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/engine/content/ContentNames.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"

namespace engine {

namespace {
// JSON pointer escaping of one segment
std::string EscapeSegment(std::string_view segment) {
  // Each source character is escaped once, so the "~" of an added escape is not escaped again:
  // "a/~b" becomes "a~1~0b".
  std::string escaped;
  for (char c : segment) {
    if (c == '~') escaped += "~0";
    else if (c == '/') escaped += "~1";
    else escaped += c;
  }
  return escaped;
}
}  // namespace

FieldReader::FieldReader(ContentReport& report, std::string file, std::string pointer)
    : report_(report), file_(std::move(file)), pointer_(std::move(pointer)) {}

void FieldReader::Error(std::string reason) { report_.Add(file_, pointer_, std::move(reason)); }

// Remembers the pointer's length so the destructor can cut the segment off again. From
// "/objects/0" (length 10), the segment "a/b" gives "/objects/0/a~1b", and leaving the scope
// restores the first 10 characters. Scopes must therefore end in reverse order of their creation,
// as nested blocks do.
FieldReader::Scope::Scope(FieldReader& reader, std::string_view segment)
    : reader_(reader), length_(reader.pointer_.size()) {
  reader_.pointer_ += '/';
  reader_.pointer_ += EscapeSegment(segment);
}

FieldReader::Scope::~Scope() { reader_.pointer_.resize(length_); }

// The pointer is copied now because the scopes that built it will have closed by the time the
// reference is resolved.
void FieldReader::DeferReference(std::string path, Assign assign) {
  deferred_.push_back({pointer_, std::move(path), std::move(assign)});
}

void FieldReader::ResolveReferences(const Resolve& resolve) {
  for (auto& entry : deferred_) {
    SceneObject* target = resolve(entry.path);
    if (!target) {
      report_.Add(file_, entry.pointer, "reference \"" + entry.path + "\" names no object");
      continue;
    }
    // The path named an object, but the assignment can still refuse it, for example when it lacks
    // the wanted component.
    std::string reason = entry.assign(*target);
    if (!reason.empty()) report_.Add(file_, entry.pointer, std::move(reason));
  }
  deferred_.clear();
}

// Must run before ResolveReferences, which empties the queue. Entries taken here are never
// assigned; the rest stay queued in order.
std::vector<std::string> FieldReader::TakeReferences(const Pick& pick) {
  std::vector<std::string> taken;
  std::erase_if(deferred_, [&](const Deferred& entry) {
    if (!pick(entry.pointer, entry.path)) return false;
    taken.push_back(entry.pointer);
    return true;
  });
  return taken;
}

bool IsFloat(const Json& json) {
  // Compared as a double, before narrowing, so a value too large for a float is caught while still
  // finite.
  return json.is_number() && std::abs(json.get<double>()) <= std::numeric_limits<float>::max();
}

void ReadFloats(const Json& json, float* values, int count, FieldReader& reader) {
  // The whole list is checked before anything is written, so a bad one leaves the values
  // untouched.
  if (!json.is_array() || static_cast<int>(json.size()) != count ||
      !std::all_of(json.begin(), json.end(), IsFloat)) {
    reader.Error("expected a list of " + std::to_string(count) + " numbers within the range of a float");
    return;
  }
  for (int i = 0; i < count; ++i) values[i] = json[i].get<float>();
}

Json WriteFloat(float value) {
  if (!std::isfinite(value)) return Json();  // JSON has no infinities; content cannot hold one either
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  // Going through the shortest text avoids widening noise: 0.1f becomes "0.1" and then the double
  // 0.1, where a direct conversion would give 0.10000000149011612.
  return std::strtod(std::string(text, end).c_str(), nullptr);
}

Json WriteFloats(const float* values, int count) {
  Json list = Json::array();
  for (int i = 0; i < count; ++i) list.push_back(WriteFloat(values[i]));
  return list;
}

void FieldCodec<TemplateRef>::Read(const Json& json, TemplateRef& value, FieldReader& reader) {
  if (json.is_null()) {
    value = {};
    return;
  }
  if (!json.is_string()) {
    reader.Error("expected a template name");
    return;
  }
  value.name = json.get<std::string>();
  // An empty name means no template, so it skips the checks.
  if (value.name.empty()) return;
  // The form of the name is checked first, so templateExists is never asked about one containing
  // folders or "..".
  if (const std::string problem = PlainNameProblem(value.name); !problem.empty())
    reader.Error("template \"" + value.name + "\": " + problem);
  else if (reader.templateExists && !reader.templateExists(value.name))
    reader.Error("no template named \"" + value.name + "\"");
}

bool ReadPath(const Json& json, std::string& path, FieldReader& reader) {
  if (json.is_null()) return false;
  if (!json.is_string()) {
    reader.Error("expected a hierarchy path or null");
    return false;
  }
  path = json.get<std::string>();
  return !path.empty();
}

std::string_view ComponentTypeNameOf(const std::type_info& type) {
  const TypeInfo* info = TypeRegistry::Get().Find(type);
  // An unregistered type falls back to the implementation's own type name, so messages still have
  // something to show.
  return info ? std::string_view(info->name) : std::string_view(type.name());
}

Json WritePath(const SceneObject* target) { return target ? Json(target->GetTransform().Path()) : Json(); }

Json WritePath(const Component* target) { return target ? WritePath(&target->GetSceneObject()) : Json(); }

std::string MissingComponentReason(const SceneObject& target, std::string_view typeName) {
  return "object \"" + target.GetTransform().Path() + "\" has no " + std::string(typeName);
}

// Goes through the keys of the JSON, not the fields, so a field the file leaves out keeps its
// current value. The object must be of the type the descriptors were made for, since they cast the
// untyped pointer without checking.
void ReadFields(const std::vector<FieldInfo>& fields, void* object, const Json& json, FieldReader& reader,
                std::initializer_list<std::string_view> reservedKeys) {
  for (const auto& item : json.items()) {
    const std::string& key = item.key();
    if (std::find(reservedKeys.begin(), reservedKeys.end(), key) != reservedKeys.end()) continue;
    FieldReader::Scope scope(reader, key);
    auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == key; });
    if (field == fields.end()) {
      reader.Error("unknown field \"" + key + "\"");
      continue;
    }
    field->read(object, item.value(), reader);
  }
}

Json WriteFields(const std::vector<FieldInfo>& fields, const void* object) {
  Json written = Json::object();
  for (const auto& field : fields) written[field.name] = field.write(object);
  return written;
}

void VisitFieldRefs(const std::vector<FieldInfo>& fields, void* object, const RefVisitor& visit) {
  for (const auto& field : fields) field.visitRefs(object, visit);
}

}  // namespace engine

// Script expectations on scene objects: active flags, texts, any component field as content
// writes it, and where an object stands and how it is turned in the world.
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>

#include "app/ScriptRunner.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/ui/UiText.h"

namespace app {

namespace {
using engine::SceneObject;
using engine::Json;

// Used for failure messages only. The comparisons work on the unrounded floats, so a printed value
// can look equal to the wanted one and still have failed.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  return text;
}

// The member pointer picks which active flag is read, so both active commands share one lookup and
// one failure message.
bool ExpectActiveFlag(const ScriptLine& line, ScriptContext& context, bool (SceneObject::*flag)() const) {
  SceneObject* target = context.World().FindByPath(line.args[0]);
  if (!target) return context.Fail(line, "an object at " + Quote(line.args[0]), "none");
  const bool active = (target->*flag)();
  return active == line.Bool(1) || context.Fail(line, line.args[1], active ? "true" : "false");
}

// Reports the failure itself before returning null, whether the object or its Text is missing.
// Callers only test the pointer and must not report again.
engine::Text* TextAt(const ScriptLine& line, ScriptContext& context) {
  SceneObject* target = context.World().FindByPath(line.args[0]);
  // The comma operator runs Fail for its report, drops its result and returns null.
  if (!target) return context.Fail(line, "a text at " + Quote(line.args[0]), "no object"), nullptr;
  auto* text = target->Get<engine::Text>();
  if (!text) context.Fail(line, "a text at " + Quote(line.args[0]), "an object without a Text");
  return text;
}

// A null text ends the expression at once, since TextAt has already reported it. The comparison is
// exact, including case and spaces.
bool ExpectText(const ScriptLine& line, ScriptContext& context) {
  const engine::Text* text = TextAt(line, context);
  return text && (text->text == line.args[1] || context.Fail(line, Quote(line.args[1]), Quote(text->text)));
}

// Builds the pattern only to see whether it throws. ExpectTextMatch builds the same pattern with
// no try block, so it relies on this check being registered beside it.
std::string CheckPattern(const ScriptLine& line) {
  try {
    std::regex pattern(line.args[1]);
  } catch (const std::regex_error& error) {
    return "bad pattern " + Quote(line.args[1]) + ": " + error.what();
  }
  return "";
}

// Searches rather than matches whole, so the pattern 4 is satisfied by the text "Level 42"; a
// script that means the whole text has to anchor with ^ and $.
bool ExpectTextMatch(const ScriptLine& line, ScriptContext& context) {
  const engine::Text* text = TextAt(line, context);
  return text && (std::regex_search(text->text, std::regex(line.args[1])) ||
                  context.Fail(line, "a text matching " + Quote(line.args[1]), Quote(text->text)));
}

// FIELD, or FIELD/inner/path for a part of a field's value (a list element, a record's field).
struct FieldPath {
  std::string name;
  std::string inner;  // a JSON pointer, "" for the whole value
};

// The slash stays with the inner part because a JSON pointer that is not empty must start with
// one: "points/0/x" becomes "points" and "/0/x".
FieldPath SplitField(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return {text, ""};
  return {text.substr(0, slash), text.substr(slash)};
}

// Needs no scene, only the type registry, and goes from type to field to inner path so that the
// message names the first part that is wrong. ExpectField counts on the field or property
// existing.
std::string CheckField(const ScriptLine& line) {
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(line.args[1]);
  if (!type) return "unknown component type " + Quote(line.args[1]);
  const FieldPath path = SplitField(line.args[2]);
  if (!type->FindField(path.name) && !type->FindProperty(path.name))
    return line.args[1] + " has no field " + Quote(path.name);
  // The pointer is built only for its syntax errors, such as a ~ that is not followed by 0 or 1.
  // Whether the path leads anywhere depends on the live value, which ExpectField tests.
  try {
    (void)Json::json_pointer(path.inner);
  } catch (const Json::exception&) {
    return "bad path inside the field: " + Quote(path.inner);
  }
  return "";
}

// Equal JSON values, numbers within float precision (content's numbers are floats).
bool SameJson(const Json& found, const Json& wanted) {
  // Numbers come before the type test because JSON keeps integers and floats as different types,
  // and a wanted 1 has to equal a found 1.0.
  if (found.is_number() && wanted.is_number()) {
    const double a = found.get<double>(), b = wanted.get<double>();
    // The margin is relative for large numbers and never less than 0.00001: a wanted 2000 allows
    // 0.02 either way, a wanted 0.5 allows 0.00001.
    return std::fabs(a - b) <= 1e-5 * std::max(1.0, std::fabs(b));
  }
  // Equal sizes are settled here, which lets the array loop index both sides and the object loop
  // look at the wanted keys alone.
  if (found.type() != wanted.type() || found.size() != wanted.size()) return false;
  if (found.is_array()) {
    for (std::size_t i = 0; i < found.size(); ++i)
      if (!SameJson(found[i], wanted[i])) return false;
    return true;
  }
  if (found.is_object()) {
    // With as many keys on both sides, finding each wanted key also proves that there is no extra
    // one. The contains test must come first, because indexing a const object with an absent key
    // is not allowed.
    for (const auto& [key, value] : wanted.items())
      if (!found.contains(key) || !SameJson(found[key], value)) return false;
    return true;
  }
  return found == wanted;
}

// Turns the component's live field into JSON and compares the part that the script names, so the
// same command serves numbers, texts, lists and records.
bool ExpectField(const ScriptLine& line, ScriptContext& context) {
  SceneObject* target = context.World().FindByPath(line.args[0]);
  if (!target) return context.Fail(line, "an object at " + Quote(line.args[0]), "none");
  engine::Component* component = target->GetByTypeName(line.args[1]);
  if (!component) return context.Fail(line, Quote(line.args[0]) + " to have " + line.args[1], "no such component");
  const engine::TypeInfo& type = *component->Type();
  const FieldPath path = SplitField(line.args[2]);
  Json value;
  // A field wins over a property of the same name. The property lookup is dereferenced untested,
  // which holds because CheckField accepts a name only if one of the two lookups finds it.
  if (const engine::FieldInfo* field = type.FindField(path.name)) value = field->write(type.fieldBase(*component));
  else value = type.FindProperty(path.name)->read(*component);
  const Json::json_pointer inner(path.inner);
  // Tested first because at() throws on a path that does not resolve, such as an index past the
  // end of a list. The message shows the whole value to help find the right path.
  if (!value.contains(inner)) return context.Fail(line, line.args[2] + " = " + line.args[3], "no " + Quote(path.inner) + " in " + value.dump());
  const Json& found = value.at(inner);
  const Json wanted = JsonWord(line.args[3]);
  return SameJson(found, wanted) || context.Fail(line, line.args[2] + " = " + wanted.dump(), found.dump());
}

// Serves both position and rotation, which is why each keeps its tolerance as argument 4. A NaN
// fails the comparison and is refused too.
std::string CheckTolerance(const ScriptLine& line) {
  return line.Number(4) >= 0.0f ? "" : "the tolerance is 0 or more";
}

// Measures the straight-line distance, not each axis by itself: 3 off in x and 4 off in z is 5
// away. A distance equal to the tolerance passes.
bool ExpectPosition(const ScriptLine& line, ScriptContext& context) {
  SceneObject* target = context.World().FindByPath(line.args[0]);
  if (!target) return context.Fail(line, "an object at " + Quote(line.args[0]), "none");
  const engine::Vec3 wanted{line.Number(1), line.Number(2), line.Number(3)};
  const engine::Vec3 found = target->GetTransform().GetPosition();
  const float away = glm::length(found - wanted);
  return away <= line.Number(4) ||
         context.Fail(line, "(" + line.args[1] + ", " + line.args[2] + ", " + line.args[3] + ") within " + line.args[4],
                      "(" + Number(found.x) + ", " + Number(found.y) + ", " + Number(found.z) + "), " + Number(away) +
                          " away");
}

// Judges one angle between the two rotations. The found yaw, pitch and roll are worked out for the
// message only, so they may differ from the script's numbers although the check passes.
bool ExpectRotation(const ScriptLine& line, ScriptContext& context) {
  SceneObject* target = context.World().FindByPath(line.args[0]);
  if (!target) return context.Fail(line, "an object at " + Quote(line.args[0]), "none");
  // The script gives yaw, pitch, roll, but the vector holds pitch in x, yaw in y and roll in z,
  // hence the order 2, 1, 3.
  const engine::Quat wanted = engine::FromEuler({line.Number(2), line.Number(1), line.Number(3)});
  const engine::Quat found = target->GetTransform().GetRotation();
  const float away = engine::Angle(found, wanted);
  const engine::Vec3 euler = engine::ToEuler(found);
  return away <= line.Number(4) ||
         context.Fail(line,
                      "yaw " + line.args[1] + " pitch " + line.args[2] + " roll " + line.args[3] + " within " +
                          line.args[4] + " degrees",
                      "yaw " + Number(euler.y) + " pitch " + Number(euler.x) + " roll " + Number(euler.z) + ", " +
                          Number(away) + " degrees away");
}

// The last entry of each command is its argument check, left empty where there is none. The
// argument kinds must keep the order in which the handlers index line.args.
void AddObjectExpectations() {
  using K = ArgKind;
  CommandTable& table = CommandTable::Get();
  table.Add("expect-active", {{K::Text, K::Bool}, {}, "PATH true|false",
                              [](const ScriptLine& line, ScriptContext& context) {
                                return ExpectActiveFlag(line, context, &SceneObject::IsActiveInHierarchy);
                              },
                              {}});
  table.Add("expect-active-self", {{K::Text, K::Bool}, {}, "PATH true|false",
                                   [](const ScriptLine& line, ScriptContext& context) {
                                     return ExpectActiveFlag(line, context, &SceneObject::IsActiveSelf);
                                   },
                                   {}});
  table.Add("expect-text", {{K::Text, K::Text}, {}, "PATH \"TEXT\"", ExpectText, {}});
  table.Add("expect-text-match", {{K::Text, K::Text}, {}, "PATH REGEX", ExpectTextMatch, CheckPattern});
  table.Add("expect-field", {{K::Text, K::Text, K::Text, K::Text}, {}, "PATH COMPONENT FIELD[/PART] JSON", ExpectField,
                             CheckField});
  table.Add("expect-position", {{K::Text, K::Number, K::Number, K::Number, K::Number}, {}, "PATH X Y Z TOLERANCE",
                                ExpectPosition, CheckTolerance});
  table.Add("expect-rotation", {{K::Text, K::Number, K::Number, K::Number, K::Number}, {},
                                "PATH YAW PITCH ROLL TOLERANCE", ExpectRotation, CheckTolerance});
}

const CommandRegistrar registrar{AddObjectExpectations};

}  // namespace

}  // namespace app

// The script commands every scenario can use: time, input, scene objects, scenes, the
// application lifecycle and the expectations.
#include <algorithm>
#include <cmath>

#include "app/ScriptRunner.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/objects/SceneEvent.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiText.h"

namespace app {

namespace {
using engine::SceneObject;

// Gives null when the path names no object. Callers that need the object turn that into a failed
// step.
SceneObject* FindObject(ScriptContext& context, const std::string& path) { return context.World().FindByPath(path); }

// Converts a script word into a bound call's argument of the given kind; without a context
// (when the script is read) object paths are not looked up.
bool ToArgument(engine::ArgumentKind kind, const std::vector<std::string>& enumNames, const std::string& word,
                engine::Argument& argument, ScriptContext* context, std::string& reason) {
  // Filled in before the outcome is known, so the text is there after a success too and means
  // something only when the result is false. The Enum and Object cases work with the same string
  // to give a more exact reason.
  reason = "must be " + std::string(engine::ArgumentKindName(kind));
  switch (kind) {
    case engine::ArgumentKind::None: argument = std::monostate{}; return true;
    case engine::ArgumentKind::Int: {
      char* end = nullptr;
      const long value = std::strtol(word.c_str(), &end, 10);
      argument = static_cast<int>(value);
      // The whole word must be a number: "12x" stops at the x and is refused, and an empty word is
      // caught by its own test, since strtol would leave the end on the terminator there too. The
      // argument has been written by now even for a refused word, so callers must look at the
      // result first.
      return !word.empty() && *end == '\0' && value >= INT32_MIN && value <= INT32_MAX;
    }
    case engine::ArgumentKind::Float: {
      char* end = nullptr;
      const float value = std::strtof(word.c_str(), &end);
      argument = value;
      // Besides trailing text this refuses "inf" and "nan", which strtof accepts, and words such
      // as "1e50" that overflow a float to infinity.
      return !word.empty() && *end == '\0' && std::isfinite(value);
    }
    // Only the two lower-case words count. "True" or "1" leaves false in the argument and is
    // refused.
    case engine::ArgumentKind::Bool: argument = word == "true"; return word == "true" || word == "false";
    case engine::ArgumentKind::String: argument = word; return true;
    case engine::ArgumentKind::Enum: {
      int value = 0;
      const bool known = engine::ParseEnumArgument(enumNames, word, value, reason);
      argument = value;
      return known;
    }
    case engine::ArgumentKind::Object: {
      // While the script is read there is no scene to search, so the reference stays null and the
      // word is accepted. When the line runs, a null target is a failure.
      SceneObject* target = context ? FindObject(*context, word) : nullptr;
      argument = engine::Ref<SceneObject>(target);
      reason = "names no object";
      return context == nullptr || target != nullptr;
    }
  }
  return false;
}

// Runs while the script is read. Words 1 and 2 are the component and the operation, and the
// optional word 3 is the argument. The object path in word 0 is not checked here, as the object
// may not exist until the line runs.
std::string CheckCall(const ScriptLine& line) {
  engine::ArgumentKind kind;
  std::vector<std::string> names;
  if (std::string reason; !engine::FindBoundOperation(line.args[1], line.args[2], kind, reason, &names)) return reason;
  const bool hasArgument = line.args.size() == 4;
  // True for both mismatches: an operation of kind None given a fourth word (true == true), and an
  // operation that wants an Int given only three (false == false).
  if ((kind == engine::ArgumentKind::None) == hasArgument)
    return line.args[1] + "." + line.args[2] + " takes " + engine::ArgumentKindName(kind);
  engine::Argument argument;
  std::string reason;
  if (hasArgument && !ToArgument(kind, names, line.args[3], argument, nullptr, reason))
    return "argument of " + line.args[1] + "." + line.args[2] + " " + reason;
  return "";
}

// Looks the operation up again to get its argument kind, then converts the word with a context, so
// that an object path becomes a real reference.
bool Call(const ScriptLine& line, ScriptContext& context) {
  SceneObject* target = FindObject(context, line.args[0]);
  if (!target) return context.Fail(line, "an object at " + Quote(line.args[0]), "none");
  // Operations of "SceneObject" belong to the object itself, which is not one of its own
  // components, so the component lookup is skipped for that name.
  if (line.args[1] != "SceneObject" && !target->GetByTypeName(line.args[1]))
    return context.Fail(line, Quote(line.args[0]) + " to have " + line.args[1], "no such component");
  engine::ArgumentKind kind = engine::ArgumentKind::None;
  std::vector<std::string> names;
  std::string unused;  // checked when the script was read
  engine::FindBoundOperation(line.args[1], line.args[2], kind, unused, &names);
  engine::BoundCall call{target, line.args[1], line.args[2], {}};
  // CheckCall has already passed the word for the other kinds with the same conversion. What can
  // newly fail here is the lookup of an object, hence the wording of the message. With three words
  // the argument keeps its empty default.
  if (line.args.size() == 4 && !ToArgument(kind, names, line.args[3], call.argument, &context, unused))
    return context.Fail(line, "an object at " + Quote(line.args[3]), "none");
  call.Run();
  return true;
}

// Refuses a button that is not running or not interactable before calling Click, so a script
// cannot press what a player could not. Each refusal has its own wording to tell the causes apart
// in the output.
bool Click(const ScriptLine& line, ScriptContext& context) {
  SceneObject* target = FindObject(context, line.args[0]);
  if (!target) return context.Fail(line, "a button at " + Quote(line.args[0]), "no object");
  auto* button = target->Get<engine::Button>();
  if (!button) return context.Fail(line, "a button at " + Quote(line.args[0]), "an object without a Button");
  if (!button->IsRunning()) return context.Fail(line, "a button that can be clicked", "an inactive one");
  if (!button->interactable) return context.Fail(line, "a button that can be clicked", "a non-interactable one");
  button->Click();
  return true;
}

// Finds type and field by name, then reads the JSON value into a throwaway component, so that a
// wrong type, field or value shows up before any line of the script has run.
std::string CheckSet(const ScriptLine& line) {
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(line.args[1]);
  if (!type) return "unknown component type " + Quote(line.args[1]);
  const engine::FieldInfo* field = type->FindField(line.args[2]);
  if (!field) return line.args[1] + " has no field " + Quote(line.args[2]);
  // the value's shape is checked on a scratch component; references resolve when the line runs
  const std::unique_ptr<engine::Component> scratch = type->create();
  // The reader collects problems here instead of throwing. The first one becomes the message, and
  // an empty report gives the empty string that means the line is accepted.
  engine::ContentReport report;
  engine::FieldReader reader(report, "script", "/" + line.args[2]);
  field->read(type->fieldBase(*scratch), JsonWord(line.args[3]), reader);
  return report.Ok() ? "" : "the value of " + line.args[1] + "." + line.args[2] + ": " + report.Problems().front().reason;
}

// Sets a component field as a content file would: references by hierarchy path, null for none.
bool Set(const ScriptLine& line, ScriptContext& context) {
  SceneObject* target = FindObject(context, line.args[0]);
  if (!target) return context.Fail(line, "an object at " + Quote(line.args[0]), "none");
  engine::Component* component = target->GetByTypeName(line.args[1]);
  if (!component) return context.Fail(line, Quote(line.args[0]) + " to have " + line.args[1], "no such component");
  engine::ContentReport report;
  engine::FieldReader reader(report, "script", "/" + line.args[2]);
  // Taken from the component found on the object, so the field is written through the description
  // that belongs to that very instance. The field name was looked up by CheckSet when the script
  // was read.
  const engine::TypeInfo& type = *component->Type();
  type.FindField(line.args[2])->read(type.fieldBase(*component), JsonWord(line.args[3]), reader);
  // Reading the value only notes a reference's path. This step looks the paths up in the world,
  // and it must come before OnFieldSet so that the component sees its references in place.
  reader.ResolveReferences([&context](std::string_view path) { return context.World().FindByPath(path); });
  // Called before the report is judged, so the component is told of the write even when the step
  // then fails.
  component->OnFieldSet();
  if (report.Ok()) return true;
  return context.Fail(line, "a value for " + line.args[1] + "." + line.args[2], report.Problems().front().reason);
}

// The fifth word is optional. Without it the object keeps its rotation. With it the rotation is
// replaced as a whole: the yaw is set, and pitch and roll become zero.
bool Teleport(const ScriptLine& line, ScriptContext& context) {
  SceneObject* target = FindObject(context, line.args[0]);
  if (!target) return context.Fail(line, "an object at " + Quote(line.args[0]), "none");
  engine::Transform& transform = target->GetTransform();
  transform.SetPosition({line.Number(1), line.Number(2), line.Number(3)});
  if (line.args.size() == 5) transform.SetRotation(engine::FromEuler({0.0f, line.Number(4), 0.0f}));
  return true;
}

bool Load(const ScriptLine& line, ScriptContext& context) {
  engine::Scenes::Load(line.args[0]);
  // The load is only requested above. One frame runs before the active scene is read, so the
  // comparison sees the result of the request and not the scene the script came from.
  context.RunFrames(1);
  const std::string active = engine::Scenes::Active().name;
  return active == line.args[0] || context.Fail(line, "scene " + Quote(line.args[0]), Quote(active));
}

bool ExpectPref(const ScriptLine& line, ScriptContext& context) {
  const std::string& key = line.args[0];
  // A missing key must fail on its own, because the fallback 0 of GetInt below would otherwise
  // satisfy a line that expects 0.
  if (!engine::Prefs::HasKey(key)) return context.Fail(line, Quote(key) + " = " + line.args[1], "no such key");
  std::string found = std::to_string(engine::Prefs::GetInt(key, 0));
  // The value is tried as an integer first: a stored 5 gives "5" and matches the word 5 directly.
  // If that differs, it is read as a string and quoted, with the integer's text as the fallback. A
  // quoted result is then compared with the quoted word, so a stored Officer matches the word
  // Officer.
  if (found != line.args[1]) found = Quote(engine::Prefs::GetString(key, found));
  return found == line.args[1] || found == Quote(line.args[1]) || context.Fail(line, line.args[1], found);
}

// Runs no frame, unlike Load, so it judges the scene that is active at this point of the script.
bool ExpectScene(const ScriptLine& line, ScriptContext& context) {
  const std::string active = engine::Scenes::Active().name;
  return active == line.args[0] || context.Fail(line, Quote(line.args[0]), Quote(active));
}

// Shared by press, release and tap, so a misspelled key is reported when the script is read
// instead of being pressed without effect.
std::string CheckKey(const ScriptLine& line) {
  return engine::Input::IsKeyName(line.args[0]) ? "" : "unknown key " + Quote(line.args[0]);
}

// Names are compared exactly, including case and the space in "Mouse X", which is why the message
// shows those two in quotes.
std::string CheckAxis(const ScriptLine& line) {
  static const char* const kAxes[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
  for (const char* axis : kAxes)
    if (line.args[0] == axis) return "";
  return "unknown axis " + Quote(line.args[0]) + " (Horizontal, Vertical, \"Mouse X\", \"Mouse Y\")";
}

// With the shortest frame time, the longest wait stays a frame count a long can hold.
constexpr float kMaxWaitSeconds = 3600.0f;
// At 60 frames a second this is about 4.6 hours of game time for a single line.
constexpr int kMaxFrames = 1000000;

// Both ends are allowed: 0 and 3600 pass. Keeping negative times out here means the frame count
// worked out by "wait" is not negative.
std::string CheckWait(const ScriptLine& line) {
  if (line.Number(0) < 0) return "cannot wait a negative time";
  if (line.Number(0) > kMaxWaitSeconds) return "cannot wait more than 3600 seconds in one step";
  return "";
}

// Zero is accepted. The same bounds hold for each line on its own, not for the script as a whole.
std::string CheckFrames(const ScriptLine& line) {
  if (line.WholeNumber(0) < 0) return "N must be 0 or more";
  if (line.WholeNumber(0) > kMaxFrames) return "cannot run more than 1000000 frames in one step";
  return "";
}
}  // namespace

// Declared ahead because the registrar below needs the name before the function is defined.
void AddBasicCommands();
// Built during static initialisation, before main, so nothing else has to name this function for
// its commands to be registered.
static const CommandRegistrar registrar{AddBasicCommands};

// Each entry holds the kinds of the required words, the kinds of the optional ones, the usage
// text, the function that runs the line and the one that checks it when the script is read. An
// empty last entry means there is no extra check. A run function returns true, or the result of
// Fail.
void AddBasicCommands() {
  using K = ArgKind;
  CommandTable& table = CommandTable::Get();
  // With frames of 0.1 s, waiting 0.25 gives 2.5 and so 3 frames. Waiting 0.3 may divide to
  // 3.0000001, and without the small subtraction that would round up to 4.
  table.Add("wait", {{K::Number}, {}, "SECONDS",
                     [](const ScriptLine& line, ScriptContext& context) {
                       // enough whole frames to cover the time, tolerant of float noise
                       context.RunFrames(static_cast<long>(std::ceil(line.Number(0) / context.FrameSeconds() - 1e-6)));
                       return true;
                     },
                     CheckWait});
  table.Add("frames", {{K::WholeNumber}, {}, "N",
                       [](const ScriptLine& line, ScriptContext& context) {
                         context.RunFrames(line.WholeNumber(0));
                         return true;
                       },
                       CheckFrames});
  // Compares and never changes the frame time. The tolerance is relative: for 0.1 it is 1e-7, well
  // above the 1.5e-9 or so lost by storing 0.1 as a float. The check keeps zero and negative times
  // out, for which such a tolerance makes no sense.
  table.Add("frame-time", {{K::Number}, {}, "SECONDS",
                           [](const ScriptLine& line, ScriptContext& context) {
                             // a recorded session replays frame for frame only at its own frame time
                             const double wanted = line.Number(0);
                             return std::fabs(context.FrameSeconds() - wanted) <= 1e-6 * wanted ||
                                    context.Fail(line, "--dt " + line.args[0], std::to_string(context.FrameSeconds()));
                           },
                           [](const ScriptLine& line) { return line.Number(0) > 0 ? "" : std::string("SECONDS must be above 0"); }});
  // Runs no frame itself, unlike tap, so several keys can be put down before the next line that
  // runs frames.
  table.Add("press", {{K::Text}, {}, "KEY",
                      [](const ScriptLine& line, ScriptContext&) {
                        engine::Input::PressKey(line.args[0]);
                        return true;
                      },
                      CheckKey});
  table.Add("release", {{K::Text}, {}, "KEY",
                        [](const ScriptLine& line, ScriptContext&) {
                          engine::Input::ReleaseKey(line.args[0]);
                          return true;
                        },
                        CheckKey});
  // The frame has to run between press and release. With both calls in the same frame the game
  // would get no frame in which the key is down.
  table.Add("tap", {{K::Text}, {}, "KEY",
                    [](const ScriptLine& line, ScriptContext& context) {
                      engine::Input::PressKey(line.args[0]);
                      context.RunFrames(1);
                      engine::Input::ReleaseKey(line.args[0]);
                      return true;
                    },
                    CheckKey});
  table.Add("axis", {{K::Text, K::Number}, {}, "NAME VALUE",
                     [](const ScriptLine& line, ScriptContext&) {
                       engine::Input::SetAxis(line.args[0], line.Number(1));
                       return true;
                     },
                     CheckAxis});
  table.Add("axis-clear", {{K::Text}, {}, "NAME",
                           [](const ScriptLine& line, ScriptContext&) {
                             engine::Input::ClearAxis(line.args[0]);
                             return true;
                           },
                           CheckAxis});
  // There is no check at reading time for click, teleport and load, since what they name is looked
  // up when the line runs.
  table.Add("click", {{K::Text}, {}, "PATH", Click, {}});
  table.Add("call", {{K::Text, K::Text, K::Text}, {K::Text}, "PATH COMPONENT OPERATION [ARG]", Call, CheckCall});
  table.Add("set", {{K::Text, K::Text, K::Text, K::Text}, {}, "PATH COMPONENT FIELD JSON", Set, CheckSet});
  table.Add("teleport", {{K::Text, K::Number, K::Number, K::Number}, {K::Number}, "PATH X Y Z [YAW]", Teleport, {}});
  table.Add("load", {{K::Text}, {}, "SCENE", Load, {}});
  // Pairs with load-release: this holds asynchronous loads at the given progress, and the other
  // lets them go. Both 0 and 1 are accepted.
  table.Add("load-progress", {{K::Number}, {}, "VALUE",
                              [](const ScriptLine& line, ScriptContext& context) {
                                context.World().Service<engine::SceneLoader>().HoldAsyncLoads(line.Number(0));
                                return true;
                              },
                              [](const ScriptLine& line) {
                                return line.Number(0) >= 0.0f && line.Number(0) <= 1.0f ? ""
                                                                                         : std::string("VALUE is 0 to 1");
                              }});
  table.Add("load-release", {{}, {}, "",
                             [](const ScriptLine&, ScriptContext& context) {
                               context.World().Service<engine::SceneLoader>().ReleaseAsyncLoads();
                               return true;
                             },
                             {}});
  // Goes through the same World call as a hidden or held browser page, so a script can exercise
  // the pause without a window.
  table.Add("app-pause", {{}, {}, "",
                          [](const ScriptLine&, ScriptContext& context) {
                            context.World().SetApplicationPaused(true);
                            return true;
                          },
                          {}});
  table.Add("app-resume", {{}, {}, "",
                           [](const ScriptLine&, ScriptContext& context) {
                             context.World().SetApplicationPaused(false);
                             return true;
                           },
                           {}});
  table.Add("expect-pref", {{K::Text, K::Text}, {}, "KEY VALUE", ExpectPref, {}});
  // Reaching this step is itself the failure, so it has no passing branch. The expectation is met
  // only when the game has quit and the step does not run.
  table.Add("expect-quit", {.usage = "",
                            .run = [](const ScriptLine& line, ScriptContext& context) {
                              return context.Fail(line, "the game to quit by here", "it still running");
                            }});
  table.Add("expect-scene", {{K::Text}, {}, "NAME", ExpectScene, {}});
}

}  // namespace app

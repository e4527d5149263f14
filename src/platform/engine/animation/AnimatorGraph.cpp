/*
 * Turns the JSON text of animation graphs and override sets into immutable assets, and finds
 * states, parameters and replacement clips in them by name. Both Parse functions work alike: check
 * the root object, read on past errors so that one pass reports as many problems as possible, then
 * return null if the report has grown. ReadClip is shared, so a clip follows the same rules in a
 * graph and in an override set. FieldReader scopes mark the place in the file that an error refers
 * to, so they must be open when the error is raised.
 */
#include "platform/engine/animation/AnimatorGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/content/Content.h"

namespace engine {

namespace {

// Reads {"clip", "length", "loop"} (and skips the `extra` keys the caller reads itself).
AnimatorClip ReadClip(const Json& json, const std::string& stateName, FieldReader& reader,
                      std::initializer_list<std::string_view> extra) {
  AnimatorClip clip;
  // Set before the fields are read, so a clip without a "clip" key keeps the state's name.
  clip.name = stateName;
  if (!json.is_object()) {
    reader.Error("expected an object with \"length\" (seconds) and optionally \"clip\" and \"loop\"");
    return {};
  }
  ReadFields(RecordFields<AnimatorClip>(), &clip, json, reader, extra);
  // A missing length needs its own check, as the default of 0 would otherwise pass unnoticed. The
  // range test looks only at numbers and leaves other types to ReadFields; NaN fails the
  // comparison and infinity fails isfinite.
  if (!json.contains("length")) {
    reader.Error("missing \"length\" (the clip's length in seconds)");
  } else if (json["length"].is_number() && !(clip.length > 0.0f && std::isfinite(clip.length))) {
    FieldReader::Scope scope(reader, "length");
    reader.Error("the length must be a number of seconds above 0");
  }
  return clip;
}

// The root must be an object because the callers go on to iterate its keys and look them up by
// name.
bool ParseJson(const std::string& text, const std::string& path, Json& json, ContentReport& report) {
  if (!ParseJsonText(text, path, json, report)) return false;
  if (!json.is_object()) {
    report.Add(path, "", "expected a JSON object");
    return false;
  }
  return true;
}

// A misspelled key such as "parameter" becomes an error here, and so rejects the file, instead of
// quietly leaving the defaults in place.
void CheckKeys(const Json& json, std::initializer_list<std::string_view> known, FieldReader& reader) {
  for (const auto& [key, value] : json.items()) {
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    FieldReader::Scope scope(reader, key);
    reader.Error("unknown key \"" + key + "\"");
  }
}

// A linear, case-sensitive search that returns the first match: in a list of "Idle", "Walk", the
// name "Walk" gives 1 and "walk" gives -1.
template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
  auto found = std::find_if(items.begin(), items.end(), [name](const T& item) { return item.name == name; });
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

}  // namespace

void AnimatorClip::Describe(RecordBuilder<AnimatorClip>& r) {
  r.Field("clip", &AnimatorClip::name);
  r.Field("length", &AnimatorClip::length);
  r.Field("loop", &AnimatorClip::loop);
}

std::shared_ptr<const AnimatorGraph> AnimatorGraph::Parse(const std::string& text, const std::string& path,
                                                          ContentReport& report) {
  Json json;
  if (!ParseJson(text, path, json, report)) return nullptr;
  // The caller's report may already hold problems, so success means that the count has not grown,
  // not that it is zero. With 3 before and 5 after, this file failed.
  const std::size_t problemsBefore = report.Problems().size();
  FieldReader reader(report, path);
  CheckKeys(json, {"defaultState", "parameters", "states"}, reader);
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<AnimatorGraph> graph(new AnimatorGraph);
  graph->path_ = path;

  if (const auto states = json.find("states"); states == json.end() || !states->is_object() || states->empty()) {
    FieldReader::Scope scope(reader, "states");
    reader.Error("expected an object of states by name, with at least one state");
  } else {
    FieldReader::Scope scope(reader, "states");
    for (const auto& [name, value] : states->items()) {
      FieldReader::Scope stateScope(reader, name);
      if (name.empty()) reader.Error("a state needs a name");
      // "speed" is passed as an extra key because it belongs to the state, not to the clip, and is
      // read just below.
      AnimatorState state{name, ReadClip(value, name, reader, {"speed"}), 1.0f};
      // ReadClip has already reported a value that is not an object, so it is skipped here without
      // a second error.
      if (value.is_object() && value.contains("speed")) {
        FieldReader::Scope speedScope(reader, "speed");
        FieldCodec<float>::Read(value["speed"], state.speed, reader);
      }
      graph->states_.push_back(std::move(state));
    }
  }

  // Parameters are optional: a graph without the key simply has none.
  if (const auto parameters = json.find("parameters"); parameters != json.end()) {
    FieldReader::Scope scope(reader, "parameters");
    if (!parameters->is_object()) reader.Error("expected an object of parameters by name with their default values");
    else
      for (const auto& [name, value] : parameters->items()) {
        FieldReader::Scope parameterScope(reader, name);
        if (value.is_boolean())
          graph->parameters_.push_back({name, AnimatorParameterType::Bool, value.get<bool>() ? 1.0f : 0.0f});
        else if (value.is_number())
          graph->parameters_.push_back({name, AnimatorParameterType::Float, value.get<float>()});
        else reader.Error("expected a number (a float parameter) or true/false (a bool parameter)");
      }
  }

  {
    // Must come after the states are read, since FindState searches `states_`. When no state was
    // read, the lookup is skipped, as the cause has been reported already.
    FieldReader::Scope scope(reader, "defaultState");
    const auto defaultState = json.find("defaultState");
    if (defaultState == json.end() || !defaultState->is_string()) {
      reader.Error("expected the name of the state the graph starts in");
    } else if (!graph->states_.empty()) {
      graph->defaultState_ = graph->FindState(defaultState->get<std::string>());
      if (graph->defaultState_ < 0) reader.Error("no state \"" + defaultState->get<std::string>() + "\"");
    }
  }
  if (report.Problems().size() != problemsBefore) return nullptr;
  return graph;
}

std::shared_ptr<const AnimatorGraph> AnimatorGraph::Load(std::string_view path) {
  return LoadAsset<AnimatorGraph>(path);
}

int AnimatorGraph::FindState(std::string_view name) const { return IndexByName(states_, name); }
int AnimatorGraph::FindParameter(std::string_view name) const { return IndexByName(parameters_, name); }

// State names are not checked here because a set is not tied to a graph; Animator::SetOverride
// compares them with the graph it has bound. An empty "overrides" object is accepted.
std::shared_ptr<const AnimatorOverride> AnimatorOverride::Parse(const std::string& text, const std::string& path,
                                                                ContentReport& report) {
  Json json;
  if (!ParseJson(text, path, json, report)) return nullptr;
  const std::size_t problemsBefore = report.Problems().size();
  FieldReader reader(report, path);
  CheckKeys(json, {"overrides"}, reader);
  std::shared_ptr<AnimatorOverride> set(new AnimatorOverride);
  set->path_ = path;
  FieldReader::Scope scope(reader, "overrides");
  const auto overrides = json.find("overrides");
  if (overrides == json.end() || !overrides->is_object()) {
    reader.Error("expected an object of replacement clips by state name");
  } else {
    for (const auto& [state, value] : overrides->items()) {
      FieldReader::Scope stateScope(reader, state);
      // Only the clip is replaced: the state's speed still comes from the graph.
      set->clips_.emplace_back(state, ReadClip(value, state, reader, {}));
    }
  }
  if (report.Problems().size() != problemsBefore) return nullptr;
  return set;
}

std::shared_ptr<const AnimatorOverride> AnimatorOverride::Load(std::string_view path) {
  return LoadAsset<AnimatorOverride>(path);
}

// The pointer leads into `clips_`, so it is valid only while the set is alive. Null tells the
// caller to use the state's own clip.
const AnimatorClip* AnimatorOverride::Find(std::string_view state) const {
  auto found = std::find_if(clips_.begin(), clips_.end(), [state](const auto& entry) { return entry.first == state; });
  return found == clips_.end() ? nullptr : &found->second;
}

}  // namespace engine

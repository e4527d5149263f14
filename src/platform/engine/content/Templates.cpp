/*
 * Loads templates from JSON once, keeps the originals in staging and makes copies of them for the
 * active scene. TemplateLibrary caches each original with its outside fields, the ones that every
 * copy has to read again. To create a copy, the original is duplicated in staging,
 * OutsideFieldsReader reads those fields into it and resolves their references, and only then is
 * the copy posed and adopted by the active scene.
 */
#include "platform/engine/content/Templates.h"

#include <filesystem>

#include "platform/engine/content/ContentNames.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/trace/Log.h"

namespace engine {

namespace {
std::filesystem::path TemplatePath(std::string_view name) {
  return ContentDirectory() / "templates" / (std::string(name) + ".json");
}

// The copy mirrors its template, so the template's indexes lead to the same component in it.
Component& ComponentAt(SceneObject& copy, const OutsideField& field) {
  // Each number is a child position, one level down: {1, 0} leads to the second child's first
  // child, and an empty list stays at the root. Indexes are not checked, so the copy must still
  // have the template's shape.
  Transform* object = &copy.GetTransform();
  for (int child : field.object) object = object->Children()[static_cast<std::size_t>(child)];
  return *object->GetSceneObject().Components()[field.component];
}
}  // namespace

bool TemplateLibrary::Exists(std::string_view name) const {
  std::error_code error;
  return PlainNameProblem(name).empty() && std::filesystem::is_regular_file(TemplatePath(name), error);
}

// The returned pointer stays valid while other templates load, because an unordered_map does not
// move its elements when it grows.
const Template* TemplateLibrary::Get(std::string_view name) {
  const std::string key(name);
  if (auto it = templates_.find(key); it != templates_.end()) {
    // an entry without a root is a template still being built: it contains itself
    if (!it->second.root) {
      Log::Alert("template \"" + key + "\" contains a copy of itself");
      return nullptr;
    }
    return &it->second;
  }
  if (const std::string problem = PlainNameProblem(name); !problem.empty()) {
    Log::Alert("template \"" + key + "\": " + problem);
    return nullptr;
  }
  // The rootless entry must be in place before the build, so that a request for the same name
  // during it ends in the branch above instead of recursing without end.
  templates_[key] = Template();
  ContentReport report;
  Json document;
  const std::filesystem::path path = TemplatePath(name);
  std::vector<SceneObject*> roots;
  std::vector<OutsideField> outside;
  if (ReadJsonFile(path, document, report)) roots = BuildStaged(document, path.string(), true, report, &outside);
  report.LogAll();
  // A template has exactly one root; a file that could not be read leaves none. Erasing the entry
  // keeps the next request from taking it for a template still being built, and lets it try the
  // file again.
  if (roots.size() != 1) {
    templates_.erase(key);
    return nullptr;
  }
  Template& entry = templates_[key];
  entry = {roots.front(), std::move(outside), path.string()};
  return &entry;
}

// Reads the values now but leaves references for Resolve. Problems gather in problems_, and none
// is reported until Resolve passes them on.
OutsideFieldsReader::OutsideFieldsReader(const Template& original, SceneObject& copy, const Skip& skip)
    : copy_(copy), name_(original.root->GetName()) {
  for (const OutsideField& field : original.outside) {
    Component& component = ComponentAt(copy, field);
    // An empty skip function means that every outside field is read.
    if (skip && skip(component, field.field)) continue;
    const TypeInfo& type = *component.Type();
    readers_.push_back(std::make_unique<FieldReader>(problems_, original.file, field.pointer));
    type.FindField(field.field)->read(type.fieldBase(component), field.value, *readers_.back());
  }
}

// For a template whose root is named "Door", the path "Door/Handle" is looked up in the copy and
// "Player/Hand" by the outside function. A path without a slash is compared whole.
void OutsideFieldsReader::Resolve(const FieldReader::Resolve& outside, const std::string& copiedAt,
                                  ContentReport& report) {
  const FieldReader::Resolve resolve = [&](std::string_view path) {
    return path.substr(0, path.find('/')) == name_ ? FindFrom(copy_, name_, path) : outside(path);
  };
  for (auto& reader : readers_) reader->ResolveReferences(resolve);
  for (const ContentProblem& problem : problems_.Problems())
    report.Add(problem.file, problem.pointer, problem.reason + ", for the copy in " + copiedAt);
}

namespace {
// An unset reference never reaches the library. A broken template logs the library's own lines and
// then this one.
const Template* FindTemplate(const TemplateRef& chosen) {
  const Template* original = chosen.IsSet() ? World::Current().Service<TemplateLibrary>().Get(chosen.name) : nullptr;
  if (!original) Log::Alert("cannot create from template \"" + chosen.name + "\"");
  return original;
}

// A copy made in play finds what its template reaches out to in the active scene.
SceneObject& CopyInPlay(const Template& original) {
  World& world = World::Current();
  // The copy stays in staging while its fields are read and resolved; the caller adopts it
  // afterwards.
  SceneObject& copy = world.CopyToStaging(*original.root);
  OutsideFieldsReader outside(original, copy);
  ContentReport report;
  outside.Resolve([&world](std::string_view path) { return world.FindByPath(world.ActiveScene(), path); },
                  "the active scene", report);
  report.LogAll();
  return copy;
}
}  // namespace

SceneObject* CreateFromTemplate(const TemplateRef& chosen, const Vec3& position, const Quat& rotation) {
  const Template* original = FindTemplate(chosen);
  if (!original) return nullptr;
  World& world = World::Current();
  SceneObject& copy = CopyInPlay(*original);
  // Posed before it is adopted, so the copy enters the scene already in its place.
  copy.GetTransform().SetPose(position, rotation);
  world.Adopt(copy, world.ActiveScene());
  return &copy;
}

SceneObject* CreateFromTemplate(const TemplateRef& chosen) {
  const Template* original = FindTemplate(chosen);
  if (!original) return nullptr;
  // The copy takes the pose that the template file gave its root. The call below finds the
  // template again in the cache.
  const Transform& pose = original->root->GetTransform();
  return CreateFromTemplate(chosen, pose.GetLocalPosition(), pose.GetLocalRotation());
}

// Copies a live object directly, without the library or any reading of outside fields.
SceneObject& CreateFromTemplate(const SceneObject& original) {
  World& world = World::Current();
  return world.CreateFromTemplate(original, world.ActiveScene());
}

}  // namespace engine

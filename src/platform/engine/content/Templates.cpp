#include "platform/engine/content/Templates.h"

#include <filesystem>

#include "platform/engine/content/Content.h"
#include "platform/engine/content/ContentNames.h"
#include "platform/engine/trace/Log.h"

namespace engine {

namespace {
std::filesystem::path TemplatePath(std::string_view name) {
  return ContentDirectory() / "templates" / (std::string(name) + ".json");
}
}  // namespace

bool TemplateLibrary::Exists(std::string_view name) const {
  std::error_code error;
  return PlainNameProblem(name).empty() && std::filesystem::is_regular_file(TemplatePath(name), error);
}

const SceneObject* TemplateLibrary::Get(std::string_view name) {
  const std::string key(name);
  if (auto it = templates_.find(key); it != templates_.end()) {
    // an empty entry is a template still being built: it contains itself
    if (!it->second) Log::Error("template \"" + key + "\" contains a copy of itself");
    return it->second.Get();
  }
  if (const std::string problem = PlainNameProblem(name); !problem.empty()) {
    Log::Error("template \"" + key + "\": " + problem);
    return nullptr;
  }
  templates_[key] = Ref<SceneObject>();
  ContentReport report;
  Json document;
  const std::filesystem::path path = TemplatePath(name);
  std::vector<SceneObject*> roots;
  if (ReadJsonFile(path, document, report)) roots = BuildStaged(document, path.string(), true, report);
  report.LogAll();
  if (roots.size() != 1) {
    templates_.erase(key);
    return nullptr;
  }
  templates_[key] = roots.front();
  return roots.front();
}

namespace {
const SceneObject* FindTemplate(const TemplateRef& chosen) {
  const SceneObject* original = chosen.IsSet() ? World::Current().Service<TemplateLibrary>().Get(chosen.name) : nullptr;
  if (!original) Log::Error("cannot create from template \"" + chosen.name + "\"");
  return original;
}
}  // namespace

SceneObject* CreateFromTemplate(const TemplateRef& chosen, const Vec3& position, const Quat& rotation) {
  const SceneObject* original = FindTemplate(chosen);
  if (!original) return nullptr;
  World& world = World::Current();
  SceneObject& copy = world.CopyToStaging(*original);
  copy.GetTransform().SetPose(position, rotation);
  world.Adopt(copy, world.ActiveScene());
  return &copy;
}

SceneObject* CreateFromTemplate(const TemplateRef& chosen) {
  const SceneObject* original = FindTemplate(chosen);
  if (!original) return nullptr;
  return CreateFromTemplate(chosen, original->GetTransform().GetLocalPosition(), original->GetTransform().GetLocalRotation());
}

SceneObject& CreateFromTemplate(const SceneObject& original) {
  World& world = World::Current();
  return world.CreateFromTemplate(original, world.ActiveScene());
}

}  // namespace engine

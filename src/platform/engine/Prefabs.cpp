/*
 * Turns named JSON files into template objects and copies them into the active scene. The first
 * request for a name builds the object in staging and keeps a reference in the library's map;
 * later requests return that same object. Instantiating by name goes through this lookup, so a
 * missing or broken template ends as a null result with a log line instead of a half-built copy.
 */
#include "platform/engine/Prefabs.h"

#include <filesystem>

#include "platform/engine/Content.h"
#include "platform/engine/ContentNames.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
std::filesystem::path PrefabPath(std::string_view name) {
  return ContentDirectory() / "prefabs" / (std::string(name) + ".json");
}
}  // namespace

bool PrefabLibrary::Exists(std::string_view name) const {
  std::error_code error;
  // The name check runs first, so a path is built only for a plain name. With the error code
  // overload, a file system error reads as false instead of throwing.
  return PlainNameProblem(name).empty() && std::filesystem::is_regular_file(PrefabPath(name), error);
}

const GameObject* PrefabLibrary::Get(std::string_view name) {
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
  // Marks the name as being built before the file is read. If template "a" contains "a", the
  // nested lookup finds this empty entry and stops, where it would otherwise recurse without end.
  templates_[key] = Ref<GameObject>();
  ContentReport report;
  Json document;
  const std::filesystem::path path = PrefabPath(name);
  std::vector<GameObject*> roots;
  if (ReadJsonFile(path, document, report)) roots = BuildStaged(document, path.string(), true, report);
  report.LogAll();
  // A template needs exactly one root, and an unreadable file arrives here with none. Removing the
  // entry lets a later call read the file again instead of reporting a template that contains
  // itself.
  if (roots.size() != 1) {
    templates_.erase(key);
    return nullptr;
  }
  templates_[key] = roots.front();
  return roots.front();
}

namespace {
const GameObject* FindTemplate(const PrefabRef& prefab) {
  const GameObject* original = prefab.IsSet() ? World::Current().Service<PrefabLibrary>().Get(prefab.name) : nullptr;
  if (!original) Log::Error("cannot instantiate template \"" + prefab.name + "\"");
  return original;
}
}  // namespace

GameObject* Instantiate(const PrefabRef& prefab, const Vec3& position, const Quat& rotation) {
  const GameObject* original = FindTemplate(prefab);
  if (!original) return nullptr;
  World& world = World::Current();
  GameObject& copy = world.CopyToStaging(*original);
  // The pose is set while the copy is still in staging, so it is already in place when the scene
  // adopts it.
  copy.GetTransform().SetPositionAndRotation(position, rotation);
  world.Adopt(copy, world.ActiveScene());
  return &copy;
}

GameObject* Instantiate(const PrefabRef& prefab) {
  const GameObject* original = FindTemplate(prefab);
  if (!original) return nullptr;
  return Instantiate(prefab, original->GetTransform().GetLocalPosition(), original->GetTransform().GetLocalRotation());
}

GameObject& Instantiate(const GameObject& original) {
  World& world = World::Current();
  return world.Instantiate(original, world.ActiveScene());
}

}  // namespace engine

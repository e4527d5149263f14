/*
 * Checks the content directory by running the same reading and building code that loading uses,
 * then discarding the result. One report gathers the build list, settings, templates and scenes in
 * that order, and a bad file does not stop the ones after it. Settings readers enter a shared
 * table through static SettingsCheck objects, so they are in place before validation looks them up
 * by file name.
 */
#include "platform/engine/content/Content.h"

#include <algorithm>
#include <map>

#include "platform/engine/content/Scenes.h"
#include "platform/engine/content/Templates.h"
#include "platform/engine/objects/World.h"

namespace engine {

namespace {
std::map<std::string, void (*)(ContentReport&)>& SettingsReaders() {
  // Being local to the function, the map is constructed on first use, so static SettingsCheck
  // objects in other source files can register whatever the initialization order.
  static std::map<std::string, void (*)(ContentReport&)> readers;
  return readers;
}

std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> files;
  // With an error code, a directory that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the report in a stable order.
  std::sort(files.begin(), files.end());
  return files;
}
}  // namespace

SettingsCheck::SettingsCheck(std::string file, void (*read)(ContentReport& report)) {
  SettingsReaders()[std::move(file)] = read;
}

ContentReport ValidateAllContent() {
  ContentReport report;
  World& world = World::Current();
  const std::filesystem::path build = ContentDirectory() / "build.json";
  Json document;
  if (ReadJsonFile(build, document, report)) {
    if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array()) {
      report.Add(build.string(), "", "expected {\"scenes\": [names]}");
    } else {
      SceneLoader& loader = world.Service<SceneLoader>();
      const Json& scenes = document["scenes"];
      if (scenes.empty()) report.Add(build.string(), "/scenes", "lists no scene to start with");
      for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string pointer = "/scenes/" + std::to_string(i);
        if (!scenes[i].is_string()) report.Add(build.string(), pointer, "expected a scene name");
        else if (!loader.Exists(scenes[i].get<std::string>()))
          report.Add(build.string(), pointer, "no scene file for \"" + scenes[i].get<std::string>() + "\"");
      }
    }
  }
  for (const auto& path : JsonFilesIn(ContentDirectory() / "config")) {
    const auto reader = SettingsReaders().find(path.filename().string());
    Json settings;
    if (reader != SettingsReaders().end()) reader->second(report);
    else ReadJsonFile(path, settings, report);
  }
  for (const auto& path : JsonFilesIn(ContentDirectory() / "templates")) {
    Json file;
    if (!ReadJsonFile(path, file, report)) continue;
    // A failed build has already destroyed its objects and returns no roots, so this loop frees
    // only successful builds.
    for (SceneObject* root : BuildStaged(file, path.string(), true, report)) world.DestroyNow(*root);
  }
  for (const auto& path : JsonFilesIn(ContentDirectory() / "scenes")) {
    Json scene;
    if (!ReadJsonFile(path, scene, report)) continue;
    for (SceneObject* root : BuildStaged(scene, path.string(), false, report)) world.DestroyNow(*root);
  }
  return report;
}

}  // namespace engine

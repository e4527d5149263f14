/*
 * Queues scene loads by name and carries them out in an end-of-frame hook, strictly in the order
 * they were asked for. A load reads the scene's JSON, builds its objects in staging and then
 * activates: the old scenes are unloaded, a new one is created and the staged roots move into it.
 * Because the old scene goes only after the build has succeeded, a broken file leaves it running.
 * The caller of a background load follows it through a shared AsyncLoad, which the queue entry
 * updates. The Scenes functions forward to the current world's loader.
 */
#include "platform/engine/content/Scenes.h"

#include <algorithm>

#include "platform/engine/content/Content.h"
#include "platform/engine/content/ContentNames.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/trace/Trace.h"

namespace engine {

namespace {
std::filesystem::path ScenePath(std::string_view name) {
  return ContentDirectory() / "scenes" / (std::string(name) + ".json");
}

// Stages of an asynchronous load, one per frame, with the progress each reaches.
enum class Stage { Read, Build, Ready };
}  // namespace

// One queue entry. The operation is set for asynchronous loads alone, so code shared by both kinds
// tests it before use. The roots are held as Refs because frames may pass between build and
// activation.
struct SceneLoader::Pending {
  std::string name;
  bool async = false;
  std::shared_ptr<AsyncLoad> operation;
  Stage stage = Stage::Read;
  Json document;
  std::vector<Ref<SceneObject>> roots;
};

// A missing or malformed build list is logged and leaves the list empty, which still allows loads
// by name. Entries that are not strings are skipped and later ones move up: ["A", 5, "B"] gives B
// the build index 1, not 2.
SceneLoader::SceneLoader(World& world) : world_(world) {
  ContentReport report;
  Json document;
  const auto path = ContentDirectory() / "build.json";
  if (ReadJsonFile(path, document, report)) {
    if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array()) {
      report.Add(path.string(), "", "expected {\"scenes\": [names]}");
    } else {
      const Json& scenes = document["scenes"];
      for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].is_string()) buildList_.push_back(scenes[i].get<std::string>());
        else report.Add(path.string(), "/scenes/" + std::to_string(i), "expected a scene name");
      }
    }
  }
  report.LogAll();
  world_.AddEndOfFrameHook([this] { OnEndOfFrame(); });
}

// Defaulted here because destroying the unique_ptr entries needs the full Pending type, which the
// header only declares.
SceneLoader::~SceneLoader() = default;

// Gives the first match, so a name listed twice has its lower index. A scene outside the list gets
// -1 and can be loaded all the same.
int SceneLoader::BuildIndexOf(std::string_view name) const {
  auto it = std::find(buildList_.begin(), buildList_.end(), name);
  return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

// The name is checked before it becomes part of a path, and the error_code overload turns a file
// system error into false instead of an exception.
bool SceneLoader::Exists(std::string_view name) const {
  std::error_code error;
  return PlainNameProblem(name).empty() && std::filesystem::is_regular_file(ScenePath(name), error);
}

bool SceneLoader::CanLoad(std::string_view name) const {
  if (Exists(name)) return true;
  const std::string problem = PlainNameProblem(name);
  Log::Alert("cannot load scene \"" + std::string(name) + "\": " + (problem.empty() ? "no such scene" : problem));
  return false;
}

void SceneLoader::Load(std::string_view name) {
  if (!CanLoad(name)) return;
  auto pending = std::make_unique<Pending>();
  pending->name = name;
  pending_.push_back(std::move(pending));
}

// The result is never null: a name that cannot be loaded gives an operation already marked failed
// and finished, with nothing queued.
std::shared_ptr<AsyncLoad> SceneLoader::LoadInBackground(std::string_view name) {
  auto operation = std::make_shared<AsyncLoad>();
  if (!CanLoad(name)) {
    operation->failed = true;
    operation->finished = true;
    return operation;
  }
  auto pending = std::make_unique<Pending>();
  pending->name = name;
  pending->async = true;
  pending->operation = operation;
  pending_.push_back(std::move(pending));
  return operation;
}

// Without an active scene, or with the persistent one active, this is an empty name and index -1.
SceneInfo SceneLoader::Active() const {
  const SceneRecord* record = world_.GetScene(world_.ActiveScene());
  if (!record || record->id == World::kPersistentScene) return {};
  return {record->name, record->buildIndex};
}

void SceneLoader::OnEndOfFrame() {
  // Direct loads finish in this frame; asynchronous ones take one stage per frame.
  while (!pending_.empty()) {
    // Entries are held by unique_ptr, so this reference stays valid if another load is queued
    // while this one runs and the vector grows.
    Pending& pending = *pending_.front();
    // A held load stops the whole queue, direct loads behind it included, since only the front
    // entry is worked on.
    if (pending.async && heldProgress_ && *heldProgress_ < 0.9f) {
      pending.operation->progress = *heldProgress_;
      return;
    }
    bool finished = false;
    // A direct load runs Read and Build here in one go; an asynchronous one leaves after a single
    // step. Its second step reaches Ready, so it can activate below in that same frame.
    do {
      finished = !Advance(pending);
    } while (!finished && !pending.async && pending.stage != Stage::Ready);
    if (!finished && pending.stage == Stage::Ready && (!pending.async || pending.operation->activateWhenLoaded)) {
      Activate(pending);
      finished = true;
    }
    // An unfinished load stays in front and is taken up again next frame. With activateWhenLoaded
    // false it waits here, and later loads wait behind it.
    if (!finished) return;
    pending_.erase(pending_.begin());
  }
}

// Runs the current stage and moves to the next. False means the load failed and its entry can be
// dropped; true means it goes on or waits.
bool SceneLoader::Advance(Pending& pending) {
  ContentReport report;
  const auto path = ScenePath(pending.name);
  auto fail = [&] {
    report.LogAll();
    Log::Alert("scene \"" + pending.name + "\" was not loaded");
    for (auto& root : pending.roots)
      if (SceneObject* object = root.Get()) world_.DestroyNow(*object);
    if (pending.operation) {
      pending.operation->failed = true;
      pending.operation->finished = true;
    }
    return false;
  };
  switch (pending.stage) {
    case Stage::Read:
      if (!ReadJsonFile(path, pending.document, report)) return fail();
      pending.stage = Stage::Build;
      if (pending.operation) pending.operation->progress = 0.3f;
      return true;
    case Stage::Build: {
      std::vector<SceneObject*> roots = BuildStaged(pending.document, path.string(), false, report);
      if (!report.Ok()) return fail();
      pending.roots.assign(roots.begin(), roots.end());
      // The parsed document is no longer needed, and activation may be many frames away.
      pending.document = Json();
      pending.stage = Stage::Ready;
      if (pending.operation) pending.operation->progress = 0.9f;
      return true;
    }
    case Stage::Ready:
      return true;
  }
  return true;
}

void SceneLoader::Activate(Pending& pending) {
  // The ids are collected first so that no scene is unloaded while the scene list is being walked.
  std::vector<SceneId> old;
  for (const auto& record : world_.Scenes())
    if (record.id != World::kPersistentScene) old.push_back(record.id);
  for (SceneId id : old) world_.UnloadScene(id);
  const int buildIndex = BuildIndexOf(pending.name);
  const SceneId scene = world_.CreateScene(pending.name, buildIndex);
  world_.SetActiveScene(scene);
  Trace::Emit("scene", {{"name", pending.name}, {"buildIndex", buildIndex}, {"mode", pending.async ? "async" : "direct"}});
  for (auto& root : pending.roots)
    if (SceneObject* object = root.Get()) world_.Adopt(*object, scene);
  // Marked finished last, so whoever sees it finds the new scene active and its roots adopted.
  if (pending.operation) {
    pending.operation->progress = 1.0f;
    pending.operation->finished = true;
  }
}

namespace Scenes {
void Load(std::string_view name) { World::Current().Service<SceneLoader>().Load(name); }

void Load(int buildIndex) {
  SceneLoader& loader = World::Current().Service<SceneLoader>();
  const auto& list = loader.BuildList();
  // With three scenes in the list, 0 to 2 pass; -1 and 3 are logged and nothing is queued.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    Log::Alert("cannot load scene " + std::to_string(buildIndex) + ": the build list has " +
               std::to_string(list.size()) + " scenes");
    return;
  }
  loader.Load(list[static_cast<std::size_t>(buildIndex)]);
}

std::shared_ptr<AsyncLoad> LoadInBackground(std::string_view name) {
  return World::Current().Service<SceneLoader>().LoadInBackground(name);
}

SceneInfo Active() { return World::Current().Service<SceneLoader>().Active(); }
}  // namespace Scenes

}  // namespace engine

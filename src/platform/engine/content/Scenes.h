#pragma once
// Scenes by name: the build list (content/build.json, a scene's position there is its build
// index), direct and asynchronous loads. Loads take effect at the end of the frame; the
// objects moved to the persistent scene survive them.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/objects/World.h"

namespace engine {

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
};

/// The state of an asynchronous load, shared with whoever asked for it.
struct AsyncLoad {
  /// 0 to 0.9 while loading, 1 once the scene is active.
  float progress = 0.0f;
  bool finished = false;
  /// True when the scene could not be loaded (the problems are logged); finished is then true too.
  bool failed = false;
  /// While false the load stops at 0.9 and the old scene stays.
  bool activateWhenLoaded = true;
};

class SceneLoader : public WorldService {
 public:
  explicit SceneLoader(World& world);
  ~SceneLoader() override;

  const std::vector<std::string>& BuildList() const { return buildList_; }
  int BuildIndexOf(std::string_view name) const;
  /// True for a plain name (ContentNames.h) with a scene file.
  bool Exists(std::string_view name) const;

  /// Queues a direct load; an unknown name is one error line and nothing else.
  void Load(std::string_view name);
  std::shared_ptr<AsyncLoad> LoadInBackground(std::string_view name);
  SceneInfo Active() const;

  /// Holds asynchronous loads at `progress` (a test's slow disk): below 0.9 a load reports it
  /// and waits, at 0.9 or more loads finish as usual. Held until `ReleaseAsyncLoads`.
  void HoldAsyncLoads(float progress) { heldProgress_ = progress; }
  void ReleaseAsyncLoads() { heldProgress_.reset(); }

 private:
  struct Pending;
  /// Exists, or one error line that says why not.
  bool CanLoad(std::string_view name) const;
  void OnEndOfFrame();
  bool Advance(Pending& pending);
  void Activate(Pending& pending);

  World& world_;
  std::vector<std::string> buildList_;
  std::vector<std::unique_ptr<Pending>> pending_;
  std::optional<float> heldProgress_;
};

namespace Scenes {
void Load(std::string_view name);
void Load(int buildIndex);
std::shared_ptr<AsyncLoad> LoadInBackground(std::string_view name);
SceneInfo Active();
}  // namespace Scenes

}  // namespace engine

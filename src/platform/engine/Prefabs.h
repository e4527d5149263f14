#pragma once
// Templates (prefabs): loaded once from content/prefabs, kept asleep in staging, copied on demand.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

class PrefabLibrary : public WorldService {
 public:
  explicit PrefabLibrary(World&) {}

  /// True for a plain name (ContentNames.h) with a template file.
  bool Exists(std::string_view name) const;
  /// The template, loading it on first use; nullptr (problems logged) when missing or broken.
  const GameObject* Get(std::string_view name);

 private:
  std::unordered_map<std::string, Ref<GameObject>> templates_;
};

/// A copy of the template in the active scene, at a world pose; nullptr (one error line) when
/// the template is missing or broken.
GameObject* Instantiate(const PrefabRef& prefab, const Vec3& position, const Quat& rotation);
GameObject* Instantiate(const PrefabRef& prefab);
/// A copy of a live object (with its children) in the active scene.
GameObject& Instantiate(const GameObject& original);

}  // namespace engine

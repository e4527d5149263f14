#pragma once
// Templates: loaded once from content/templates, kept asleep in staging, copied on demand.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/content/FieldCodec.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/World.h"

namespace engine {

class TemplateLibrary : public WorldService {
 public:
  explicit TemplateLibrary(World&) {}

  /// True for a plain name (ContentNames.h) with a template file.
  bool Exists(std::string_view name) const;
  /// The template, loading it on first use; nullptr (problems logged) when missing or broken.
  const SceneObject* Get(std::string_view name);

 private:
  std::unordered_map<std::string, Ref<SceneObject>> templates_;
};

/// A copy of the template in the active scene, at a world pose; nullptr (one error line) when
/// the template is missing or broken.
SceneObject* CreateFromTemplate(const TemplateRef& chosen, const Vec3& position, const Quat& rotation);
SceneObject* CreateFromTemplate(const TemplateRef& chosen);
/// A copy of a live object (with its children) in the active scene.
SceneObject& CreateFromTemplate(const SceneObject& original);

}  // namespace engine

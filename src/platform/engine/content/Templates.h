#pragma once
// Templates: loaded once from content/templates, kept asleep in staging, copied on demand.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/content/Content.h"
#include "platform/engine/content/FieldCodec.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/World.h"

namespace engine {

/// A loaded template: the asleep original, the fields each copy reads again, and its file.
struct Template {
  Ref<SceneObject> root;
  std::vector<OutsideField> outside;
  std::string file;
};

class TemplateLibrary : public WorldService {
 public:
  explicit TemplateLibrary(World&) {}

  /// True for a plain name (ContentNames.h) with a template file.
  bool Exists(std::string_view name) const;
  /// The template, loading it on first use; nullptr (problems logged) when missing or broken.
  const Template* Get(std::string_view name);

 private:
  std::unordered_map<std::string, Template> templates_;
};

/// Reads a template's outside fields into a fresh copy of it, but for those `skip` picks (the
/// copying file sets them itself); Resolve later finds what they name.
class OutsideFieldsReader {
 public:
  using Skip = std::function<bool(const Component& component, const std::string& field)>;
  OutsideFieldsReader(const Template& original, SceneObject& copy, const Skip& skip = {});
  OutsideFieldsReader(const OutsideFieldsReader&) = delete;
  OutsideFieldsReader& operator=(const OutsideFieldsReader&) = delete;

  /// Paths that start with the template's name are found in the copy, others by `outside`.
  /// Each problem is reported where the template gives the field, naming `copiedAt`.
  void Resolve(const FieldReader::Resolve& outside, const std::string& copiedAt, ContentReport& report);

 private:
  ContentReport problems_;
  std::vector<std::unique_ptr<FieldReader>> readers_;  // one per field, at its pointer
  SceneObject& copy_;
  std::string name_;
};

/// A copy of the template in the active scene, at a world pose; nullptr (one error line) when
/// the template is missing or broken.
SceneObject* CreateFromTemplate(const TemplateRef& chosen, const Vec3& position, const Quat& rotation);
SceneObject* CreateFromTemplate(const TemplateRef& chosen);
/// A copy of a live object (with its children) in the active scene.
SceneObject& CreateFromTemplate(const SceneObject& original);

}  // namespace engine

#include "platform/engine/content/Content.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/engine/trace/Log.h"
#include "platform/engine/content/Templates.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/objects/World.h"

namespace engine {

namespace {
std::filesystem::path& ContentDirectoryStorage() {
  static std::filesystem::path directory = "content";
  return directory;
}

// deeper hierarchies than this are a broken file, not a scene
constexpr int kMaxDepth = 64;

class Builder {
 public:
  Builder(const std::string& file, ContentReport& report) : reader_(report, file) {
    World& world = World::Current();
    reader_.templateExists = [&world](std::string_view name) { return world.Service<TemplateLibrary>().Exists(name); };
    reader_.assetExists = [](std::string_view path) {
      std::error_code error;
      return std::filesystem::is_regular_file(ContentDirectory() / std::string(path), error);
    };
  }

  void BuildRoot(const Json& definition) {
    if (SceneObject* root = Build(definition, nullptr, 0)) roots_.push_back(root);
  }

  void ResolveReferences() {
    reader_.ResolveReferences([this](std::string_view path) { return Resolve(path); });
  }

  std::vector<SceneObject*>& Roots() { return roots_; }
  FieldReader& Reader() { return reader_; }

 private:
  SceneObject* Resolve(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (SceneObject* root : roots_) {
      if (root->GetName() != path.substr(0, slash)) continue;
      if (slash == std::string_view::npos) return root;
      if (Transform* found = root->GetTransform().Find(path.substr(slash + 1))) return &found->GetSceneObject();
    }
    return nullptr;
  }

  SceneObject* Build(const Json& definition, SceneObject* parent, int depth) {
    if (!definition.is_object()) {
      reader_.Error("expected an object definition");
      return nullptr;
    }
    if (depth > kMaxDepth) {
      reader_.Error("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
      return nullptr;
    }
    static const std::initializer_list<std::string_view> kKeys = {
        "name", "tag", "active", "position", "rotation", "scale", "components", "children", "template", "overrides"};
    for (const auto& [key, value] : definition.items()) {
      if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
        FieldReader::Scope scope(reader_, key);
        reader_.Error("unknown key \"" + key + "\" in an object");
      }
    }
    SceneObject* object = CreateObject(definition);
    if (!object) return nullptr;
    if (parent) object->GetTransform().SetParent(&parent->GetTransform(), false);
    ReadObjectSettings(definition, *object);
    if (definition.contains("components")) ReadComponents(definition["components"], *object);
    if (definition.contains("overrides")) ReadOverrides(definition, *object);
    if (definition.contains("children")) {
      FieldReader::Scope scope(reader_, "children");
      const Json& children = definition["children"];
      if (!children.is_array()) reader_.Error("expected a list of objects");
      else
        for (std::size_t i = 0; i < children.size(); ++i) {
          FieldReader::Scope child(reader_, std::to_string(i));
          Build(children[i], object, depth + 1);
        }
    }
    return object;
  }

  SceneObject* CreateObject(const Json& definition) {
    World& world = World::Current();
    std::string name;
    if (definition.contains("name")) {
      FieldReader::Scope scope(reader_, "name");
      FieldCodec<std::string>::Read(definition["name"], name, reader_);
    }
    if (!definition.contains("template")) {
      if (name.empty()) reader_.Error("an object needs a non-empty \"name\"");
      return &world.CreateObject(name.empty() ? "?" : name, World::kStagingScene);
    }
    FieldReader::Scope scope(reader_, "template");
    TemplateRef chosen;
    FieldCodec<TemplateRef>::Read(definition["template"], chosen, reader_);
    if (!chosen.IsSet()) {
      reader_.Error("a template copy needs a template name");
      return nullptr;
    }
    TemplateLibrary& library = world.Service<TemplateLibrary>();
    if (!library.Exists(chosen.name)) return nullptr;  // the name check above reported it
    const SceneObject* original = library.Get(chosen.name);
    if (!original) {
      reader_.Error("template \"" + chosen.name + "\" is broken (its problems are logged above)");
      return nullptr;
    }
    SceneObject& copy = world.CopyToStaging(*original);
    if (!name.empty()) copy.SetName(name);
    return &copy;
  }

  void ReadObjectSettings(const Json& definition, SceneObject& object) {
    Transform& transform = object.GetTransform();
    auto read = [&](const char* key, auto&& apply, auto value) {
      if (!definition.contains(key)) return;
      FieldReader::Scope scope(reader_, key);
      FieldCodec<decltype(value)>::Read(definition[key], value, reader_);
      apply(value);
    };
    read("tag", [&](const std::string& tag) { object.SetTag(tag); }, std::string());
    read("active", [&](bool active) { object.SetActive(active); }, true);
    read("position", [&](const Vec3& p) { transform.SetLocalPosition(p); }, Vec3(0.0f));
    read("rotation", [&](const Quat& r) { transform.SetLocalRotation(r); }, IdentityRotation());
    read("scale", [&](const Vec3& s) { transform.SetLocalScale(s); }, Vec3(1.0f));
  }

  void ReadComponents(const Json& components, SceneObject& object) {
    FieldReader::Scope scope(reader_, "components");
    if (!components.is_array()) {
      reader_.Error("expected a list of components");
      return;
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
      FieldReader::Scope item(reader_, std::to_string(i));
      const Json& definition = components[i];
      if (!definition.is_object() || !definition.contains("type") || !definition["type"].is_string()) {
        reader_.Error("a component needs a \"type\" string");
        continue;
      }
      const std::string typeName = definition["type"].get<std::string>();
      const TypeInfo* type = TypeRegistry::Get().Find(typeName);
      if (!type) {
        FieldReader::Scope key(reader_, "type");
        reader_.Error("unknown component type \"" + typeName + "\"");
        continue;
      }
      Component& component = object.Add(*type);
      ReadComponentFields(definition, component, {"type", "enabled"});
    }
  }

  void ReadComponentFields(const Json& definition, Component& component,
                           std::initializer_list<std::string_view> reserved) {
    if (definition.contains("enabled")) {
      FieldReader::Scope scope(reader_, "enabled");
      bool enabled = true;
      FieldCodec<bool>::Read(definition["enabled"], enabled, reader_);
      if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) behaviour->SetEnabled(enabled);
      else reader_.Error(component.TypeName() + " cannot be disabled");
    }
    const TypeInfo& type = *component.Type();
    ReadFields(type.fields, type.fieldBase(component), definition, reader_, reserved);
  }

  void ReadOverrides(const Json& definition, SceneObject& object) {
    FieldReader::Scope scope(reader_, "overrides");
    const Json& overrides = definition["overrides"];
    if (!definition.contains("template")) {
      reader_.Error("\"overrides\" only applies to a template copy");
      return;
    }
    if (!overrides.is_object()) {
      reader_.Error("expected {\"Type\" or \"Child/Path:Type\": {fields}}");
      return;
    }
    for (const auto& [key, fields] : overrides.items()) {
      FieldReader::Scope entry(reader_, key);
      const std::size_t colon = key.rfind(':');
      const std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
      const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
      Transform* target = path.empty() ? &object.GetTransform() : object.GetTransform().Find(path);
      Component* component = target ? target->GetSceneObject().GetByTypeName(typeName) : nullptr;
      if (!component) {
        reader_.Error("the template copy has no " + typeName + (path.empty() ? "" : " at \"" + path + "\""));
        continue;
      }
      if (!fields.is_object()) {
        reader_.Error("expected an object of field values");
        continue;
      }
      ReadComponentFields(fields, *component, {});
    }
  }

  FieldReader reader_;
  std::vector<SceneObject*> roots_;
};
}  // namespace

const std::filesystem::path& ContentDirectory() { return ContentDirectoryStorage(); }
void SetContentDirectory(std::filesystem::path directory) { ContentDirectoryStorage() = std::move(directory); }

bool ReadJsonFile(const std::filesystem::path& path, Json& out, ContentReport& report) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) {
    report.Add(path.string(), "", "cannot open the file");
    return false;
  }
  std::stringstream text;
  text << stream.rdbuf();
  return ParseJsonText(text.str(), path.string(), out, report);
}

bool ParseJsonText(const std::string& text, const std::string& file, Json& out, ContentReport& report) {
  try {
    out = Json::parse(text);
  } catch (const Json::exception& error) {
    report.Add(file, "", std::string("malformed JSON: ") + error.what());
    return false;
  }
  return true;
}

std::vector<SceneObject*> BuildStaged(const Json& document, const std::string& file, bool isTemplate,
                                     ContentReport& report) {
  const std::size_t problemsBefore = report.Problems().size();
  Builder builder(file, report);
  if (isTemplate) {
    builder.BuildRoot(document);
  } else if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
    builder.Reader().Error("a scene file is {\"objects\": [...]}");
  } else {
    for (const auto& [key, value] : document.items())
      if (key != "objects") {
        FieldReader::Scope scope(builder.Reader(), key);
        builder.Reader().Error("unknown key \"" + key + "\" in a scene file");
      }
    FieldReader::Scope scope(builder.Reader(), "objects");
    const Json& objects = document["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
      FieldReader::Scope item(builder.Reader(), std::to_string(i));
      builder.BuildRoot(objects[i]);
    }
  }
  builder.ResolveReferences();
  if (report.Problems().size() == problemsBefore) return builder.Roots();
  World& world = World::Current();
  for (SceneObject* root : builder.Roots()) world.DestroyNow(*root);
  return {};
}

bool LoadSceneFile(const std::filesystem::path& path, SceneId scene, ContentReport& report) {
  Json document;
  if (!ReadJsonFile(path, document, report)) return false;
  const std::size_t problemsBefore = report.Problems().size();
  std::vector<SceneObject*> roots = BuildStaged(document, path.string(), false, report);
  if (report.Problems().size() != problemsBefore) return false;
  World& world = World::Current();
  // Ref: an object's OnCreate may destroy a later root
  std::vector<Ref<SceneObject>> handles(roots.begin(), roots.end());
  for (auto& root : handles)
    if (SceneObject* object = root.Get()) world.Adopt(*object, scene);
  return true;
}

}  // namespace engine

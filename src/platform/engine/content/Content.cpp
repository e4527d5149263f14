/*
 * Turns JSON scene and template files into object hierarchies. BuildStaged runs a Builder that
 * creates the objects in a staging scene, root by root, and resolves references once all roots
 * exist, since a reference may name a later object. Problems are collected instead of stopping at
 * the first, and if there are any, all roots built are destroyed. LoadSceneFile then moves the
 * finished roots into the real scene, so a broken file leaves that scene untouched.
 */
#include "platform/engine/content/Content.h"

#include <algorithm>

#include "platform/engine/content/Templates.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/storage/FileRead.h"
#include "platform/engine/trace/Log.h"

namespace engine {

namespace {
// The default is relative to the working directory. SetContentDirectory assigns to this same
// object, so a reference from ContentDirectory() sees the change.
std::filesystem::path& ContentDirectoryStorage() {
  static std::filesystem::path directory = "content";
  return directory;
}

// deeper hierarchies than this are a broken file, not a scene
constexpr int kMaxDepth = 64;

// Where a component's fields were read from, so that a template can hand its outside fields on.
struct ComponentRead {
  // JSON pointer of the component's definition, such as "/components/0"; references are matched to
  // their component by this prefix.
  std::string pointer;
  Component* component;
  // Points into the document given to BuildStaged, which must outlive the Builder.
  const Json* definition;
};

// Walks up and inserts at the front, so the list reads from the root down: the third child of the
// first child gives {0, 2}, and the root itself an empty list. Positions, unlike pointers, also
// fit a copy of the template.
std::vector<int> ChildIndexes(const SceneObject& object) {
  std::vector<int> indexes;
  for (const Transform* at = &object.GetTransform(); at->GetParent(); at = at->GetParent())
    indexes.insert(indexes.begin(), at->GetSiblingIndex());
  return indexes;
}

std::size_t ComponentIndex(const Component& component) {
  const auto& components = component.GetSceneObject().Components();
  return static_cast<std::size_t>(std::find_if(components.begin(), components.end(),
                                               [&](const auto& owned) { return owned.get() == &component; }) -
                                  components.begin());
}

class Builder {
 public:
  Builder(const std::string& file, bool isTemplate, ContentReport& report)
      : reader_(report, file), report_(report), isTemplate_(isTemplate) {
    World& world = World::Current();
    // The reader asks these two callbacks whether a name exists. Setting assetExists also makes
    // ReadAssetPath check the file's bytes.
    reader_.templateExists = [&world](std::string_view name) { return world.Service<TemplateLibrary>().Exists(name); };
    reader_.assetExists = [](std::string_view path) {
      std::error_code error;
      // The overload with an error code does not throw; a path that cannot be examined counts as
      // missing.
      return std::filesystem::is_regular_file(ContentDirectory() / std::string(path), error);
    };
  }

  void BuildRoot(const Json& definition) {
    if (SceneObject* root = Build(definition, nullptr, 0)) roots_.push_back(root);
  }

  // Call once, after the last BuildRoot. A template's outside references must be taken out first,
  // or they would be looked up among its own objects. The fields held back for template copies
  // come last and are searched for among all roots of this file.
  void ResolveReferences(std::vector<OutsideField>* outside) {
    if (isTemplate_ && roots_.size() == 1) TakeOutsideReferences(outside);
    const FieldReader::Resolve resolve = [this](std::string_view path) { return Resolve(path); };
    reader_.ResolveReferences(resolve);
    for (auto& copy : copies_) copy.reader->Resolve(resolve, copy.at, report_);
  }

  std::vector<SceneObject*>& Roots() { return roots_; }
  FieldReader& Reader() { return reader_; }

 private:
  using Overridden = std::vector<std::pair<const Component*, std::string>>;

  SceneObject* Resolve(std::string_view path) const {
    // The first root in file order that holds the path wins. A root with the right name but
    // without the rest of the path does not end the search.
    for (SceneObject* root : roots_)
      if (SceneObject* found = FindFrom(*root, root->GetName(), path)) return found;
    return nullptr;
  }

  // A template's references to other names than its own are left for its copies to find: the
  // template lists each field they are in.
  void TakeOutsideReferences(std::vector<OutsideField>* outside) {
    const std::string& name = roots_.front()->GetName();
    const auto readOf = [this](const std::string& pointer) {
      return std::find_if(componentReads_.begin(), componentReads_.end(), [&](const ComponentRead& read) {
        // The added slash keeps "/components/1" from claiming a field of "/components/10".
        return pointer.starts_with(read.pointer + "/");
      });
    };
    // In a template named "Lamp", "Lamp/Bulb" is its own and "Door/Handle" reaches out. References
    // outside a component's fields are not taken, because an OutsideField can only describe a
    // component.
    const auto reachesOut = [&](const std::string& pointer, std::string_view path) {
      return path.substr(0, path.find('/')) != name && readOf(pointer) != componentReads_.end();
    };
    const std::vector<std::string> taken = reader_.TakeReferences(reachesOut);
    // By now the references have left the reader, whether or not the caller wants the list.
    if (!outside) return;
    for (const std::string& pointer : taken) {
      const ComponentRead& read = *readOf(pointer);
      // Cuts out the field's name: for "/components/0/targets/2" read at "/components/0", start is
      // 14, the next slash is at 21 and the name is "targets". Without a further slash the rest of
      // the pointer is taken.
      const std::size_t start = read.pointer.size() + 1;
      OutsideField field{ChildIndexes(read.component->GetSceneObject()), ComponentIndex(*read.component),
                         pointer.substr(start, pointer.find('/', start) - start), Json(), ""};
      const auto same = [&](const OutsideField& listed) {
        return listed.object == field.object && listed.component == field.component && listed.field == field.field;
      };
      // The whole field value is stored, so two outside references in one list field need a single
      // entry.
      if (std::any_of(outside->begin(), outside->end(), same)) continue;
      field.value = (*read.definition)[field.field];
      field.pointer = read.pointer + "/" + field.field;
      outside->push_back(std::move(field));
    }
  }

  SceneObject* Build(const Json& definition, SceneObject* parent, int depth) {
    if (!definition.is_object()) {
      reader_.Error("expected an object definition");
      return nullptr;
    }
    // The root has depth 0, so a child at depth 64 is still built and one at 65 is refused.
    if (depth > kMaxDepth) {
      reader_.Error("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
      return nullptr;
    }
    static const std::initializer_list<std::string_view> kKeys = {
        "name", "tag", "active", "position", "rotation", "scale", "components", "children", "template", "overrides"};
    // An unknown key is reported but the object is still built, so that the rest of the file gets
    // checked in the same run.
    for (const auto& [key, value] : definition.items()) {
      if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
        FieldReader::Scope scope(reader_, key);
        reader_.Error("unknown key \"" + key + "\" in an object");
      }
    }
    const Template* copied = nullptr;
    // A null result has already been reported. The object's components and children are then not
    // read.
    SceneObject* object = CreateObject(definition, copied);
    if (!object) return nullptr;
    if (parent) object->GetTransform().SetParent(&parent->GetTransform(), false);
    ReadObjectSettings(definition, *object);
    if (definition.contains("components")) ReadComponents(definition["components"], *object);
    // Collects the fields that this definition sets on the copy, for ReadOutsideFields to leave
    // alone.
    Overridden overridden;
    if (definition.contains("overrides")) ReadOverrides(definition, *object, overridden);
    if (copied && !copied->outside.empty()) ReadOutsideFields(*copied, *object, overridden);
    if (definition.contains("children")) {
      FieldReader::Scope scope(reader_, "children");
      const Json& children = definition["children"];
      if (!children.is_array()) reader_.Error("expected a list of objects");
      else
        for (std::size_t i = 0; i < children.size(); ++i) {
          FieldReader::Scope child(reader_, std::to_string(i));
          // The result can be ignored: a child that fails has reported its problem, and that alone
          // discards the whole build.
          Build(children[i], object, depth + 1);
        }
    }
    return object;
  }

  SceneObject* CreateObject(const Json& definition, const Template*& copied) {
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
    copied = library.Get(chosen.name);
    if (!copied) {
      reader_.Error("template \"" + chosen.name + "\" is broken (its problems are logged above)");
      return nullptr;
    }
    SceneObject& copy = world.CopyToStaging(*copied->root);
    // Without a name of its own the copy is not renamed.
    if (!name.empty()) copy.SetName(name);
    return &copy;
  }

  void ReadObjectSettings(const Json& definition, SceneObject& object) {
    Transform& transform = object.GetTransform();
    // The last argument picks the codec by its type and is the starting value for the read. A
    // missing key applies nothing, so a template copy keeps its own setting.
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
    // A bad entry is reported and skipped, and the ones after it are still read.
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
      // For a template copy this adds to the components it already has; changing those is what
      // "overrides" is for.
      Component& component = object.Add(*type);
      ReadComponentFields(definition, component, {"type", "enabled"});
    }
  }

  void ReadComponentFields(const Json& definition, Component& component,
                           std::initializer_list<std::string_view> reserved) {
    // Recorded at this point because the reader's pointer now stands on the component. Only
    // TakeOutsideReferences uses the list, so scenes do not fill it.
    if (isTemplate_) componentReads_.push_back({reader_.Pointer(), &component, &definition});
    if (definition.contains("enabled")) {
      FieldReader::Scope scope(reader_, "enabled");
      bool enabled = true;
      FieldCodec<bool>::Read(definition["enabled"], enabled, reader_);
      // Only a Behaviour has the switch; on another component the key is an error, even when its
      // value is true.
      if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) behaviour->SetEnabled(enabled);
      else reader_.Error(component.TypeName() + " cannot be disabled");
    }
    const TypeInfo& type = *component.Type();
    ReadFields(type.fields, type.fieldBase(component), definition, reader_, reserved);
  }

  void ReadOverrides(const Json& definition, SceneObject& object, Overridden& overridden) {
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
      // "Arm/Hand:AudioSource" means the AudioSource on the child Arm/Hand, and plain
      // "AudioSource" the one on the copy's root. Splitting at the last colon lets child names
      // contain colons.
      const std::size_t colon = key.rfind(':');
      const std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
      const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
      Transform* target = path.empty() ? &object.GetTransform() : object.GetTransform().Find(path);
      // A missing child and a missing component both end in null and share the error below.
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
      for (const auto& item : fields.items()) overridden.emplace_back(component, item.key());
    }
  }

  // Read after the copy's own overrides, which replace the fields they set.
  void ReadOutsideFields(const Template& original, SceneObject& copy, const Overridden& overridden) {
    auto reader = std::make_unique<OutsideFieldsReader>(
        original, copy, [&](const Component& component, const std::string& field) {
          return std::find(overridden.begin(), overridden.end(), std::make_pair(&component, field)) != overridden.end();
        });
    const std::string& at = reader_.Pointer();
    // The position is turned into text now, because the reader has moved on by the time
    // ResolveReferences uses it.
    copies_.push_back({std::move(reader), reader_.File() + ": " + (at.empty() ? "/" : at)});
  }

  struct CopyReader {
    std::unique_ptr<OutsideFieldsReader> reader;
    std::string at;  // the copy, for messages
  };

  FieldReader reader_;
  ContentReport& report_;
  bool isTemplate_;
  std::vector<SceneObject*> roots_;
  std::vector<ComponentRead> componentReads_;
  // Readers of the template copies' outside fields, waiting until all roots exist.
  std::vector<CopyReader> copies_;
};
}  // namespace

// For "Lamp/Arm/Bulb" the first part must equal rootName in full, and "Arm/Bulb" is then looked up
// below root. A path without a slash means root itself.
SceneObject* FindFrom(SceneObject& root, std::string_view rootName, std::string_view path) {
  const std::size_t slash = path.find('/');
  if (path.substr(0, slash) != rootName) return nullptr;
  if (slash == std::string_view::npos) return &root;
  Transform* found = root.GetTransform().Find(path.substr(slash + 1));
  return found ? &found->GetSceneObject() : nullptr;
}

const std::filesystem::path& ContentDirectory() { return ContentDirectoryStorage(); }
void SetContentDirectory(std::filesystem::path directory) { ContentDirectoryStorage() = std::move(directory); }

bool ReadJsonFile(const std::filesystem::path& path, Json& out, ContentReport& report) {
  std::string text, reason;
  if (!ReadWholeFile(path, kContentFileLimit, text, reason)) {
    report.Add(path.string(), "", reason);
    return false;
  }
  return ParseJsonText(text, path.string(), out, report);
}

bool ParseJsonText(const std::string& text, const std::string& file, Json& out, ContentReport& report) {
  try {
    // Parsing throws before the assignment, so out keeps its old value when the text is malformed.
    out = Json::parse(text);
  } catch (const Json::exception& error) {
    report.Add(file, "", std::string("malformed JSON: ") + error.what());
    return false;
  }
  return true;
}

std::vector<SceneObject*> BuildStaged(const Json& document, const std::string& file, bool isTemplate,
                                     ContentReport& report, std::vector<OutsideField>* outside) {
  // The report may already hold problems from the caller, so success means that none were added,
  // not that it is empty.
  const std::size_t problemsBefore = report.Problems().size();
  Builder builder(file, isTemplate, report);
  if (isTemplate) {
    // A template file is a single object definition, while a scene file wraps a list of them in
    // "objects".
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
  // Has to come before the count is compared, since resolving can add problems as well.
  builder.ResolveReferences(outside);
  if (report.Problems().size() == problemsBefore) return builder.Roots();
  World& world = World::Current();
  for (SceneObject* root : builder.Roots()) world.DestroyNow(*root);
  // A scene with an empty object list also returns no roots, so a caller must look at the report
  // to tell failure from an empty scene.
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
  // Adoption starts only after the whole file has built without problems. A root destroyed in the
  // meantime gives a null handle and is passed over.
  for (auto& root : handles)
    if (SceneObject* object = root.Get()) world.Adopt(*object, scene);
  return true;
}

}  // namespace engine

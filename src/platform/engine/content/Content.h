#pragma once
// Content files: scenes (content/scenes/NAME.json) and templates (content/templates/NAME.json).
//
// An object is {"name", "tag", "active", "position", "rotation" (Euler degrees), "scale",
// "components": [{"type": "TypeName", "enabled": true, "<field>": value, ...}],
// "children": [objects]}. An object may instead copy a template: {"template": "PoliceCar",
// "name", "position", ..., "overrides": {"Type" or "Child/Path:Type": {"<field>": value}}},
// and may add "components" and "children" of its own. A scene file is {"objects": [...]};
// a template file is one object. References are hierarchy paths from the file's roots
// ("Canvas/Pause Panel"); in a template the path starts with the template's own name, and a
// path that starts with another name reaches out of the template: every copy finds it among
// the roots of the file that copies the template (a copy made in play, in the active scene).
// What a template copied into another template reaches out to must be in that template.
//
// A file is read whole, checked whole and only then built: a file with any problem
// builds nothing.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/content/ContentReport.h"
#include "platform/engine/content/Json.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {

/// Where content/ lives; the program sets it at start.
const std::filesystem::path& ContentDirectory();
void SetContentDirectory(std::filesystem::path directory);

/// Parses JSON text: every library error (malformed text, a number out of range) becomes a
/// problem of `file` instead of an exception.
bool ParseJsonText(const std::string& text, const std::string& file, Json& out, ContentReport& report);

/// The object a hierarchy path names when it starts at `root`, called `rootName` in the path;
/// nullptr otherwise.
SceneObject* FindFrom(SceneObject& root, std::string_view rootName, std::string_view path);

/// Reads and parses a JSON file, reporting a missing file or any parse problem.
bool ReadJsonFile(const std::filesystem::path& path, Json& out, ContentReport& report);

/// A template's field whose references reach out of the template: each copy reads it again.
struct OutsideField {
  std::vector<int> object;  // child indexes from the template's root down to the field's object
  std::size_t component = 0;  // index among that object's components
  std::string field;
  Json value;
  std::string pointer;  // where the template file gives the field
};

/// Builds the objects of one file into staging. On success returns the roots (not yet created);
/// on any problem reports it, destroys what was built and returns an empty list.
/// `file` names the file in messages. `isTemplate` expects a single object instead of {"objects"};
/// its fields that reach out are then left unresolved and listed in `outside` (when given).
std::vector<SceneObject*> BuildStaged(const Json& document, const std::string& file, bool isTemplate,
                                     ContentReport& report, std::vector<OutsideField>* outside = nullptr);

/// Reads, checks and builds a scene file into `scene`, waking its objects. False (with the
/// problems reported) when anything is wrong; nothing is built then.
bool LoadSceneFile(const std::filesystem::path& path, SceneId scene, ContentReport& report);

/// Declares, from a static object, the reader of a settings file under content/config (by file
/// name, "ads.json") so that validation reads it as the game does; other settings files are
/// checked as JSON only.
struct SettingsCheck {
  SettingsCheck(std::string file, void (*read)(ContentReport& report));
};

/// Checks every scene and template under the content directory, the build list and the
/// settings files.
ContentReport ValidateAllContent();

}  // namespace engine

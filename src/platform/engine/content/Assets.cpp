#include "platform/engine/content/Assets.h"

#include "platform/engine/content/Content.h"
#include "platform/engine/content/ContentNames.h"
#include "platform/engine/storage/FileRead.h"

namespace engine {

namespace Assets {

std::string FullPath(std::string_view path) { return (ContentDirectory() / std::string(path)).string(); }

bool ReadFile(const std::string& file, std::string& bytes, std::string& reason) {
  return ReadWholeFile(file, kContentFileLimit, bytes, reason);
}

}  // namespace Assets

bool ReadAssetPath(const Json& json, std::string& path, FieldReader& reader) {
  if (json.is_null()) return false;
  if (!json.is_string()) {
    reader.Error("expected an asset path under content/ or null");
    return false;
  }
  path = json.get<std::string>();
  if (path.empty()) return false;
  if (const std::string problem = AssetPathProblem(path); !problem.empty()) {
    reader.Error("asset \"" + path + "\": " + problem);
    return false;
  }
  if (reader.assetExists && !reader.assetExists(path)) {
    reader.Error("no asset \"" + path + "\" under content/");
    return false;
  }
  return true;
}

void FieldCodec<AssetPath>::Read(const Json& json, AssetPath& value, FieldReader& reader) {
  std::string path;
  if (IsNoReference(json)) value = {};
  else if (ReadAssetPath(json, path, reader)) value.path = std::move(path);
}

}  // namespace engine

/*
 * Finds and reads asset files and checks the asset paths that content names. ReadAssetPath tests a
 * path's form, then its existence, then its bytes, using the check registered for the file's
 * extension by an AssetBytesCheck. The registered checks and their results are kept in maps for
 * the whole run.
 */
#include "platform/engine/content/Assets.h"

#include <cctype>
#include <filesystem>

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

namespace {
// Built on first use, so that AssetBytesCheck objects in other files can register during static
// initialization, whatever the order.
std::map<std::string, std::string (*)(const std::string&), std::less<>>& BytesChecks() {
  static std::map<std::string, std::string (*)(const std::string&), std::less<>> checks;
  return checks;
}

// What the check of the file's kind finds in it, once per path and run.
std::string BytesProblem(const std::string& path) {
  // Lower-cased, so "A.PNG" finds the check for ".png"; checks must therefore be registered in
  // lower case.
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto check = BytesChecks().find(extension);
  if (check == BytesChecks().end()) return "";
  static std::map<std::string, std::string, std::less<>> found;
  if (const auto known = found.find(path); known != found.end()) return known->second;
  std::string bytes, reason;
  // A read failure counts as the file's problem and is remembered too.
  std::string problem = Assets::ReadFile(Assets::FullPath(path), bytes, reason) ? check->second(bytes) : reason;
  return found.emplace(path, std::move(problem)).first->second;
}
}  // namespace

AssetBytesCheck::AssetBytesCheck(std::string extension, std::string (*problem)(const std::string& bytes)) {
  BytesChecks()[std::move(extension)] = problem;
}

bool ReadAssetPath(const Json& json, std::string& path, FieldReader& reader) {
  if (json.is_null()) return false;
  if (!json.is_string()) {
    reader.Error("expected an asset path under content/ or null");
    return false;
  }
  // Filled before the checks, so path means something only when the result is true.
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
  // A reader without assetExists accepts a well-formed path without touching the disk.
  if (reader.assetExists) {
    if (const std::string problem = BytesProblem(path); !problem.empty()) {
      reader.Error("asset \"" + path + "\": " + problem);
      return false;
    }
  }
  return true;
}

void FieldCodec<AssetPath>::Read(const Json& json, AssetPath& value, FieldReader& reader) {
  std::string path;
  // A refused path leaves value as it was.
  if (IsNoReference(json)) value = {};
  else if (ReadAssetPath(json, path, reader)) value.path = std::move(path);
}

}  // namespace engine

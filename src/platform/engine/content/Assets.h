#pragma once
// Asset files under content/: where they live, a cache by path, and the field codecs that
// let content name them by path ("audio/click.wav", "animators/officer.json").
#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/content/ContentReport.h"
#include "platform/engine/content/FieldCodec.h"
#include "platform/engine/trace/Log.h"

namespace engine {

namespace Assets {
/// The file an asset path names: under the content directory (Content.h); absolute paths
/// are taken as they are.
std::string FullPath(std::string_view path);
/// Reads a whole file; false with a reason when it cannot be read.
bool ReadFile(const std::string& file, std::string& bytes, std::string& reason);
}  // namespace Assets

/// What loading one asset file gave: the asset, or null and the problems found.
template <class T>
struct AssetLoad {
  std::shared_ptr<const T> asset;
  std::vector<ContentProblem> problems;
};

/// An asset type parses its file: `static std::shared_ptr<const T> Parse(const std::string& bytes,
/// const std::string& path, ContentReport& report)` returns null after adding its problems.
template <class T>
concept ParsedAsset = requires(const std::string& text, ContentReport& report) {
  { T::Parse(text, text, report) } -> std::same_as<std::shared_ptr<const T>>;
};

/// Loaded assets of one type by path. Failures are kept too, so a bad file is read and
/// reported once, not at every use.
template <ParsedAsset T>
class AssetCache {
 public:
  static AssetCache& Get() {
    static AssetCache cache;
    return cache;
  }

  /// The result for `path`. With `log`, a bad file's problems are written as error lines the
  /// first time code asks for it (content loading reports them through its own reader).
  const AssetLoad<T>& Load(std::string_view path, bool log) {
    auto found = loads_.find(path);
    if (found == loads_.end()) found = loads_.emplace(std::string(path), Entry{Read(std::string(path)), false}).first;
    Entry& entry = found->second;
    if (log && !entry.logged) {
      entry.logged = true;
      for (const ContentProblem& problem : entry.load.problems) Log::Alert(problem.ToString());
    }
    return entry.load;
  }

 private:
  struct Entry {
    AssetLoad<T> load;
    bool logged = false;
  };

  static AssetLoad<T> Read(const std::string& path) {
    AssetLoad<T> load;
    ContentReport report;
    std::string bytes, reason;
    if (!Assets::ReadFile(Assets::FullPath(path), bytes, reason)) report.Add(path, "", reason);
    else load.asset = T::Parse(bytes, path, report);
    if (!load.asset && report.Ok()) report.Add(path, "", "could not be loaded");
    load.problems = report.Problems();
    return load;
  }

  std::map<std::string, Entry, std::less<>> loads_;

 public:
  /// The path `asset` was loaded from, or "" for an asset this cache did not load.
  std::string PathOf(const T* asset) const {
    for (const auto& [path, entry] : loads_)
      if (asset && entry.load.asset.get() == asset) return path;
    return {};
  }
};

/// Loads `path` from code: null with one error line per problem, reported once per path.
template <ParsedAsset T>
std::shared_ptr<const T> LoadAsset(std::string_view path) {
  return AssetCache<T>::Get().Load(path, true).asset;
}

/// A check of the bytes of one kind of asset file (".png"), declared by the layer that decodes
/// that kind: `static const AssetBytesCheck check{".png", &WhyNotAnImage};`. The check returns
/// what is wrong with the bytes, "" for nothing. Each file is checked once per run.
struct AssetBytesCheck {
  AssetBytesCheck(std::string extension, std::string (*problem)(const std::string& bytes));
};

/// Reads an asset path from content: false for null or "" (no asset), false with an error for
/// anything else that is not the path of an existing asset whose bytes pass their kind's check.
bool ReadAssetPath(const Json& json, std::string& path, FieldReader& reader);

/// A path to an asset that another part (the renderer) loads: a sprite, a font.
struct AssetPath {
  std::string path;
  bool IsSet() const { return !path.empty(); }
  friend bool operator==(const AssetPath&, const AssetPath&) = default;
};

template <>
struct FieldCodec<AssetPath> : ScalarCodec<AssetPath> {
  static void Read(const Json& json, AssetPath& value, FieldReader& reader);
  static Json Write(const AssetPath& value) { return value.IsSet() ? Json(value.path) : Json(); }
};

/// A loaded asset named in content by its path; the file's problems become content problems.
template <ParsedAsset T>
struct FieldCodec<std::shared_ptr<const T>> : ScalarCodec<std::shared_ptr<const T>> {
  static void Read(const Json& json, std::shared_ptr<const T>& value, FieldReader& reader) {
    std::string path;
    if (IsNoReference(json)) value = nullptr;
    if (!ReadAssetPath(json, path, reader)) return;
    const AssetLoad<T>& load = AssetCache<T>::Get().Load(path, false);
    for (const ContentProblem& problem : load.problems) reader.Error(problem.ToString());
    value = load.asset;
  }
  static Json Write(const std::shared_ptr<const T>& value) {
    const std::string path = AssetCache<T>::Get().PathOf(value.get());
    return path.empty() ? Json() : Json(path);
  }
};

}  // namespace engine

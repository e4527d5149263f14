#pragma once
// What the fuzz targets share: the game's own content, and a private content or data folder
// where the fuzzed bytes become one real file, read by the game's own code.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/content/Content.h"
#include "platform/engine/storage/DataDirectory.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/trace/Log.h"

namespace fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// A folder of this process, emptied: in memory where the system offers it (the stores sync
/// their files, which would make every input wait for the disk), else under the temp directory.
inline std::filesystem::path PrivateFolder(const std::string& name) {
  std::error_code error;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  const auto folder = base / ("citypatrol-fuzz-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  static std::vector<std::filesystem::path> made;
  if (made.empty()) std::atexit([] {
      std::error_code ignored;
      for (const auto& path : made) std::filesystem::remove_all(path, ignored);
    });
  made.push_back(folder);
  return folder;
}

/// A copy of the game's content made of links, in which the folders `own` are real folders
/// (of links to the game's files) so a target can add or replace files there. The engine
/// reads content from it and writes data to a folder of its own. Logging is off: problems
/// are expected, only crashes count.
inline std::filesystem::path MirrorContent(const std::string& name, std::initializer_list<std::string> own) {
  engine::Log::SetEnabled(false);
  const auto root = PrivateFolder(name);
  const auto content = root / "content";
  std::filesystem::create_directories(content);
  for (const auto& entry : std::filesystem::directory_iterator(CITYPATROL_CONTENT_DIR)) {
    const auto target = content / entry.path().filename();
    if (std::find(own.begin(), own.end(), entry.path().filename().string()) == own.end()) {
      if (entry.is_directory()) std::filesystem::create_directory_symlink(entry.path(), target);
      else std::filesystem::create_symlink(entry.path(), target);
      continue;
    }
    std::filesystem::create_directory(target);
    for (const auto& file : std::filesystem::directory_iterator(entry.path()))
      std::filesystem::create_symlink(file.path(), target / file.path().filename());
  }
  engine::SetContentDirectory(content);
  engine::SetDataDirectory(root / "data");
  engine::Prefs::Close();
  return content;
}

/// Writes `bytes` at `path`, replacing a link to the game's file there.
inline void Replace(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::remove(path);
  WriteFile(path, bytes);
}

}  // namespace fuzz

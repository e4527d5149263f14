#pragma once
// Reading a whole file into memory with a bound on its size: a path may name a device or a
// pipe that never ends (/dev/zero), and a file far beyond what the game writes is no input of
// ours to trust with memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

/// Limits for the files the game reads.
inline constexpr std::size_t kContentFileLimit = 64u << 20;  // scenes, templates, settings, sounds, images
inline constexpr std::size_t kScriptFileLimit = 16u << 20;

/// Reads `file` whole into `bytes`; false with `reason` ("it is a folder, not a file", "it is
/// larger than 16 MiB", "cannot open the file: Permission denied") when it cannot. The reason
/// leaves the file's name to the caller's message.
bool ReadWholeFile(const std::filesystem::path& file, std::size_t limit, std::string& bytes, std::string& reason);

/// "16 MiB", "512 KiB", "100 bytes".
std::string DescribeSize(std::size_t bytes);

}  // namespace engine

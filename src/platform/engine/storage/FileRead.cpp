/*
 * Loads a file into a string under a byte limit and words sizes for messages. The size check
 * before reading covers regular files; the running check in the loop covers everything else,
 * including a file that grows meanwhile.
 */
#include "platform/engine/storage/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace engine {

// Uses a larger unit only when it divides exactly, so no size is rounded: 524288 gives "512 KiB",
// 1536 gives "1536 bytes".
std::string DescribeSize(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

bool ReadWholeFile(const std::filesystem::path& file, std::size_t limit, std::string& bytes, std::string& reason) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::string("cannot open the file: ") + std::strerror(errno);
    return false;
  }
  struct stat info {};
  // A folder can be opened for reading; only the later read would fail.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    reason = "it is a folder, not a file";
    return false;
  }
  const auto tooLarge = [&] {
    ::close(fd);
    reason = "it is larger than " + DescribeSize(limit);
    return false;
  };
  // a regular file says its size up front; devices and pipes are read until the bound
  if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > limit) return tooLarge();
  std::string read;
  read.reserve(S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0);
  char chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // The reason is built before close, which may change errno.
      reason = std::string("cannot read the file: ") + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    // Exactly `limit` bytes are still accepted.
    if (read.size() + static_cast<std::size_t>(got) > limit) return tooLarge();
    read.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  // `bytes` changes only on success.
  bytes = std::move(read);
  return true;
}

}  // namespace engine

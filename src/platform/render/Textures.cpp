/*
 * Loads image files into OpenGL textures and keeps them by asset path, so each path is read and
 * decoded once. Get looks in the map first; on a miss it reads, decodes and flips the image, and
 * Upload sends it with a full mip chain. A white texture made at construction stands in for an
 * empty path or an image that fails to load. The constructor, the destructor and Get call OpenGL,
 * so they need the context current.
 */
#include "platform/render/Textures.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/engine/content/Assets.h"
#include "platform/engine/trace/Log.h"

namespace render {

namespace {
// The next mip level: each texel the mean of the 2 x 2 (or fewer, at an odd edge) below it.
std::vector<std::uint8_t> HalfSize(int width, int height, const std::uint8_t* rgba, int& halfWidth, int& halfHeight) {
  // A side stops at 1 while the other goes on halving: 8 x 2 gives 4 x 1, 2 x 1, 1 x 1.
  halfWidth = std::max(1, width / 2);
  halfHeight = std::max(1, height / 2);
  std::vector<std::uint8_t> half(static_cast<std::size_t>(halfWidth) * static_cast<std::size_t>(halfHeight) * 4);
  const auto at = [&](int x, int y, int channel) {
    return static_cast<int>(rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
                                 static_cast<std::size_t>(channel)]);
  };
  for (int y = 0; y < halfHeight; ++y)
    for (int x = 0; x < halfWidth; ++x) {
      // The limit matters once a side is 1: both columns are then column 0, which simply counts
      // twice in the mean.
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
      // The + 2 rounds to nearest: 10, 11, 11, 11 sum to 43, and 45 / 4 gives 11 where 43 / 4
      // would give 10.
      for (int c = 0; c < 4; ++c)
        half[(static_cast<std::size_t>(y) * static_cast<std::size_t>(halfWidth) + static_cast<std::size_t>(x)) * 4 +
             static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>((at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
    }
  return half;
}
}  // namespace

Textures::Textures() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = Upload(1, 1, white, true);
}

Textures::~Textures() {
  // Failed images are stored as the shared white texture, which is deleted once, after the loop.
  for (const auto& [path, texture] : loaded_)
    if (texture != white_) glDeleteTextures(1, &texture);
  glDeleteTextures(1, &white_);
}

GLuint Textures::Upload(int width, int height, const std::uint8_t* rgba, bool repeat) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  // The new texture stays bound on the active unit, so a first Get changes the caller's binding.
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // the mip chain is built here rather than by glGenerateMipmap: a software rasteriser sets
  // up a blit pipeline for that the first time, a stall of about 100 ms on the first frame
  std::vector<std::uint8_t> level;
  // The chain has to reach 1 x 1, or the mipmap filter set below would find the texture
  // incomplete.
  for (int mip = 1; width > 1 || height > 1; ++mip) {
    int halfWidth = 0, halfHeight = 0;
    // HalfSize builds its result in a new vector, so `level` can be read as the source and then
    // replaced.
    level = HalfSize(width, height, mip == 1 ? rgba : level.data(), halfWidth, halfHeight);
    width = halfWidth;
    height = halfHeight;
    glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return texture;
}

GLuint Textures::Get(const std::string& assetPath) {
  if (assetPath.empty()) return white_;
  // Failures are found here too, so a missing image is logged once and not tried again.
  if (const auto found = loaded_.find(assetPath); found != loaded_.end()) return found->second;
  GLuint texture = white_;
  std::string bytes, reason;
  if (!engine::Assets::ReadFile(engine::Assets::FullPath(assetPath), bytes, reason)) {
    engine::Log::Error("image " + assetPath + ": " + reason);
  } else {
    int width = 0, height = 0, channels = 0;
    // The final 4 makes the decoder return RGBA whatever the file holds, so a row is width * 4
    // bytes.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                            &width, &height, &channels, 4);
    if (!pixels) {
      engine::Log::Error("image " + assetPath + ": " + stbi_failure_reason());
    } else {
      // image files start at the top row, textures at the bottom one
      const std::size_t row = static_cast<std::size_t>(width) * 4;
      // With height 3, file row 0 lands in row 2 and row 1 stays in place.
      std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
      for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + row * static_cast<std::size_t>(height - 1 - y), pixels + row * static_cast<std::size_t>(y), row);
      stbi_image_free(pixels);
      texture = Upload(width, height, flipped.data(), true);
    }
  }
  loaded_.emplace(assetPath, texture);
  return texture;
}

}  // namespace render

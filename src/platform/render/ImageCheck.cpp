// Content that names an image the renderer cannot decode is a content problem, found by
// --validate and by loading, not a white patch found by a player.
#include <stb_image.h>

#include <string>

#include "platform/engine/content/Assets.h"

namespace render {

namespace {

std::string WhyNotAnImage(const std::string& bytes) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &width, &height, &channels, 4);
  if (!pixels) return std::string("cannot be decoded as an image (") + stbi_failure_reason() + ")";
  stbi_image_free(pixels);
  return "";
}

const engine::AssetBytesCheck kPng{".png", &WhyNotAnImage};
const engine::AssetBytesCheck kJpeg{".jpg", &WhyNotAnImage};

}  // namespace

}  // namespace render

#pragma once
// GL textures of image files under content/ (PNG, JPEG, ... through stb_image), loaded once
// by asset path. A file that cannot be read draws as plain white (one error line).
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>

namespace render {

class Textures {
 public:
  Textures();
  ~Textures();
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;

  /// The texture of `assetPath`; White() when it is empty or cannot be loaded.
  GLuint Get(const std::string& assetPath);
  GLuint White() const { return white_; }

  /// Uploads RGBA pixels, first row at the bottom.
  static GLuint Upload(int width, int height, const std::uint8_t* rgba, bool repeat);

 private:
  GLuint white_ = 0;
  std::map<std::string, GLuint> loaded_;
};

}  // namespace render

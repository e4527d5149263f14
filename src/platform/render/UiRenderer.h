#pragma once
// The UI drawn over the 3D view: panels and images (sprites, fill amounts), texts with
// outlines, buttons' pressed and switched-off looks, and on top of everything what the
// ad network has on screen. Everything goes through one batch of triangles, textured or plain.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/math/Math.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiText.h"
#include "platform/render/Font.h"
#include "platform/render/GlProgram.h"
#include "platform/render/PointerInput.h"
#include "platform/render/Textures.h"
#include "platform/render/UiSpace.h"

namespace engine {
class ScreenPointer;
}

namespace render {

class UiRenderer {
 public:
  UiRenderer(bool gles, Textures& textures);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws the UI of every loaded scene, in scene order and then hierarchy order (later
  /// siblings and children over earlier ones), laid out clear of the banners, then the ads.
  void Draw(engine::World& world, const UiSpace& space, const PointerInput& pointers);

 private:
  struct Vertex {
    engine::Vec2 position;
    engine::Vec2 uv;
    std::uint8_t color[4];
  };
  /// `offset` moves the object and its children (in pixels), as a pointer moves its label.
  void DrawObject(const engine::SceneObject& object, const PointerInput& pointers, engine::Vec2 offset = {0.0f, 0.0f});
  /// Draws a pointer's arrow; returns the offset that puts its own rectangle by the arrow.
  engine::Vec2 DrawPointer(const engine::ScreenPointer& pointer, const engine::Rect& rect);
  void DrawAds(engine::World& world);
  /// Triangles in pixels (three points each) with texture coordinates.
  void Triangles(GLuint texture, const std::vector<engine::Vec2>& points, const std::vector<engine::Vec2>& uvs,
                 engine::Color color);
  void FillRect(const engine::Rect& pixels, engine::Color color);
  /// One drawing of a text: an outline's shadow or the text itself.
  struct TextCopy {
    engine::Color color;
    engine::Vec2 offset;
  };
  /// Draws the first `shownBytes` of `text` where they sit in the whole of it, once per copy,
  /// choosing its size once for them all.
  void DrawText(std::string_view text, const engine::Rect& pixels, float fontSize, engine::TextAnchor alignment,
                const std::string& fontFile, std::span<const TextCopy> copies,
                std::size_t shownBytes = std::string_view::npos);
  /// A plain text in the default font (the ad stand-ins).
  void DrawText(std::string_view text, const engine::Rect& pixels, float fontSize, engine::TextAnchor alignment,
                engine::Color color);
  GLuint AtlasTexture(Font& font, const FontAtlas& atlas);
  /// Frees every atlas (they are rebuilt on demand) once a lot of resizing made many sizes.
  void DropAtlases();
  void Flush();

  Textures& textures_;
  GlProgram program_;
  /// The same without a texture, for panels and buttons without a sprite, which cover much
  /// of the screen and which the white texel would only tint.
  GlProgram plain_;
  GLuint inUse_ = 0;
  GLuint vao_ = 0, vbo_ = 0;
  UiSpace space_;
  /// Where this frame's UI lays out (the screen less the banners), in UI units.
  engine::Rect safeArea_;
  GLuint batchTexture_ = 0;
  std::vector<Vertex> batch_;
  std::map<std::pair<Font*, int>, GLuint> atlases_;
};

}  // namespace render

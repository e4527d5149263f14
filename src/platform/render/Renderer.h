#pragma once
// Draws one frame of a world into the current GL framebuffer: the 3D view, then the UI and
// the ads over it. Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context.
#include <memory>
#include <string>

#include "platform/engine/math/Math.h"
#include "platform/engine/objects/World.h"
#include "platform/render/PointerInput.h"
#include "platform/render/UiSpace.h"

namespace render {

class Textures;
class SceneRenderer;
class UiRenderer;
class ViewTarget;

class Renderer {
 public:
  explicit Renderer(bool gles);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Draws into a framebuffer of `pixels` (the window's drawable size).
  void Render(engine::World& world, engine::Vec2 pixels, const PointerInput& pointers);
  /// Objects of the 3D view drawn in the last frame.
  int ObjectsDrawn() const;
  int MeshDrawCalls() const;

  static constexpr float kMinRenderScale = 0.25f;
  /// The 3D view's resolution as a fraction of the window's (kMinRenderScale to 1); the UI is
  /// always drawn at the window's own.
  void SetRenderScale(float scale);
  float RenderScale() const { return renderScale_; }

  /// Writes the framebuffer's colour (`pixels` large) to a PNG file; false (one error line)
  /// when the file cannot be written.
  static bool WritePng(const std::string& file, engine::Vec2 pixels);

 private:
  std::unique_ptr<Textures> textures_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<ViewTarget> viewTarget_;
  float renderScale_ = 1.0f;
};

}  // namespace render

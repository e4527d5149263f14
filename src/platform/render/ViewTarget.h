#pragma once
// Where the 3D view is drawn when it runs at a fraction of the window's resolution (the
// render scale): an offscreen colour and depth target, stretched onto the window before the
// UI is drawn over it at full resolution. On a software rasteriser the pixels are most of a
// frame's cost; text and buttons stay sharp.
#include <epoxy/gl.h>

#include "platform/engine/math/Math.h"
#include "platform/render/GlProgram.h"

namespace render {

class ViewTarget {
 public:
  explicit ViewTarget(bool gles);
  ~ViewTarget();
  ViewTarget(const ViewTarget&) = delete;
  ViewTarget& operator=(const ViewTarget&) = delete;

  /// The view's size for a window of `pixels` at `scale` (0..1], at least one pixel.
  static engine::Vec2 SizeFor(engine::Vec2 pixels, float scale);
  /// Makes the target `size` large (if it is not already) and draws into it from now on.
  void Bind(engine::Vec2 size);
  /// Stretches what was drawn onto the window's `pixels` and draws into the window again.
  void Present(engine::Vec2 pixels);

 private:
  void Release();

  GlProgram stretch_;
  GLuint emptyVao_ = 0;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  engine::Vec2 size_{0.0f};
};

}  // namespace render

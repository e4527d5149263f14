#pragma once
// The sky: a dome around the camera, drawn on the far plane after the opaque objects, so
// only the pixels nothing covers take its colour. The colour runs from the zenith down to
// the horizon and into a ground haze, worked out at the dome's vertices; the rings lie close
// where it changes fastest, so it matches a gradient worked out per pixel. The dome ends
// where the haze is complete and the frame is cleared to that haze: the screen below it,
// mostly ground, is not rasterised a second time for the sky.
#include <epoxy/gl.h>

#include "platform/engine/math/Math.h"
#include "platform/render/GlProgram.h"

namespace render {

class SkyDome {
 public:
  explicit SkyDome(bool gles);
  ~SkyDome();
  SkyDome(const SkyDome&) = delete;
  SkyDome& operator=(const SkyDome&) = delete;

  /// The colour at the horizon, which distant objects fade into.
  static engine::Vec3 Horizon();

  /// The colour below the dome's rim, where the haze is complete: the frame's clear colour.
  static engine::Vec3 Haze();

  /// Draws around `camera` where the depth buffer is still clear; depth writes stay off.
  void Draw(const engine::Vec3& camera, const engine::Mat4& viewProjection);

 private:
  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  GLsizei count_ = 0;
};

}  // namespace render

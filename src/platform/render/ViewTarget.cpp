/*
 * Gives the 3D view an offscreen framebuffer of its own size and stretches the result over the
 * window. A frame calls Bind, draws the view and then calls Present; the attachments live on
 * between frames and are remade only when the size changes. Present leaves the window's
 * framebuffer bound, with depth test, blending and culling off.
 */
#include "platform/render/ViewTarget.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {
// One triangle over the whole window that stretches the view's texture onto it: on a
// software rasteriser this is cheaper than a scaled framebuffer blit.
const char* const kStretchVertex = R"(
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uView;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(texture(uView, vUv).rgb, 1.0); }
)";
}  // namespace

// A core profile refuses to draw without a vertex array bound, even though the stretch shader
// reads nothing but gl_VertexID.
ViewTarget::ViewTarget(bool gles) : stretch_("stretch", kStretchVertex, kStretchFragment, gles) {
  glGenVertexArrays(1, &emptyVao_);
}

ViewTarget::~ViewTarget() {
  Release();
  glDeleteVertexArrays(1, &emptyVao_);
}

// Whole pixels, rounded down: 1280x720 at 0.75 gives 960x540.
engine::Vec2 ViewTarget::SizeFor(engine::Vec2 pixels, float scale) {
  return {std::max(1.0f, std::floor(pixels.x * scale)), std::max(1.0f, std::floor(pixels.y * scale))};
}

void ViewTarget::Bind(engine::Vec2 size) {
  // Exact comparison works because SizeFor returns whole numbers.
  if (size != size_) {
    Release();
    size_ = size;
    const auto width = static_cast<GLsizei>(size.x), height = static_cast<GLsizei>(size.y);
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, static_cast<GLsizei>(size_.x), static_cast<GLsizei>(size_.y));
}

void ViewTarget::Present(engine::Vec2 pixels) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, static_cast<GLsizei>(pixels.x), static_cast<GLsizei>(pixels.y));
  // The window is bound before this check, so later drawing reaches it even if the stretch program
  // failed to build.
  if (!stretch_.Ok()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(stretch_.Id());
  glUniform1i(stretch_.Uniform("uView"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glBindVertexArray(emptyVao_);
  // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), which covers the whole window; the
  // overhang is clipped.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void ViewTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteTextures(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
  // Forgetting the size makes the next Bind build new attachments.
  size_ = engine::Vec2(0.0f);
}

}  // namespace render

#include "platform/render/ViewTarget.h"

#include <algorithm>
#include <cmath>

namespace render {

ViewTarget::~ViewTarget() { Release(); }

engine::Vec2 ViewTarget::SizeFor(engine::Vec2 pixels, float scale) {
  return {std::max(1.0f, std::floor(pixels.x * scale)), std::max(1.0f, std::floor(pixels.y * scale))};
}

void ViewTarget::Bind(engine::Vec2 size) {
  if (size != size_) {
    Release();
    size_ = size;
    const auto width = static_cast<GLsizei>(size.x), height = static_cast<GLsizei>(size.y);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, static_cast<GLsizei>(size_.x), static_cast<GLsizei>(size_.y));
}

void ViewTarget::Present(engine::Vec2 pixels) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, static_cast<GLint>(size_.x), static_cast<GLint>(size_.y), 0, 0, static_cast<GLint>(pixels.x),
                    static_cast<GLint>(pixels.y), GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, static_cast<GLsizei>(pixels.x), static_cast<GLsizei>(pixels.y));
}

void ViewTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
  size_ = engine::Vec2(0.0f);
}

}  // namespace render

/*
 * Draws a frame in two passes, the 3D view and then the UI over it, and can save the framebuffer
 * as a PNG. At a render scale below 1 the 3D view goes through an intermediate target that is
 * presented at window size before the UI is drawn. The scene and UI renderers share one texture
 * store, and the draw counters come from the scene renderer alone.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/engine/trace/Log.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SkyDome.h"
#include "platform/render/Textures.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/ViewTarget.h"

namespace render {

// The textures are built first because both renderers take a reference to them; members are
// destroyed in reverse, so the textures also outlive both.
Renderer::Renderer(bool gles)
    : textures_(std::make_unique<Textures>()),
      scene_(std::make_unique<SceneRenderer>(gles, *textures_)),
      ui_(std::make_unique<UiRenderer>(gles, *textures_)),
      viewTarget_(std::make_unique<ViewTarget>(gles)) {}

// Defined here because the unique_ptr members need their complete types to be deleted, and the
// header only declares them.
Renderer::~Renderer() = default;

void Renderer::Render(engine::World& world, engine::Vec2 pixels, const PointerInput& pointers) {
  const bool scaled = renderScale_ < 1.0f;
  const engine::Vec2 view = scaled ? ViewTarget::SizeFor(pixels, renderScale_) : pixels;
  if (scaled) viewTarget_->Bind(view);
  else glViewport(0, 0, static_cast<GLsizei>(pixels.x), static_cast<GLsizei>(pixels.y));
  const engine::Vec3 haze = SkyDome::Haze();
  glClearColor(haze.r, haze.g, haze.b, 1.0f);
  // The depth clear obeys the depth mask, which SceneRenderer::Draw turns back on when it
  // finishes.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene_->Draw(view);
  if (scaled) viewTarget_->Present(pixels);
  ui_->Draw(world, UiSpace::ForDrawable(pixels), pointers);
}

void Renderer::SetRenderScale(float scale) { renderScale_ = std::clamp(scale, kMinRenderScale, 1.0f); }

int Renderer::ObjectsDrawn() const { return scene_->DrawnLastFrame(); }
int Renderer::MeshDrawCalls() const { return scene_->DrawCallsLastFrame(); }

bool Renderer::WritePng(const std::string& file, engine::Vec2 pixels) {
  const int width = static_cast<int>(pixels.x), height = static_cast<int>(pixels.y);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // PNG rows run top down, GL's bottom up; the alpha channel is dropped
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // In a 2 by 3 image, x = 1 of the top row (y = 0) reads from (2 * 2 + 1) * 4 = 20 and writes
      // to 3.
      const std::size_t from = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
      const std::size_t to = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
      std::memcpy(&rgb[to], &rgba[from], 3);
    }
  // written through our own handle, so that a failure can say why
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) {
    engine::Log::Alert("cannot write the screenshot " + file + ": " + std::strerror(errno));
    return false;
  }
  const auto append = [](void* to, void* data, int size) {
    std::fwrite(data, 1, static_cast<std::size_t>(size), static_cast<std::FILE*>(to));
  };
  const bool encoded = stbi_write_png_to_func(append, out, width, height, 3, rgb.data(), width * 3) != 0;
  // The append callback ignores short writes, so ferror catches them here, and fflush forces out
  // what is still buffered.
  const bool flushed = std::fflush(out) == 0 && std::ferror(out) == 0;
  // Kept now because fclose may overwrite errno.
  const int flushError = errno;
  const bool closed = std::fclose(out) == 0;
  if (!encoded || !flushed || !closed) {
    const std::string why = !encoded ? "the image could not be encoded" : std::strerror(flushed ? errno : flushError);
    std::remove(file.c_str());  // a cut-off image is worse than none
    engine::Log::Alert("cannot write the screenshot " + file + ": " + why);
    return false;
  }
  return true;
}

}  // namespace render

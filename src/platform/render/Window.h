#pragma once
// The game window: SDL2, resizable and high-density aware, with an OpenGL 3.3 core context
// (or OpenGL ES 3.0 when CITYPATROL_GLES=1 is in the environment, and always in the browser,
// where it is WebGL 2) whose functions libepoxy resolves. Only the windowed program opens one.
#include <memory>
#include <string>

#include "platform/engine/math/Math.h"

struct SDL_Window;

namespace render {

class Window {
 public:
  struct Settings {
    std::string title = "City Patrol";
    int width = 1280;
    int height = 720;
    /// Wait for the display's refresh when presenting.
    bool vsync = true;
    /// Without a display SDL can still draw off screen; that is only worth it for runs that
    /// want pictures or figures, not for someone waiting to play.
    bool offscreenAllowed = false;
  };

  /// Opens the window; null, with the reason in `error`, when there is no display or no
  /// suitable GL context.
  static std::unique_ptr<Window> Open(const Settings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// The framebuffer size in pixels (larger than the window size on high-density screens).
  engine::Vec2 DrawableSize() const;
  /// The window size in the points its mouse and touch positions use.
  engine::Vec2 WindowSize() const;
  /// Whether the context is OpenGL ES (the shaders get the ES version line).
  bool IsGles() const { return gles_; }
  /// The display's refresh rate in hertz (60 when it does not say).
  int RefreshRate() const;
  /// Whether the GL context is lost (a browser takes it back when memory is short); once it
  /// is back, everything drawn with must be made again.
  bool ContextLost() const;
  void Present();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
};

}  // namespace render

/*
 * Opens an SDL window with a GL context and answers questions about its sizes and refresh rate.
 * Open does the work in a fixed order: SDL's subsystems, the context attributes, the window, then
 * the context, which it leaves current on the calling thread. A failure at any step gives null and
 * a reason; once the Window object exists, its destructor does the cleaning up.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <cstdlib>
#include <cstring>

namespace render {

std::unique_ptr<Window> Window::Open(const Settings& settings, std::string& error) {
  // touches are handled as touches; the mouse events SDL makes from them are ignored by id
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL may settle for a driver that shows nothing, so a successful start does not prove there is
  // a display. No Window exists yet, so the subsystems are closed by hand.
  if (!settings.offscreenAllowed && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    error = "no display (set DISPLAY or WAYLAND_DISPLAY)";
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window());
#ifdef __EMSCRIPTEN__
  // a browser's WebGL 2 is OpenGL ES 3.0
  window->gles_ = true;
#else
  const char* gles = std::getenv("CITYPATROL_GLES");
  window->gles_ = gles && std::strcmp(gles, "1") == 0;
#endif
  // These attributes take effect only if set before the window and its context are created.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, window->gles_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, window->gles_ ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                     settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    error = std::string(window->gles_ ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(window->window_, window->context_);
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  return window;
}

Window::~Window() {
  // The context goes before the window it was made for; either may be null when Open gave up
  // halfway.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  // the window is the last of the program's SDL parts to go; this also closes SDL's bus
  // connections
  SDL_Quit();
}

engine::Vec2 Window::DrawableSize() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

engine::Vec2 Window::WindowSize() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

int Window::RefreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // An unknown display, a failed query and an unspecified rate of 0 all end in 60.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

bool Window::ContextLost() const {
#ifdef __EMSCRIPTEN__
  // Asks about the context current on this thread, which is the one Open made current unless
  // another has replaced it.
  return emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context()) != 0;
#else
  return false;
#endif
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace render

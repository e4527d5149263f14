#include "app/WindowedGame.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/BrowserPage.h"
#endif
#include "app/FrameFigures.h"
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "app/SessionRecorder.h"
#include "app/TraceWriter.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/objects/Application.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/render/AdaptiveResolution.h"
#include "platform/render/MainLoop.h"
#include "platform/render/PointerInput.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlAudioOutput.h"
#include "platform/render/SdlInput.h"
#include "platform/render/Window.h"

namespace app {

namespace {

using Seconds = std::chrono::duration<double>;
// Frames a screenshot run draws before its moment (a window may need a few to settle).
constexpr double kScreenshotLeadSeconds = 0.25;
using SteadyClock = std::chrono::steady_clock;

#ifdef __EMSCRIPTEN__
// Seconds since the page started loading: the browser's clock counts from there.
double SecondsSinceProcessStart() { return emscripten_get_now() / 1000.0; }
#else
// Seconds since the kernel started this process (the boot-time clock against the start
// time in /proc/self/stat, in clock ticks), so start-up is measured from before main.
double SecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1.0;
  // after the command name in parentheses come fields 3, 4, ...; the start time is field 22
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  unsigned long long startTicks = 0;
  if (!(fields >> startTicks)) return -1.0;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double boot = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  return boot - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
#endif

// 0, or absent: the frame's resolution follows the frame times; N pins the adaptive ladder's
// step N (1 the sharpest).
constexpr std::string_view kRenderQualityKey = "Render Quality";
// A longer gap between frames is a page that was held or hidden, not a slow frame.
constexpr double kHeldGapSeconds = 0.25;

// The window with everything that lives as long as it: renderer, input, sound, and what
// this run waits for (a screenshot, a number of benchmark frames).
class GameWindow {
 public:
  GameWindow(const Options& options, std::unique_ptr<render::Window> window, bool paced)
      : options_(options),
        window_(std::move(window)),
        // the sound device opens while the first frame is made, and is in use from the second on
        audioOpening_(render::SdlAudioOutput::OpenInBackground()),
        renderer_(std::make_unique<render::Renderer>(window_->IsGles())),
        paced_(paced),
        screenshotPending_(!options.screenshot.empty()),
        figures_(static_cast<std::size_t>(std::max(options.benchmarkFrames, 0))) {
    renderer_->SetRenderScale(static_cast<float>(options.renderScale));
  }
  ~GameWindow() {
    if (audioOpening_.valid()) audioOpening_.wait();
    engine::Audio::SetOutput(nullptr);
  }

  /// Shows `world` from its next frame on; the window must outlive it.
  /// Runs when the player closes the window, before the program quits.
  std::function<void(engine::World&)> onClose;

  void Attach(engine::World& world) {
    engine::Application::SetHeadless(false);
    engine::Application::SetScreenRefreshRate(window_->RefreshRate());
    // the loader activates a loaded scene at the end of the frame: drawn after it, the frame
    // that activates the first scene shows it, rather than an empty world
    world.Service<engine::SceneLoader>();
    // the time until the frame is drawn is the frame's game logic and physics, scripted or not
    world.AddStartOfFrameHook([this] { frameStart_ = SteadyClock::now(); });
    world.AddEndOfFrameHook([this, &world] { EndOfFrame(world); });
#ifdef __EMSCRIPTEN__
    AttachBrowserPage(world, options_);
    adaptive_.emplace(DevicePixelRatio());
#else
    // a played window follows its frame time; runs for pictures and figures, and a render
    // scale asked for, keep theirs
    if (options_.screenshot.empty() && options_.benchmarkFrames == 0 && options_.record.empty() &&
        options_.renderScale == 1.0) {
      const engine::Vec2 window = window_->WindowSize();
      adaptive_.emplace(window.x > 0.0f ? window_->DrawableSize().x / window.x : 1.0f, false,
                        1.0 / std::max(window_->RefreshRate(), 1));
    }
#endif
    if (adaptive_) FollowFrameTime(0.0);
  }

  /// Whether the world holds still this frame: while the GL context is lost, and in the
  /// browser while the page holds the game. Lost graphics that are back get a renderer
  /// built anew, since nothing made with the lost context survives it.
  bool Holding() {
    const bool lost = window_->ContextLost();
    if (lost) {
      graphicsLost_ = true;
    } else if (graphicsLost_) {
      graphicsLost_ = false;
      const float scale = renderer_->RenderScale();
      renderer_.reset();
      renderer_ = std::make_unique<render::Renderer>(window_->IsGles());
      renderer_->SetRenderScale(scale);
      engine::Log::Info("the graphics are back: everything drawn is made again");
    }
#ifdef __EMSCRIPTEN__
    return PageHoldsGame(lost);
#else
    return lost;
#endif
  }

  bool Finished() const {
    return failed_ || (!options_.screenshot.empty() && !screenshotPending_) ||
           (options_.benchmarkFrames > 0 && figures_.Full());
  }
  bool ScreenshotPending() const { return screenshotPending_ && !failed_; }
  bool Failed() const { return failed_; }

  /// Figures of the last `benchmarkFrames` frames measured.
  void PrintBenchmark() const {
    const engine::Vec2 size = window_->DrawableSize();
    std::printf("frames: %zu at %dx%d (%s), 3D view at %.2f of it, %d objects drawn in %d draw calls\n", figures_.Count(),
                static_cast<int>(size.x), static_cast<int>(size.y), window_->IsGles() ? "OpenGL ES 3.0" : "OpenGL 3.3 core",
                renderer_->RenderScale(), renderer_->ObjectsDrawn(), renderer_->MeshDrawCalls());
    std::fputs(figures_.Report().c_str(), stdout);
    std::printf("first frame shown %.0f ms after the process started\n", firstFrameSeconds_ * 1000.0);
  }
  /// False, with an error, when the figures cannot be true.
  bool BenchmarkHolds() const {
    if (figures_.Impossible() == 0) return true;
    engine::Log::Error("benchmark: " + std::to_string(figures_.Impossible()) +
                       " frame(s) measured more game logic than the whole frame took");
    return false;
  }

 private:
  void EndOfFrame(engine::World& world) {
    const auto drawing = SteadyClock::now();
    const engine::Vec2 pixels = window_->DrawableSize();
    world.Service<engine::UiScreen>().SetPixels(pixels);
    // a screenshot run plays on to its moment without drawing what nobody sees: drawing
    // changes nothing in the game
    const bool drawn = !screenshotPending_ || !firstFrameShown_ ||
                       world.Time().realSinceStart + kScreenshotLeadSeconds >= options_.screenshotAfter;
    if (drawn) renderer_->Render(world, pixels, pointers_);
    if (screenshotPending_ && world.Time().realSinceStart >= options_.screenshotAfter) {
      screenshotPending_ = false;
      if (render::Renderer::WritePng(options_.screenshot, pixels)) engine::Log::Info("screenshot written to " + options_.screenshot);
      else failed_ = true;
    }
    if (drawn) window_->Present();
    const auto now = SteadyClock::now();
    if (!firstFrameShown_) {
      firstFrameShown_ = true;
      firstFrameSeconds_ = SecondsSinceProcessStart();
      StartSound();
    } else {
      const double seconds = Seconds(now - lastFrame_).count();
      if (options_.benchmarkFrames > 0) figures_.Add(seconds, Seconds(drawing - frameStart_).count());
      if (adaptive_) FollowFrameTime(seconds);
    }
    lastFrame_ = now;

    const render::UiSpace space = render::UiSpace::ForDrawable(pixels);
    const auto state = input_.Pump(world, space, window_->WindowSize(), pointers_);
    if (state.closed && !engine::Application::IsQuitRequested()) {
      if (onClose) onClose(world);  // before the quit: closing the window is not the game quitting
      engine::Application::Quit();
    }
    if (state.inBackground != world.IsApplicationPaused()) world.SetApplicationPaused(state.inBackground);
    if (paced_) Pace(state.inBackground);
  }

  // The frame's pixels follow its time, unless the player pinned them.
  void FollowFrameTime(double seconds) {
    const int pinned = engine::Prefs::GetInt(kRenderQualityKey, 0);
    if (pinned > 0) adaptive_->Pin(static_cast<std::size_t>(pinned - 1));
    else if (adaptive_->Pinned()) adaptive_->Adapt();
    if (seconds > 0.0 && seconds < kHeldGapSeconds && adaptive_->AddFrame(seconds)) {
      const render::AdaptiveResolution::Step& step = adaptive_->Current();
      engine::Log::Info("frame resolution: " + std::to_string(step.pixelRatio) + " pixels per point, 3D view at " +
                        std::to_string(step.renderScale));
    }
    const render::AdaptiveResolution::Step& step = adaptive_->Current();
    renderer_->SetRenderScale(step.renderScale);
#ifdef __EMSCRIPTEN__
    SetFrameResolution(step.pixelRatio, step.renderScale);
#endif
  }

  void StartSound() {
    render::SdlAudioOutput::Opened opened = audioOpening_.get();
    audio_ = std::move(opened.output);
    if (audio_) engine::Audio::SetOutput(audio_);
    else engine::Log::Warning(opened.problem);
  }

  // Waits for the frame's turn: the target frame rate, else the display's (the swap may
  // already have waited for it); in the background a few frames a second are enough.
  void Pace(bool inBackground) {
    int rate = engine::Application::TargetFrameRate();
    if (rate <= 0) rate = engine::Application::ScreenRefreshRate();
    if (inBackground) rate = std::min(rate, 10);
    const auto period = std::chrono::duration_cast<SteadyClock::duration>(Seconds(1.0 / std::max(rate, 1)));
    const auto now = SteadyClock::now();
    nextFrame_ = std::max(nextFrame_ + period, now - period);
    if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
  }

  const Options& options_;
  std::unique_ptr<render::Window> window_;
  std::future<render::SdlAudioOutput::Opened> audioOpening_;
  std::shared_ptr<render::SdlAudioOutput> audio_;
  std::unique_ptr<render::Renderer> renderer_;
  std::optional<render::AdaptiveResolution> adaptive_;
  render::SdlInput input_;
  render::PointerInput pointers_;
  bool paced_;
  bool screenshotPending_;
  bool failed_ = false;
  bool graphicsLost_ = false;
  bool firstFrameShown_ = false;
  double firstFrameSeconds_ = -1.0;
  SteadyClock::time_point lastFrame_ = SteadyClock::now();
  SteadyClock::time_point nextFrame_ = SteadyClock::now();
  SteadyClock::time_point frameStart_ = SteadyClock::now();
  FrameFigures figures_;
};

// The loop's state lives in this frame: in the browser RunMainLoop never returns, and the
// page calls the loop's frames while these locals stay alive.
int RunInteractive(const Options& options, GameWindow& window) {
  ConfigureEngine(options, false);
  const int stderrSink = engine::Log::AddSink(engine::Log::WriteToStderr);
  int result = 0;
  // a recorded session runs on the fixed frame time its replay will use, paced to real time
  std::optional<SessionRecorder> recorder;
  if (!options.record.empty() && !recorder.emplace(options.record, options).Ok()) {
    std::fprintf(stderr, "citypatrol: %s\n", recorder->Error().c_str());
    engine::Log::RemoveSink(stderrSink);
    return 2;
  }
  if (recorder) window.onClose = [&](engine::World& world) { recorder->Finish(world); };
  std::string traceError;
  std::FILE* traceOutput = OpenTraceOutput(options.trace, traceError);
  if (!traceError.empty()) {
    std::fprintf(stderr, "citypatrol: %s\n", traceError.c_str());
    engine::Log::RemoveSink(stderrSink);
    return 2;
  }
  {
    // streamed only: no script reads the records of a played session
    std::optional<TraceWriter> trace;
    if (traceOutput) trace.emplace(traceOutput).SetKeeping(false);
    engine::World world(recorder ? std::unique_ptr<engine::Clock>(std::make_unique<engine::SimulatedClock>())
                                 : std::make_unique<engine::SystemClock>());
    window.Attach(world);
    if (!StartFirstScene(world, options)) {
      result = 1;
    } else {
      render::RunMainLoop(
          [&] {
            if (window.Finished() || engine::Application::IsQuitRequested()) return false;
            if (window.Holding()) return true;
            if (recorder) world.Step(options.frameSeconds);
            else world.RunFrame();
            return true;
          },
          [&] {
            if (recorder) recorder->Finish(world);
            if (window.Failed()) result = 1;
            if (options.benchmarkFrames > 0) {
              window.PrintBenchmark();
              if (!window.BenchmarkHolds()) result = 1;
            }
            FinishSaves(world);  // what could not be saved is said, but a played session still ends well
          });
    }
  }
  CloseTraceOutput(traceOutput);
  engine::Log::RemoveSink(stderrSink);
  return result;
}

int RunWindowed(const Options& options, const ScriptRun& runScript) {
  render::Window::Settings settings;
  settings.width = options.windowWidth;
  settings.height = options.windowHeight;
  settings.vsync = options.benchmarkFrames == 0;
  settings.offscreenAllowed = !options.screenshot.empty() || options.benchmarkFrames > 0;
  std::string error;
  auto window = render::Window::Open(settings, error);
  if (!window) {
    std::fprintf(stderr, "citypatrol: %s\n", error.c_str());
    return options.screenshot.empty() && options.benchmarkFrames == 0 ? kNoWindow : 1;
  }
  // scripted runs go as fast as they can; so do benchmarks, to measure the frame itself
  const bool scripted = !options.script.empty();
  const bool paced = !scripted && options.benchmarkFrames == 0 && !render::MainLoopWaitsForDisplay();
  GameWindow game(options, std::move(window), paced);
  if (!scripted) return RunInteractive(options, game);
  ScriptHooks hooks;
  hooks.attach = [&](engine::World& world) { game.Attach(world); };
  hooks.finish = [&](ScriptContext& context) {
    while (game.ScreenshotPending() && !context.QuitRequested()) context.RunFrames(1);
    if (game.ScreenshotPending()) engine::Log::Error("the game quit before the screenshot was due");
    if (options.benchmarkFrames > 0) game.PrintBenchmark();
    return !game.Failed() && !game.ScreenshotPending() && (options.benchmarkFrames == 0 || game.BenchmarkHolds());
  };
  return runScript(hooks);
}

[[maybe_unused]] const bool installed = (InstalledWindowedGame() = &RunWindowed, true);

}  // namespace

}  // namespace app

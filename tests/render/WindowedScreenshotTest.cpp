// The real program in a window under Xvfb: screenshots of the sample scene, a game level and
// the main menu under the banner, and a fixture scene with meshes, at several window sizes
// (phone portrait among them), checked for what they must show.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/render/UiSpace.h"
#include "support/MissingTool.h"
#include "support/ContentRect.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

struct Pixel {
  int r = 0, g = 0, b = 0;
  int Distance(const Pixel& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

struct Shot {
  int exitCode = -1;
  std::string output;
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  // x, y in pixels from the bottom left, as the UI places things
  Pixel At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  // the mean colour of a rectangle in pixels
  Pixel Mean(Vec2 min, Vec2 size) const {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = static_cast<int>(min.y); y < static_cast<int>(min.y + size.y); ++y)
      for (int x = static_cast<int>(min.x); x < static_cast<int>(min.x + size.x); ++x, ++n) {
        const Pixel p = At(x, y);
        r += p.r, g += p.g, b += p.b;
      }
    return n ? Pixel{static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)} : Pixel{};
  }
  std::size_t Colours() const {
    std::set<int> colours;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    return colours.size();
  }
};

struct Size {
  int width, height;
};
const Size kSizes[] = {{1280, 720}, {800, 600}};

class WindowedScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CITYPATROL_WINDOWED_TESTS) GTEST_SKIP() << "windowed tests are left out of the sanitizer build";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
      SKIP_FOR_MISSING("Xvfb is not installed (scripts/bootstrap installs xvfb and xauth)");
    }
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program in its own X server and loads the screenshot it wrote.
  Shot Take(Size size, const std::string& args, const std::string& environment = "") {
    const fs::path png = dir / "shot.png";
    fs::remove(png);
    const std::string command = "xvfb-run -a -s '-screen 0 1920x1200x24' env SDL_AUDIODRIVER=dummy " + environment + " " +
                                CITYPATROL_BINARY + " --size " + std::to_string(size.width) + "x" +
                                std::to_string(size.height) + " --screenshot '" + png.string() + "' --data-dir '" +
                                (dir / "data").string() + "' " + args + " 2>&1";
    Shot shot;
    std::FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) shot.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    shot.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    int channels = 0;
    if (unsigned char* pixels = stbi_load(png.c_str(), &shot.width, &shot.height, &channels, 3)) {
      shot.rgb.assign(pixels, pixels + static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height) * 3);
      stbi_image_free(pixels);
    }
    return shot;
  }

  // Checks what every screenshot must be: the size asked for, and more than a flat colour.
  static void ExpectPicture(const Shot& shot, Size size) {
    ASSERT_EQ(shot.exitCode, 0) << shot.output;
    ASSERT_EQ(shot.width, size.width) << shot.output;
    ASSERT_EQ(shot.height, size.height);
    EXPECT_GT(shot.Colours(), 64u);
  }

  // the process id keeps runs from other build trees on the same machine out of each other's way
  fs::path dir = fs::temp_directory_path() / ("citypatrol-shot-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(WindowedScreenshotTest, SampleSceneShowsItsButtonAtEverySize) {
  for (const Size size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const Shot shot = Take(size, "--scene Sample --after 0.3");
    ExpectPicture(shot, size);
    if (HasFatalFailure()) return;
    // the open button (220x60 UI units, colour 0.1 0.3 0.8) sits in the middle of the screen;
    // its lower right part is clear of the street sign's text
    const auto space = render::UiSpace::ForDrawable({static_cast<float>(size.width), static_cast<float>(size.height)});
    const Vec2 centre{size.width * 0.5f, size.height * 0.5f};
    const Pixel button = shot.Mean(centre + Vec2{60.0f, -28.0f} * space.scale, Vec2{40.0f, 13.0f} * space.scale);
    EXPECT_LE(button.Distance({26, 77, 204}), 12) << button.r << " " << button.g << " " << button.b;
    const Pixel sky = shot.Mean(centre + Vec2{-100.0f, -100.0f} * space.scale, Vec2{20.0f, 20.0f} * space.scale);
    EXPECT_GT(button.Distance(sky), 60);
  }
}

// The first frame on screen is the start scene, not the empty world before it is activated.
TEST_F(WindowedScreenshotTest, TheFirstFrameShownHoldsTheStartScene) {
  const Size size = kSizes[0];
  const Shot shot = Take(size, "--scene Sample --after 0");
  ExpectPicture(shot, size);
  if (HasFatalFailure()) return;
  const auto space = render::UiSpace::ForDrawable({static_cast<float>(size.width), static_cast<float>(size.height)});
  const Vec2 centre{size.width * 0.5f, size.height * 0.5f};
  const Pixel button = shot.Mean(centre + Vec2{60.0f, -28.0f} * space.scale, Vec2{40.0f, 13.0f} * space.scale);
  EXPECT_LE(button.Distance({26, 77, 204}), 12) << button.r << " " << button.g << " " << button.b;
}

TEST_F(WindowedScreenshotTest, APlayedWindowStreamsItsTraceWhenAsked) {
  const fs::path trace = dir / "trace.jsonl";
  const Shot shot = Take(kSizes[1], "--scene Sample --after 0.2 --trace '" + trace.string() + "'");
  ExpectPicture(shot, kSizes[1]);
  std::ifstream lines(trace);
  std::string line;
  bool sceneLoaded = false;
  while (std::getline(lines, line)) sceneLoaded |= line.find("\"kind\":\"scene\"") != std::string::npos && line.find("\"Sample\"") != std::string::npos;
  EXPECT_TRUE(sceneLoaded) << "no scene record in the trace";

  const Shot refused = Take(kSizes[1], "--scene Sample --after 0.2 --trace '" + (dir / "no folder" / "trace.jsonl").string() + "'");
  EXPECT_EQ(refused.exitCode, 2) << refused.output;
  EXPECT_NE(refused.output.find("cannot write the trace to"), std::string::npos) << refused.output;
}

// Where a UI element of a content file lays out, in pixels: its chain of UiRects is
// rebuilt from the file and placed as the game places it, below a top banner.
class ContentLayout {
 public:
  ContentLayout(const std::string& file, Size size) {
    std::ifstream stream(fs::path(CITYPATROL_CONTENT_DIR) / file);
    document_ = nlohmann::json::parse(stream);
    space_ = render::UiSpace::ForDrawable({static_cast<float>(size.width), static_cast<float>(size.height)});
    // the banner: the screen's width, 100 UI units tall, along the top
    safe_ = {{0.0f, 0.0f}, space_.Size() - Vec2{0.0f, kBannerHeight}};
  }
  static constexpr float kBannerHeight = 100.0f;

  /// The element at `path` ("Game UI/HUD/Pause Button"), in pixels from the bottom left.
  engine::Rect Pixels(const std::string& path) {
    const nlohmann::json* objects = document_.contains("objects") ? &document_["objects"] : nullptr;
    const nlohmann::json* object = nullptr;
    engine::Transform* parent = nullptr;
    engine::UiRect* rect = nullptr;
    std::stringstream parts(path);
    for (std::string name; std::getline(parts, name, '/');) {
      if (!objects) {  // a template file holds one object
        object = &document_;
      } else {
        object = nullptr;
        for (const auto& candidate : *objects)
          if (candidate.value("name", "") == name) object = &candidate;
      }
      EXPECT_NE(object, nullptr) << path << ": no " << name;
      if (!object) return {};
      auto& element = engine::SceneObject::Create(name);
      element.GetTransform().SetParent(parent);
      for (const auto& component : (*object)["components"])
        if (component["type"] == "UiRect") {
          rect = &element.Add<engine::UiRect>();
          contenttest::ReadUiRect(component, *rect);
        }
      parent = &element.GetTransform();
      objects = object->contains("children") ? &(*object)["children"] : nullptr;
    }
    if (!rect) return {};
    const engine::Rect ui = rect->GetScreenRect(space_.Size(), safe_);
    return {ui.min * space_.scale, ui.size * space_.scale};
  }
  float BannerBottom() const { return safe_.Max().y * space_.scale; }
  float Scale() const { return space_.scale; }

 private:
  engine::World world_;
  nlohmann::json document_;
  render::UiSpace space_;
  engine::Rect safe_;
};

// What every element the player must read or press shows: all of it on screen and none of it
// under the banner.
void ExpectClearOfTheBanner(const engine::Rect& rect, const ContentLayout& layout, Size size, const std::string& what) {
  EXPECT_GE(rect.min.x, 0.0f) << what;
  EXPECT_GE(rect.min.y, 0.0f) << what;
  EXPECT_LE(rect.Max().x, static_cast<float>(size.width)) << what;
  EXPECT_LE(rect.Max().y, layout.BannerBottom() + 0.5f) << what;
}

// Pixels of a rectangle within `tolerance` of a colour.
int CountNear(const Shot& shot, const engine::Rect& rect, const Pixel& colour, int tolerance) {
  int n = 0;
  for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.Max().y); ++y)
    for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.Max().x); ++x)
      n += shot.At(x, y).Distance(colour) <= tolerance;
  return n;
}

void ExpectBannerAtTheTop(const Shot& shot, const ContentLayout& layout, Size size) {
  const Pixel banner = shot.Mean({size.width * 0.25f, layout.BannerBottom() + 20.0f * layout.Scale()}, Vec2{10.0f});
  EXPECT_LE(banner.Distance({247, 242, 224}), 12) << banner.r << " " << banner.g << " " << banner.b;
}

const Size kPlayerSizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {720, 1280}};
// The runs below play the ten seconds from launch to a screen at 20 frames a second, which
// is all a layout needs and keeps the software renderer's work down.

// From launch to the first level with the banner up: the splash's app-open ad, which holds the
// game, is closed as soon as it offers its close, and the brief's OK pressed, so the
// countdown runs.
constexpr const char* kToFirstLevel = "wait 9.6\nad-close\nwait 2.5\nclick \"Game UI/Instructions Panel/OK\"\nwait 1\n";

TEST_F(WindowedScreenshotTest, TheHudsCountdownCoinsAndPauseButtonShowBelowTheBannerAtEverySize) {
  const fs::path script = dir / "level.script";
  std::ofstream(script) << kToFirstLevel;
  for (const Size size : kPlayerSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const Shot shot = Take(size, "--dt 0.05 --after 13.5 --script '" + script.string() + "'");
    ExpectPicture(shot, size);
    if (HasFatalFailure()) return;
    ContentLayout layout("templates/Game UI.json", size);
    ExpectBannerAtTheTop(shot, layout, size);
    const engine::Rect timer = layout.Pixels("Game UI/HUD/Timer");
    const engine::Rect coins = layout.Pixels("Game UI/HUD/Coins");
    const engine::Rect pause = layout.Pixels("Game UI/HUD/Pause Button");
    ExpectClearOfTheBanner(timer, layout, size, "countdown");
    ExpectClearOfTheBanner(coins, layout, size, "coins");
    ExpectClearOfTheBanner(pause, layout, size, "pause button");
    // the white countdown and the gold coin count are drawn where they lay out
    EXPECT_GT(CountNear(shot, timer, {255, 255, 255}, 40), 40);
    EXPECT_GT(CountNear(shot, coins, {255, 217, 51}, 40), 10);
    // the white bars on the pause button's dimmed square
    EXPECT_GT(CountNear(shot, pause, {255, 255, 255}, 40), 20);
  }
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

TEST_F(WindowedScreenshotTest, MenuTogglesTitlesAndTheWalletShowBelowTheBannerAtEverySize) {
  struct Screen {
    const char* scene;
    const char* file;
    std::vector<std::string> topRow;  // each one clear of the banner and of the title
  };
  const Screen screens[] = {
      {"Main Menu", "scenes/Main Menu.json", {}},
      {"Character Selection", "scenes/Character Selection.json", {"Canvas/Coins", "Canvas/Free Coins"}},
  };
  const fs::path script = dir / "menu.script";
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.scene);
    // the splash puts the banner up a second after its app-open ad closes
    std::ofstream(script) << "wait 9.6\nad-close\nwait 1.2\nload \"" << screen.scene << "\"\nwait 1\n";
    for (const Size size : kPlayerSizes) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
      const Shot shot = Take(size, "--dt 0.05 --after 12.2 --script '" + script.string() + "'");
      ExpectPicture(shot, size);
      if (HasFatalFailure()) return;
      ContentLayout layout(screen.file, size);
      ExpectBannerAtTheTop(shot, layout, size);
      const engine::Rect title = layout.Pixels("Canvas/Title");
      ExpectClearOfTheBanner(title, layout, size, "title");
      std::vector<std::string> top = screen.topRow;
      top.insert(top.end(), {"Canvas/Sound Settings/Sound On", "Canvas/Sound Settings/Music On"});
      for (const std::string& element : top) {
        SCOPED_TRACE(element);
        const engine::Rect rect = layout.Pixels(element);
        ExpectClearOfTheBanner(rect, layout, size, element);
        EXPECT_FALSE(Overlap(rect, title)) << "over the title";
      }
      // the toggles' red or green faces, in their lower left corners clear of the labels
      for (const char* toggle : {"Canvas/Sound Settings/Sound On", "Canvas/Sound Settings/Music On"}) {
        const engine::Rect rect = layout.Pixels(toggle);
        const Pixel face = shot.Mean(rect.min + Vec2{2.0f}, Vec2{4.0f});
        EXPECT_TRUE(face.Distance({140, 38, 38}) < 45 || face.Distance({38, 140, 51}) < 45)
            << toggle << ": " << face.r << " " << face.g << " " << face.b;
      }
    }
  }
}

// At half the render scale the view is drawn smaller and stretched over the whole window:
// every quarter of the picture looks as it does at full scale.
TEST_F(WindowedScreenshotTest, ALowerRenderScaleStillFillsTheWindow) {
  const Size size = kSizes[0];
  const Shot full = Take(size, "--scene Gameplay11 --after 1");
  const Shot half = Take(size, "--scene Gameplay11 --after 1 --render-scale 0.5");
  ExpectPicture(full, size);
  ExpectPicture(half, size);
  if (HasFatalFailure()) return;
  const Vec2 quarter{size.width * 0.5f, size.height * 0.5f};
  for (const Vec2 corner : {Vec2{0.0f, 0.0f}, Vec2{quarter.x, 0.0f}, Vec2{0.0f, quarter.y}, quarter}) {
    SCOPED_TRACE("quarter at " + std::to_string(corner.x) + ", " + std::to_string(corner.y));
    EXPECT_LE(full.Mean(corner, quarter).Distance(half.Mean(corner, quarter)), 12);
  }
}

TEST_F(WindowedScreenshotTest, MeshesAreLitAndTheUiDrawsOverThem) {
  const std::string content = std::string("--content '") + CITYPATROL_RENDER_TEST_DATA + "/content' --after 0.2";
  struct Case {
    const char* name;
    Size size;
    const char* environment;
  };
  const Case cases[] = {{"OpenGL 3.3", kSizes[0], ""}, {"OpenGL 3.3, 4:3", kSizes[1], ""},
                        {"OpenGL ES 3.0", kSizes[0], "CITYPATROL_GLES=1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Shot shot = Take(c.size, content, c.environment);
    ExpectPicture(shot, c.size);
    if (HasFatalFailure()) return;
    const Vec2 pixels{static_cast<float>(c.size.width), static_cast<float>(c.size.height)};
    const auto space = render::UiSpace::ForDrawable(pixels);
    // the red box in front of the camera (a switched-off yellow one stands between them)
    const Pixel box = shot.Mean(pixels * 0.5f - Vec2{5.0f}, Vec2{10.0f});
    EXPECT_GT(box.r, 60);
    EXPECT_GT(box.r, 2 * box.g + 10);
    EXPECT_GT(box.r, 2 * box.b + 10);
    // sky above, ground below, in different colours
    const Pixel sky = shot.Mean({pixels.x * 0.7f, pixels.y * 0.95f}, Vec2{10.0f});
    const Pixel ground = shot.Mean({pixels.x * 0.5f, pixels.y * 0.05f}, Vec2{10.0f});
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(ground.g, ground.b);
    // the magenta panel at the top left (500x200 UI units, 40 in), its text white outlined black
    const Vec2 panel{40.0f * space.scale, pixels.y - 240.0f * space.scale};
    EXPECT_LE(shot.Mean(panel + Vec2{4.0f}, Vec2{8.0f}).Distance({255, 0, 255}), 6);
    int white = 0, black = 0;
    for (int y = static_cast<int>(panel.y); y < static_cast<int>(panel.y + 200.0f * space.scale); ++y)
      for (int x = static_cast<int>(panel.x); x < static_cast<int>(panel.x + 500.0f * space.scale); ++x) {
        const Pixel p = shot.At(x, y);
        white += p.Distance({255, 255, 255}) < 30;
        black += p.Distance({0, 0, 0}) < 30;
      }
    EXPECT_GT(white, 100);
    EXPECT_GT(black, 50);
    // a quarter of the cyan ring at the bottom right: its bottom-left quarter, from the bottom clockwise
    const float side = 200.0f * space.scale;
    const Vec2 ring{pixels.x - 40.0f * space.scale - side, 40.0f * space.scale};
    EXPECT_LE(shot.Mean(ring + Vec2{side * 0.2f}, Vec2{4.0f}).Distance({0, 255, 255}), 6);
    EXPECT_GT(shot.Mean(ring + Vec2{side * 0.75f}, Vec2{4.0f}).Distance({0, 255, 255}), 100);
  }
}

// The current goal is marked twice: a light column standing on it that shows over the
// rooftops, and a HUD arrow with its distance. Against the same view with the goal finder
// switched off, the column changes the sky above the arrow and the arrow is drawn in its
// own colour.
TEST_F(WindowedScreenshotTest, TheGoalShowsAsAColumnInTheWorldAndAnArrowOnTheHud) {
  const fs::path marked = dir / "marked.script", unmarked = dir / "unmarked.script";
  // the foot patrol, whose finish lies up the avenue ahead of the officer
  const std::string footPatrol =
      "frames 1\ncall \"Levels/Level 2\" SceneObject SetActive false\ncall \"Levels/Level 1\" SceneObject SetActive true\n";
  std::ofstream(marked) << footPatrol << "wait 0.5\nclick \"Game UI/Instructions Panel/OK\"\nwait 5\n";
  std::ofstream(unmarked) << footPatrol
                          << "call \"Goal Finder\" SceneObject SetActive false\nwait 0.5\nclick \"Game UI/Instructions Panel/OK\"\nwait 5\n";
  for (const Size size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const Shot with = Take(size, "--scene Gameplay11 --after 1.5 --script '" + marked.string() + "'");
    const Shot without = Take(size, "--scene Gameplay11 --after 1.5 --script '" + unmarked.string() + "'");
    ExpectPicture(with, size);
    ExpectPicture(without, size);
    if (HasFatalFailure()) return;
    const Pixel arrowColour{89, 242, 255};
    int arrow = 0, arrowTop = 0, column = 0;
    long arrowX = 0;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) {
        if (with.At(x, y).Distance(arrowColour) < 40 && without.At(x, y).Distance(arrowColour) >= 40) {
          ++arrow;
          arrowX += x;
          arrowTop = std::max(arrowTop, y);
        }
      }
    const auto space = render::UiSpace::ForDrawable({static_cast<float>(size.width), static_cast<float>(size.height)});
    EXPECT_GT(arrow, static_cast<int>(300.0f * space.scale * space.scale)) << "arrow pixels";
    if (arrow == 0) return;
    // the column rises above the arrow (which points down onto the goal's place) and its
    // distance label
    const int x0 = static_cast<int>(arrowX / arrow);
    for (int y = arrowTop + static_cast<int>(100.0f * space.scale); y < size.height; ++y)
      for (int x = std::max(0, x0 - 20); x < std::min(size.width, x0 + 20); ++x)
        column += with.At(x, y).Distance(without.At(x, y)) > 30;
    EXPECT_GT(column, 150) << "column pixels above the arrow";
  }
}

// On the bike the goal's HUD arrow reads the bike's camera: with the goal (the bike run's quest
// target, to the north) on the rider's left it points from the left half of the screen, on his
// right from the right half.
TEST_F(WindowedScreenshotTest, OnTheBikeTheGoalArrowIsOnTheSideTheGoalIs) {
  const Size size{800, 600};
  const Pixel arrowColour{89, 242, 255};
  for (const auto& [yaw, onTheLeft] : {std::pair{90, true}, std::pair{270, false}}) {
    SCOPED_TRACE(yaw);
    const fs::path script = dir / "ride.script";
    std::ofstream(script) << "ad-fill interstitial off\nwait 0.5\nclick \"Game UI/Instructions Panel/OK\"\n"
                             "teleport PoliceMan -6.9 0 6 270\nwait 0.3\ntap F\nwait 3\n"
                             "teleport \"Vehicles/Patrol Bike\" -8 0.3 -12 " << yaw << "\nwait 1.5\n";
    const Shot shot = Take(size, "--scene Gameplay11 --after 6 --script '" + script.string() + "'");
    ExpectPicture(shot, size);
    if (HasFatalFailure()) return;
    int arrow = 0;
    long arrowX = 0;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x)
        if (shot.At(x, y).Distance(arrowColour) < 40) {
          ++arrow;
          arrowX += x;
        }
    ASSERT_GT(arrow, 100) << "arrow pixels";
    EXPECT_EQ(arrowX / arrow < size.width / 2, onTheLeft) << "arrow at x " << arrowX / arrow;
  }
}

// A brief, "Check in at the harbour gate before the shift ends", types out inside
// its panel: a word that will not fit the first line is typed on the second from its first
// letter, and the whole message ends up inside its rectangle. (The letters are slowed to
// 0.2 s, which frames of 0.05 s make 0.25 s, so the "e" of "ends" alone shows from 10.25 s to
// 10.4 s: laid out by itself it would fit the first line.)
TEST_F(WindowedScreenshotTest, TheBriefTypesEachWordWhereItEndsUpInsideItsPanel) {
  const fs::path script = dir / "slow.script";
  std::ofstream(script) << "set \"Game UI/Instructions Panel/Message\" AutoType LetterPause 0.2\nframes 1\n"
                            "call \"Game UI\" GameManager ShowInstruction \"Check in at the harbour gate before the shift ends\"\n";
  const std::string run = "--dt 0.05 --scene Gameplay11 --script '" + script.string() + "' --after ";
  for (const Size size : {Size{1280, 720}, Size{720, 1280}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const auto space = render::UiSpace::ForDrawable({static_cast<float>(size.width), static_cast<float>(size.height)});
    // no banner in a scene started on its own: the panel sits in the middle of the screen, and
    // its message rectangle (1000x220 UI units) 50 units above the middle
    const Vec2 centre = Vec2{size.width * 0.5f, size.height * 0.5f} + Vec2{0.0f, 50.0f} * space.scale;
    const Vec2 half = Vec2{500.0f, 110.0f} * space.scale;
    const Pixel white{255, 255, 255};
    // the lower half of the second of two lines' small letters, below all of one line alone
    auto lowerLine = [&](const Shot& shot) {
      return CountNear(shot, {centre + Vec2{-90.0f, -34.0f} * space.scale, Vec2{180.0f, 13.0f} * space.scale}, white, 60);
    };
    const Shot typing = Take(size, run + "10.33");
    ExpectPicture(typing, size);
    if (HasFatalFailure()) return;
    EXPECT_GT(lowerLine(typing), 5) << "the typed \"e\" of \"ends\" on the second line";
    const Shot typed = Take(size, run + "11.6");
    ExpectPicture(typed, size);
    if (HasFatalFailure()) return;
    EXPECT_GT(lowerLine(typed), 40) << "\"ends\" on the second line";
    // nothing of it beside its rectangle, on either side of the panel
    const float panelHalf = 530.0f * space.scale;
    for (const float side : {-1.0f, 1.0f}) {
      const float inner = centre.x + side * half.x, outer = centre.x + side * panelHalf;
      const engine::Rect beside{{std::min(inner, outer), centre.y - half.y}, {std::abs(outer - inner), 2.0f * half.y}};
      EXPECT_EQ(CountNear(typed, beside, white, 60), 0) << "side " << side;
    }
  }
}

// On a phone held upright the controls panel is wider than the screen: its text lays out on
// the screen instead, clear of both edges, rather than running off them.
TEST_F(WindowedScreenshotTest, TheControlsTextStaysOnAnUprightPhonesScreen) {
  const fs::path script = dir / "controls.script";
  std::ofstream(script) << "wait 0.5\nclick \"Game UI/Instructions Panel/OK\"\nclick \"Game UI/HUD/Pause Button\"\n"
                           "click \"Game UI/Pause Panel/Controls\"\nwait 0.5\n";
  const Size size{720, 1280};
  const Shot shot = Take(size, "--dt 0.05 --scene Gameplay11 --after 1.2 --script '" + script.string() + "'");
  ExpectPicture(shot, size);
  if (HasFatalFailure()) return;
  const auto space = render::UiSpace::ForDrawable({static_cast<float>(size.width), static_cast<float>(size.height)});
  // the text's rows: 500 UI units tall, 10 above the middle
  const engine::Rect rows{{0.0f, size.height * 0.5f + (10.0f - 250.0f) * space.scale}, {8.0f, 500.0f * space.scale}};
  const Pixel white{255, 255, 255};
  EXPECT_EQ(CountNear(shot, rows, white, 60), 0) << "text at the left edge";
  EXPECT_EQ(CountNear(shot, {{size.width - 8.0f, rows.min.y}, rows.size}, white, 60), 0) << "text at the right edge";
  EXPECT_GT(CountNear(shot, {{8.0f, rows.min.y}, {size.width - 16.0f, rows.size.y}}, white, 60), 2000) << "the text itself";
}

TEST_F(WindowedScreenshotTest, AScriptDrivesTheWindowAndAFailedStepFailsTheRun) {
  const fs::path script = dir / "open.script";
  std::ofstream(script) << "click \"Canvas/Open Button\"\nwait 0.1\nexpect-active \"Canvas/Info Panel\" true\n";
  const Size size = kSizes[0];
  const Shot shot = Take(size, "--scene Sample --after 0.5 --script '" + script.string() + "'");
  ExpectPicture(shot, size);
  if (HasFatalFailure()) return;
  // the button is gone, the dark info panel covers the middle
  const Pixel middle = shot.Mean({size.width * 0.5f - 150.0f, size.height * 0.5f + 60.0f}, Vec2{10.0f});
  EXPECT_GT(middle.Distance({26, 77, 204}), 60);
  EXPECT_LT(middle.r + middle.g + middle.b, 300);

  std::ofstream(script) << "expect-active \"Canvas/Info Panel\" true\n";
  EXPECT_EQ(Take(size, "--scene Sample --after 0 --script '" + script.string() + "'").exitCode, 1);
}

}  // namespace

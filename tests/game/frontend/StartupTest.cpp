/*
 * Tests the start-up path of the game: the splash with its messages, ad requests and load of the
 * game scene, the loading scene, and the low-memory object. The fixture points the engine at a
 * small content directory of its own, builds the splash and loading components on inactive
 * objects, then activates them and steps frames while reading texts, bars, ad records and errors.
 * Content directory, time scale, audio pause and the log switch outlive a single test, so they are
 * put back afterwards. Labels read across a scene change are persistent and watched through Ref.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/ads/AdsFixture.h"
#include "game/core/Constants.h"
#include "game/frontend/Loading.h"
#include "game/frontend/LowMemory.h"
#include "game/frontend/SplashScreen.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/content/Content.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/objects/Application.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiText.h"

using namespace engine;
using game::Constants;

namespace {

TEST(LoadProgressTest, ShownFractionAndPercentRoundHalfToEven) {
  struct Case {
    float progress;
    float fraction;
    int percent;
  } const progressCases[] = {
      {0.0f, 0.0f, 0}, {0.45f, 0.5f, 50}, {0.3f, 1.0f / 3.0f, 33}, {0.9f, 1.0f, 100},
      {1.0f, 1.0f, 100}, {-0.2f, 0.0f, 0},
  };
  // The expected fraction is progress / 0.9 held within 0..1: 0.45 gives 0.5, 0.3 gives a third,
  // and 1.0 stays at 1 instead of 1.11. The percent is taken from that fraction, not from the raw
  // progress.
  for (const Case& c : progressCases) {
    SCOPED_TRACE(c.progress);
    EXPECT_FLOAT_EQ(game::LoadFraction(c.progress), c.fraction);
    EXPECT_EQ(game::LoadPercent(game::LoadFraction(c.progress)), c.percent);
  }
  // exact halves go to the even neighbour, both ways
  struct Half {
    float fraction;
    int percent;
  } const halves[] = {{0.125f, 12}, {0.135f, 14}, {0.375f, 38}, {0.625f, 62}, {0.875f, 88}, {0.005f, 0}};
  // 0.125 is 12.5 percent and goes down to 12, while 0.135 is 13.5 and goes up to 14; rounding
  // halves upwards would give 13 for the first.
  for (const Half& h : halves) EXPECT_EQ(game::LoadPercent(h.fraction), h.percent) << h.fraction;
}

// The splash and the loading scene in a world whose content holds only the scenes they load,
// with the ad manager of the ads tests (SDK up after 0.5 s, every ad loaded 0.5 s later).
class StartupTest : public gametest::AdsTest {
 protected:
  StartupTest() {
    const std::filesystem::path content = dataDir / "content";
    std::filesystem::create_directories(content / "scenes");
    // The order sets the build indices, so the scenes created by hand must match it: Splash is 0
    // here and Loading is 2 in its own test. Those two get no scene file because no test loads
    // them by name.
    std::ofstream(content / "build.json") << R"({"scenes": ["Splash", "Gameplay1", "Loading", "Main Menu"]})";
    for (const char* scene : {"Gameplay1", "Main Menu"})
      std::ofstream(content / "scenes" / (std::string(scene) + ".json")) << R"({"objects": [{"name": "Ground"}]})";
    // The files must be written before the engine is pointed at them.
    SetContentDirectory(content);
    world->SetActiveScene(world->CreateScene("Splash", 0));
  }
  ~StartupTest() override {
    // A test that stops at a failed ASSERT skips the rest of its body, so the shared state is
    // restored here rather than at the end of each test.
    SetContentDirectory(CITYPATROL_CONTENT_DIR);
    Time::SetTimeScale(1.0f);
    GlobalAudio::SetPause(false);
  }

  /// An object of the scene being left, or with `persistent` one that outlives the load, so
  /// that what the last frame before the change showed can still be read.
  SceneObject& Object(const std::string& name, bool active = true, bool persistent = false) {
    SceneObject& object = world->CreateObject(name, persistent ? World::kPersistentScene : world->ActiveScene());
    object.SetActive(active);
    return object;
  }

  /// A splash wired like the first scene's; switched on (and so started) by Begin().
  game::SplashScreen& MakeSplash(float loadTimeFactor, std::vector<std::string> messages) {
    consent = &Object("User Consent Panel");
    panel = &Object("Loading Panel", false);
    loopBar = &Object("Loading Bar Loop", false);
    onceBar = &Object("Loading Bar Once", false).Add<Image>();
    // Persistent, because the label is still read in the frame where the splash scene gives way to
    // the game scene.
    text = &Object("Loading Text", true, true).Add<Text>();
    // Stays inactive until the fields below are filled; otherwise the splash would start with
    // nothing wired.
    splashObject = &Object("Splash", false);
    auto& splash = splashObject->Add<game::SplashScreen>();
    splash.LoadTimeFactor = loadTimeFactor;
    splash.UserConsentPanel = consent;
    splash.LoadingPanel = panel;
    splash.LoadingBarLoop = loopBar;
    splash.LoadingBarOnce = onceBar;
    splash.LoadingText = text;
    splash.LoadingMsgs = std::move(messages);
    return splash;
  }
  void Begin() {
    // Drops what earlier steps recorded, so that counts and error lists cover this run of the
    // splash only.
    records.clear();
    errors.clear();
    splashObject->SetActive(true);
  }
  std::size_t AdRecords(const Json& match) const { return Records("ad", match).size(); }
  /// Runs frames until `seconds` of scaled time have passed since Begin().
  void RunTo(double seconds) {
    while (Time::SinceStart() - begun < seconds - 1e-9) Frames(1);
  }
  /// Texts shown frame after frame until the scene changes, each with the number of frames it stayed.
  std::vector<std::pair<std::string, int>> TextsUntilSceneChange(const Ref<Text>& label, int limit = 2000) {
    std::vector<std::pair<std::string, int>> shown;
    const std::string start = Scenes::Active().name;
    // The scene is compared before each frame, so the text of the very frame that changes the
    // scene is still recorded. The limit ends the loop when the change does not come, and the
    // caller's scene check then fails.
    for (int i = 0; i < limit && Scenes::Active().name == start; ++i) {
      Frames(1);
      if (!label.Get()) break;
      const std::string& now = label.Get()->GetText();
      // A new entry starts only when the text changes; a text that returns later gets a second
      // entry.
      if (shown.empty() || shown.back().first != now) shown.emplace_back(now, 0);
      ++shown.back().second;
    }
    return shown;
  }

  // The moment RunTo() measures from. Begin() does not set it, so a test that uses RunTo() must
  // store the current time first. Targets are absolute: RunTo(7.95) after RunTo(7.75) adds only
  // 0.2 s.
  double begun = 0.0;
  SceneObject* consent = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* loopBar = nullptr;
  Image* onceBar = nullptr;
  Text* text = nullptr;
  SceneObject* splashObject = nullptr;
};

TEST_F(StartupTest, SplashFollowsItsTimetableAndAsksForTheAdsOnTime) {
  MakeSplash(1.5f, {"ONE", "TWO", "THREE"});
  begun = Time::SinceStart();
  Begin();
  const Json appOpen = {{"op", "show"}, {"format", "APPOPEN"}};
  const Json banner = {{"op", "create"}, {"format", "BANNER"}, {"position", "top-center"}};
  struct Row {
    double at;
    const char* text;
    bool loopShown;
    bool onceShown;
    std::size_t appOpens;
    std::size_t banners;
  } const timetable[] = {
      {0.5, "", false, false, 0, 0},
      {1.75, "ONE", true, false, 0, 0},
      {3.25, "TWO", true, false, 0, 0},
      {4.75, "THREE", true, false, 0, 0},
      {6.0, "LOADING AD", true, false, 0, 0},
      {7.0, "LOADING GAME 0%", false, true, 1, 0},
      {7.75, "LOADING GAME 0%", false, true, 1, 1},
  };
  // Rows must be in rising time order, since RunTo() cannot go back. The three message samples lie
  // 1.5 s apart, the load time factor, so each falls at the same place within its message. Record
  // counts add up from row to row.
  for (const Row& row : timetable) {
    SCOPED_TRACE(row.at);
    RunTo(row.at);
    EXPECT_FALSE(consent->IsActiveSelf());
    EXPECT_TRUE(panel->IsActiveSelf());
    EXPECT_EQ(text->GetText(), row.text);
    EXPECT_EQ(loopBar->IsActiveSelf(), row.loopShown);
    EXPECT_EQ(onceBar->GetSceneObject().IsActiveSelf(), row.onceShown);
    EXPECT_EQ(AdRecords(appOpen), row.appOpens);
    EXPECT_EQ(AdRecords(banner), row.banners);
  }
  EXPECT_EQ(AdRecords({{"op", "initialize"}, {"result", "starting"}}), 1u);
  EXPECT_EQ(AdRecords({{"op", "consent"}, {"granted", true}}), 1u);
  EXPECT_EQ(Prefs::GetInt(Constants::UserConsentKey), 1);

  // Still on the splash here, and gone within the next 60 frames: the pair brackets the moment of
  // the scene change.
  RunTo(7.95);
  EXPECT_EQ(Scenes::Active().name, "Splash");
  const Ref<Text> label(text);
  const auto shown = TextsUntilSceneChange(label, 60);
  EXPECT_EQ(Scenes::Active().name, Constants::GameScene);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().first, "LOADING GAME 33%");  // the frame of the activation
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StartupTest, AZeroLoadTimeFactorShowsEachMessageOneFrameAndNoMessagesGoStraightToTheAd) {
  struct Case {
    const char* name;
    float factor;
    std::vector<std::string> messages;
    std::vector<std::string> shown;  // after the first second, up to the app-open request
    int framesEach;                  // how long each message stays; 0: not checked
  } const cases[] = {
      {"one frame each", 0.0f, {"ONE", "TWO", "THREE"}, {"ONE", "TWO", "THREE", "LOADING AD"}, 1},
      {"no messages", 1.5f, {}, {"LOADING AD"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeSplash(c.factor, c.messages);
    begun = Time::SinceStart();
    Begin();
    // RunTo() works in whole frames and may overshoot, so the target lies slightly under one
    // second; with factor 0 the first message lasts a single frame and would be missed.
    RunTo(1.0 - 1.0 / 120.0);
    std::vector<std::pair<std::string, int>> shown;
    while (shown.empty() || shown.back().first.rfind("LOADING GAME", 0) != 0) {
      Frames(1);
      const std::string& now = text->GetText();
      if (shown.empty() || shown.back().first != now) shown.emplace_back(now, 0);
      ++shown.back().second;
    }
    // The loop ends on the first text starting with LOADING GAME, which belongs to the next phase
    // and is not part of the expected list.
    shown.pop_back();
    std::vector<std::string> texts;
    for (const auto& [message, frames] : shown) {
      texts.push_back(message);
      // The ad text stays for as long as the ad phase takes, so its frames are not compared.
      if (c.framesEach && message != "LOADING AD") {
        EXPECT_EQ(frames, c.framesEach) << message;
      }
    }
    EXPECT_EQ(texts, c.shown);
    // The loop above stopped before the scene change, so this splash would go on running beside
    // the one of the next case.
    splashObject->SetActive(false);
  }
}

TEST_F(StartupTest, SplashWithoutAnAdManagerStillReachesTheGame) {
  // The manager goes before the splash is built, with a frame in between, so the splash meets a
  // world without one from its start.
  Destroy(&ads->GetSceneObject());
  Frames(1);
  MakeSplash(0.5f, {"ONE"});
  Begin();
  const Ref<Text> label(text);
  TextsUntilSceneChange(label);
  EXPECT_EQ(Scenes::Active().name, Constants::GameScene);
  // Comparing the whole list also proves that nothing else was reported.
  EXPECT_EQ(errors, std::vector<std::string>(3, "AdsManagerWrapper Is Not Initialized!!!"));
}

// Entered from a paused level: time scale 0, audio paused.
TEST_F(StartupTest, LoadingSceneRestartsTimeAndAudioThenLoadsTheTarget) {
  for (bool withText : {true, false}) {
    SCOPED_TRACE(withText ? "with text" : "bar only");
    world->SetActiveScene(world->CreateScene("Loading", 2));
    // The target is handed over through this shared variable, so it has to be set before the
    // loading object is activated.
    Constants::SceneToLoad = "Main Menu";
    Time::SetTimeScale(0.0f);
    GlobalAudio::SetPause(true);
    Image& bar = Object("Bar", true, true).Add<Image>();
    // Created in both rounds but wired only in the first; in the second it must stay empty, which
    // shows that a missing text is tolerated.
    Text& percent = Object("Percent", true, true).Add<Text>();
    SceneObject& object = Object("Loading", false);
    auto& loading = object.Add<game::Loading>();
    loading.LoadingBarFG = &bar;
    if (withText) loading.LoadingText = &percent;
    errors.clear();
    object.SetActive(true);
    Frames(1);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(GlobalAudio::IsPaused());
    EXPECT_EQ(bar.GetFillAmount(), 0.0f);

    const Ref<Image> barRef(&bar);
    const Ref<Text> label(&percent);
    std::vector<float> fills;
    std::vector<std::string> texts;
    for (int i = 0; i < 120 && Scenes::Active().name == "Loading"; ++i) {
      Frames(1);
      if (!barRef.Get()) break;
      if (fills.empty() || fills.back() != barRef.Get()->GetFillAmount()) fills.push_back(barRef.Get()->GetFillAmount());
      if (texts.empty() || texts.back() != label.Get()->GetText()) texts.push_back(label.Get()->GetText());
    }
    EXPECT_EQ(Scenes::Active().name, "Main Menu");
    // Two distinct values, the empty bar and one third. Progress 0.3 gives 0.3 / 0.9, hence also
    // the 33%; the scene changes without the bar ever showing full.
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_FLOAT_EQ(fills.back(), 1.0f / 3.0f);
    const std::vector<std::string> expected = withText ? std::vector<std::string>{"", "0%", "33%"} : std::vector<std::string>{""};
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(StartupTest, LowMemorySilencesTheLogOutsideDevelopmentModeAndSurvivesLoads) {
  for (bool development : {false, true}) {
    SCOPED_TRACE(development ? "development" : "device");
    Application::SetDevelopmentMode(development);
    Application::SetScreenRefreshRate(90);
    // Created in the active scene, not as persistent, so outliving the load below is the work of
    // the component itself.
    SceneObject& object = Object("Low Memory");
    object.Add<game::LowMemory>();
    const Ref<SceneObject> survivor(&object);
    Frames(1);
    EXPECT_EQ(Log::IsEnabled(), development);
    EXPECT_EQ(Application::TargetFrameRate(), 90);
    Scenes::Load("Main Menu");
    Frames(1);
    EXPECT_EQ(Scenes::Active().name, "Main Menu");
    ASSERT_NE(survivor.Get(), nullptr);
    // The object survives scene changes, so it has to be destroyed by hand before the next round.
    Destroy(survivor.Get());
    Frames(1);
    // The device round leaves the log switched off, which would silence whatever runs afterwards.
    Log::SetEnabled(true);
  }
  Application::Reset();
}

}  // namespace

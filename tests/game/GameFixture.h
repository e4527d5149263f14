#pragma once
// A world with the log captured, and helpers to build small game scenes in code.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/content/Scenes.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/storage/DataDirectory.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/trace/Log.h"

namespace gametest {

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
      (level == engine::LogLevel::Error ? errors : infos).emplace_back(message);
    });
    // saves go to a folder of the test's own, never the player's
    engine::SetDataDirectory(dataDirectory_);
    engine::Prefs::Close();
    engine::Prefs::Store().DeleteAll();
    scene = world.CreateScene("Gameplay11", 2);
    world.SetActiveScene(scene);
  }
  ~GameTest() override {
    engine::Log::RemoveSink(sink_);
    engine::Prefs::Close();
    engine::SetDataDirectory({});
    std::error_code ignored;
    std::filesystem::remove_all(dataDirectory_, ignored);
  }

  void Frames(int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) world.Step(seconds);
  }
  /// Runs frames until `seconds` of (unscaled) time have passed.
  void Seconds(double seconds, double frame = 1.0 / 60.0) { Frames(static_cast<int>(seconds / frame + 0.5), frame); }

  bool Logged(const std::vector<std::string>& lines, const std::string& text) const {
    for (const auto& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  engine::World world;
  engine::SceneId scene;
  std::vector<std::string> errors;
  std::vector<std::string> infos;

 private:
  std::filesystem::path dataDirectory_ = std::filesystem::temp_directory_path() /
                                         ("citypatrol-game-test-" + std::to_string(::getpid()));
  int sink_;
};

}  // namespace gametest

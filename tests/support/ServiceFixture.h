#pragma once
// A world for tests of the ad network and the analytics services: a fresh data directory
// (the event log and remote values go there), the program's content folder, and every
// trace record and log line captured.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/content/Content.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/storage/DataDirectory.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/trace/Trace.h"

namespace servicetest {

class ServiceTest : public ::testing::Test {
 protected:
  ServiceTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "citypatrol-test-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    engine::SetDataDirectory(dataDir);
    engine::Prefs::Close();
    engine::SetContentDirectory(CITYPATROL_CONTENT_DIR);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
      (level == engine::LogLevel::Error ? errors : infos).emplace_back(message);
    });
    listener_ = engine::Trace::AddListener([this](const std::string& kind, const engine::Json& fields) {
      engine::Json record = fields;
      record["kind"] = kind;
      records.push_back(std::move(record));
    });
  }
  ~ServiceTest() override {
    world.reset();  // its services flush into the data directory
    engine::Trace::RemoveListener(listener_);
    engine::Log::RemoveSink(sink_);
    engine::Prefs::Close();
    engine::SetDataDirectory({});
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }

  void Frames(int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) world->Step(seconds);
  }
  /// Runs frames of `frame` seconds until `seconds` of real time have passed.
  void Seconds(double seconds, double frame = 1.0 / 60.0) { Frames(static_cast<int>(seconds / frame + 0.5), frame); }

  /// The trace records of `kind` whose fields include every field of `match`.
  std::vector<engine::Json> Records(const std::string& kind, const engine::Json& match = engine::Json::object()) const {
    std::vector<engine::Json> found;
    for (const engine::Json& record : records) {
      if (record.value("kind", "") != kind) continue;
      bool all = true;
      for (const auto& [key, value] : match.items()) all = all && record.contains(key) && record[key] == value;
      if (all) found.push_back(record);
    }
    return found;
  }
  /// Names of the "event" records, in order.
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const engine::Json& record : Records("event")) names.push_back(record.value("name", ""));
    return names;
  }
  bool Logged(const std::vector<std::string>& lines, const std::string& text) const {
    for (const auto& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path dataDir;
  // made after the data directory is set, so its services open their files there
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  std::vector<engine::Json> records;
  std::vector<std::string> errors;
  std::vector<std::string> infos;

 private:
  int sink_ = 0;
  int listener_ = 0;
};

}  // namespace servicetest

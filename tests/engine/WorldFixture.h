/*
 * Owns one engine world per test, advances it by hand in fixed steps and collects Error-level log
 * messages for the test to check.
 */
#pragma once
// A fresh world per test, with the log captured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/objects/World.h"
#include "platform/engine/trace/Log.h"

namespace enginetest {

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() {
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
      if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
  }
  // The callback writes to errors, so it must be gone before the members are destroyed.
  ~WorldTest() override { engine::Log::RemoveSink(sink_); }

  void Frames(int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) world.Step(seconds);
  }

  engine::World world;
  std::vector<std::string> errors;

 private:
  int sink_;
};

}  // namespace enginetest

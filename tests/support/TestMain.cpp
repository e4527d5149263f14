// Test entry point: engine asserts become test failures instead of aborts.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/trace/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::SetAssertHook([](const char* expression, const char* file, int line) {
    throw std::logic_error(std::string("engine assertion failed: ") + expression + " at " + file + ":" +
                           std::to_string(line));
  });
  return RUN_ALL_TESTS();
}

#pragma once
// A test that needs a tool or file the machine lacks skips on a developer's machine; under CI
// (CI=true) it fails instead, so a missing install step can never look green.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testsupport {

inline bool RunningUnderCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string_view(ci) == "true";
}

}  // namespace testsupport

// Use it inside braces: it ends in an `else`.
#define SKIP_FOR_MISSING(what)                                                                       \
  if (::testsupport::RunningUnderCi()) GTEST_FAIL() << what << " (CI=true: install it to run this)"; \
  else GTEST_SKIP() << what

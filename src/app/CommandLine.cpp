#include "app/CommandLine.h"

#include <cstdio>

namespace app {
int Main(int, char**) {
  std::puts("citypatrol " CITYPATROL_VERSION);
  return 0;
}
}  // namespace app

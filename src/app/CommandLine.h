#pragma once

namespace app {
/// Parses the command line and runs the windowed game, the headless runner or the validator.
int Main(int argc, char** argv);
}

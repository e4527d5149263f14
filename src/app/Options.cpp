/*
 * Turns the command-line words into an Options value, or into an error text and no value.
 * ParseOptions reads the words from left to right and checks each value as it meets it. Rules that
 * join several options wait until all words are read, so the order of the options does not matter
 * to them. The content folder is filled in last, from the build tree or from a place relative to
 * the running program.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "game/traffic/TrafficSetting.h"

namespace app {

const char* const kUsage =
    "usage:\n"
    "  citypatrol                             windowed game, first scene of content/build.json\n"
    "  citypatrol --headless --script FILE    run a script without window or audio device\n"
    "     --scene NAME      start in this scene     --data-dir DIR   saves and logs go here\n"
    "     --editor          development mode        --trace FILE|-   JSON-lines trace\n"
    "     --seed N          random seed             --dt SECONDS     frame time (1/60)\n"
    "     --content DIR     content folder (default: the one built with the program)\n"
    "     --record FILE     write the session as a script that replays it (windowed runs too)\n"
    "     --traffic off|light|busy   the city's traffic for this run (headless runs have none unless asked)\n"
    "     --size WxH        the screen the UI lays out on (1280x720)\n"
    "  citypatrol [--size WxH] [--scene NAME] [--screenshot FILE [--after SECONDS] [--script FILE]]\n"
    "     windowed game; with --screenshot it writes a PNG of the window after SECONDS (1) and exits\n"
    "     --render-scale S  draw the 3D view at S (0.25 to 1) of the window's resolution, the UI at full\n"
    "  citypatrol --benchmark-frames N [--size WxH] [--scene NAME] [--script FILE]\n"
    "     frame-time figures of N frames; with a script, of its last N frames (boarding, driving ...)\n"
    "  citypatrol --validate                  check all content\n"
    "  citypatrol --events [N] [--data-dir DIR]  print the last N (20) analytics events\n"
    "  citypatrol --help | --version\n";

// The build tree wins if it exists, and is also the answer when the program's path is unknown.
// Otherwise the installed folder is resolved against the program's own folder: with
// /opt/bin/citypatrol and a relative ../share it would be /opt/share. The result is tidied as text
// only and may not exist.
std::string ContentDirectoryFor(const std::string& buildTree, const std::string& program) {
  // Selects the overload that does not throw; a folder that cannot be examined counts as absent.
  std::error_code error;
  if (std::filesystem::is_directory(buildTree, error) || program.empty()) return buildTree;
  return (std::filesystem::path(program).parent_path() / CITYPATROL_INSTALLED_CONTENT_DIR).lexically_normal().string();
}

// Reads the Linux link to the running executable, which does not depend on the working directory.
// If that fails, the empty path makes ContentDirectoryFor fall back to the build tree.
std::string DefaultContentDirectory() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  return ContentDirectoryFor(CITYPATROL_CONTENT_DIR, error ? std::string() : program.string());
}

namespace {
// The whole text must be the number: "12x" stops early and fails, as do an empty text, a leading
// space or plus sign, and a number too large for int. The output may already be changed on
// failure.
bool ParseWholeNumber(const std::string& text, int& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}
}  // namespace

// A repeated option overwrites the earlier one, and of several mode options the last one counts.
// The error is written only when nothing is returned.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  bool headless = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next word and moves i onto it, so the loop does not read it as an option. A word
    // that starts with a dash is accepted, which "--trace -" needs, but an empty one is refused.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") headless = true;
    else if (arg == "--validate") options.mode = Options::Mode::Validate;
    else if (arg == "--help" || arg == "-h") options.mode = Options::Mode::Help;
    else if (arg == "--version") options.mode = Options::Mode::Version;
    else if (arg == "--editor") options.editor = true;
    else if (arg == "--events") {
      options.mode = Options::Mode::Events;
      // The count is optional, so the next word is only peeked at. One that starts with a dash is
      // left for the loop as an option, as in "--events --data-dir DIR", and the default count
      // stays.
      const std::string* next = i + 1 < args.size() ? &args[i + 1] : nullptr;
      if (next && !next->empty() && next->front() != '-') {
        auto [ptr, ec] = std::from_chars(next->data(), next->data() + next->size(), options.events);
        if (ec != std::errc() || ptr != next->data() + next->size()) {
          error = "--events needs a whole number, not \"" + *next + "\"";
          return std::nullopt;
        }
        // Steps over the count only once it has been read in full.
        ++i;
      }
    }
    else if (arg == "--script") {
      if (!value(options.script)) return std::nullopt;
    } else if (arg == "--scene") {
      if (!value(options.scene)) return std::nullopt;
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir)) return std::nullopt;
    } else if (arg == "--trace") {
      if (!value(options.trace)) return std::nullopt;
    } else if (arg == "--record") {
      if (!value(options.record)) return std::nullopt;
    } else if (arg == "--content") {
      if (!value(options.contentDir)) return std::nullopt;
    } else if (arg == "--seed") {
      if (!value(text)) return std::nullopt;
      auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), options.seed);
      if (ec != std::errc() || ptr != text.data() + text.size()) {
        error = "--seed needs a whole number, not \"" + text + "\"";
        return std::nullopt;
      }
    } else if (arg == "--dt") {
      if (!value(text)) return std::nullopt;
      char* end = nullptr;
      options.frameSeconds = std::strtod(text.c_str(), &end);
      // An empty text would pass the end test as 0, but value() has already refused it. The
      // isfinite test is there because strtod also reads "nan" and "inf".
      if (*end != '\0' || !std::isfinite(options.frameSeconds) || options.frameSeconds < kMinFrameSeconds ||
          options.frameSeconds > 1.0) {
        error = "--dt needs a frame time in seconds (0.0001 to 1), not \"" + text + "\"";
        return std::nullopt;
      }
    } else if (arg == "--screenshot") {
      if (!value(options.screenshot)) return std::nullopt;
    } else if (arg == "--after") {
      if (!value(text)) return std::nullopt;
      char* end = nullptr;
      options.screenshotAfter = std::strtod(text.c_str(), &end);
      if (*end != '\0' || !std::isfinite(options.screenshotAfter) || options.screenshotAfter < 0.0) {
        error = "--after needs a number of seconds, 0 or more, not \"" + text + "\"";
        return std::nullopt;
      }
    } else if (arg == "--size") {
      if (!value(text)) return std::nullopt;
      // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2",
      // which is not a whole number.
      const auto x = text.find('x');
      if (x == std::string::npos || !ParseWholeNumber(text.substr(0, x), options.windowWidth) ||
          !ParseWholeNumber(text.substr(x + 1), options.windowHeight) || options.windowWidth < 64 ||
          options.windowHeight < 64 || options.windowWidth > 16384 || options.windowHeight > 16384) {
        error = "--size needs WIDTHxHEIGHT in pixels (64 to 16384), not \"" + text + "\"";
        return std::nullopt;
      }
    } else if (arg == "--traffic") {
      if (!value(text)) return std::nullopt;
      // Parsed here only to refuse a bad word early; the text itself is what gets stored.
      if (!game::TrafficSetting::Parse(text)) {
        error = "--traffic needs off, light or busy, not \"" + text + "\"";
        return std::nullopt;
      }
      options.traffic = text;
    } else if (arg == "--render-scale") {
      if (!value(text)) return std::nullopt;
      char* end = nullptr;
      options.renderScale = std::strtod(text.c_str(), &end);
      // Written as a negated range so that NaN, which fails both comparisons, is refused.
      if (*end != '\0' || !(options.renderScale >= 0.25 && options.renderScale <= 1.0)) {
        error = "--render-scale needs a fraction of the window's resolution (0.25 to 1), not \"" + text + "\"";
        return std::nullopt;
      }
    } else if (arg == "--benchmark-frames") {
      if (!value(text)) return std::nullopt;
      if (!ParseWholeNumber(text, options.benchmarkFrames) || options.benchmarkFrames < 1) {
        error = "--benchmark-frames needs a whole number of frames, 1 or more, not \"" + text + "\"";
        return std::nullopt;
      }
    } else {
      error = "unknown option \"" + arg + "\"";
      return std::nullopt;
    }
  }
  // Applied after the loop so that --headless may stand anywhere. It replaces only the windowed
  // mode: "--headless --validate" still validates, and then needs no script.
  if (headless && options.mode == Options::Mode::Windowed) options.mode = Options::Mode::Headless;
  if (options.mode == Options::Mode::Headless && options.script.empty()) {
    error = "--headless needs --script FILE";
    return std::nullopt;
  }
  // A windowed run takes a script only together with a screenshot or a benchmark. Zero frames
  // means that no benchmark was asked for, since the option itself refuses anything below 1.
  if (!headless && !options.script.empty() && options.mode == Options::Mode::Windowed && options.screenshot.empty() &&
      options.benchmarkFrames == 0) {
    error = "--script needs --headless (or --screenshot or --benchmark-frames for a windowed run)";
    return std::nullopt;
  }
  // Looked up only when no folder was given, so --content avoids touching the file system here.
  if (options.contentDir.empty()) options.contentDir = DefaultContentDirectory();
  return options;
}

}  // namespace app

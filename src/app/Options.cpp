#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace app {

const char* const kUsage =
    "usage:\n"
    "  citypatrol                             windowed game, first scene of content/build.json\n"
    "  citypatrol --headless --script FILE    run a script without window or audio device\n"
    "     --scene NAME      start in this scene     --data-dir DIR   saves and logs go here\n"
    "     --editor          development mode        --trace FILE|-   JSON-lines trace\n"
    "     --seed N          random seed             --dt SECONDS     frame time (1/60)\n"
    "     --content DIR     content folder (default: the one built with the program)\n"
    "  citypatrol --validate                  check all content\n"
    "  citypatrol --events [N] [--data-dir DIR]  print the last N (20) analytics events\n"
    "  citypatrol --help | --version\n";

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  bool headless = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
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
      const std::string* next = i + 1 < args.size() ? &args[i + 1] : nullptr;
      if (next && !next->empty() && next->front() != '-') {
        auto [ptr, ec] = std::from_chars(next->data(), next->data() + next->size(), options.events);
        if (ec != std::errc() || ptr != next->data() + next->size()) {
          error = "--events needs a whole number, not \"" + *next + "\"";
          return std::nullopt;
        }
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
      if (*end != '\0' || !std::isfinite(options.frameSeconds) || options.frameSeconds <= 0.0 ||
          options.frameSeconds > 1.0) {
        error = "--dt needs a frame time in seconds (0 < dt <= 1), not \"" + text + "\"";
        return std::nullopt;
      }
    } else {
      error = "unknown option \"" + arg + "\"";
      return std::nullopt;
    }
  }
  if (headless && options.mode == Options::Mode::Windowed) options.mode = Options::Mode::Headless;
  if (options.mode == Options::Mode::Headless && options.script.empty()) {
    error = "--headless needs --script FILE";
    return std::nullopt;
  }
  if (!headless && !options.script.empty() && options.mode == Options::Mode::Windowed) {
    error = "--script needs --headless";
    return std::nullopt;
  }
  return options;
}

}  // namespace app

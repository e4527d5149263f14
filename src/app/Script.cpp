/*
 * Turns script text into checked command lines, so a script's mistakes are known before any of it
 * runs. ParseScript cuts the text at newlines, refuses unreadable bytes, splits the rest into
 * words, finds the command in the process-wide table and matches the arguments against its
 * declared kinds. A line that fails any step adds one error and parsing goes on with the next.
 * AddAllCommands has to fill the table first, because ParseScript only looks commands up.
 */
#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>

namespace app {

namespace {
// The number must fill the whole text: "1.5x" stops at the x and is refused. from_chars also reads
// "inf" and "nan", which the isfinite test turns away.
bool ParseFloat(const std::string& text, float& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

// "3.0" is no whole number, since reading stops at the dot; a value outside int's range is refused
// through ec.
bool ParseInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool Matches(ArgKind kind, const std::string& text) {
  float number;
  int whole;
  switch (kind) {
    case ArgKind::Number: return ParseFloat(text, number);
    case ArgKind::WholeNumber: return ParseInt(text, whole);
    case ArgKind::Bool: return text == "true" || text == "false";
    case ArgKind::Text: return true;
  }
  return false;
}

const char* KindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::Number: return "a number";
    case ArgKind::WholeNumber: return "a whole number";
    case ArgKind::Bool: return "true or false";
    case ArgKind::Text: return "a word or \"text\"";
  }
  return "";
}
}  // namespace

// Converts the word again on each call and ignores the result, relying on ParseScript having
// matched the kind. args.at throws for an index the line lacks, so a command tests args.size()
// before reading an optional argument.
float ScriptLine::Number(std::size_t index) const {
  float value = 0.0f;
  ParseFloat(args.at(index), value);
  return value;
}

int ScriptLine::WholeNumber(std::size_t index) const {
  int value = 0;
  ParseInt(args.at(index), value);
  return value;
}

bool ScriptLine::Bool(std::size_t index) const { return args.at(index) == "true"; }

CommandTable& CommandTable::Get() {
  static CommandTable table;
  return table;
}

// A second declaration under the same name replaces the first.
void CommandTable::Add(std::string name, CommandSpec declared) { commands_[std::move(name)] = std::move(declared); }

const CommandSpec* CommandTable::Find(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

namespace {
// A function-local static, because registrars in other source files run during static
// initialization, in no fixed order between files; the list is built by whichever comes first.
std::vector<void (*)()>& Adders() {
  static std::vector<void (*)()> adders;
  return adders;
}
}  // namespace

CommandRegistrar::CommandRegistrar(void (*add)()) { Adders().push_back(add); }

void AddAllCommands() {
  // The static's initializer runs the adders on the first call only; one registered after that is
  // not run.
  static const bool added = [] {
    for (auto add : Adders()) add();
    return true;
  }();
  (void)added;
}

std::string Quote(std::string_view text) {
  constexpr std::size_t kShown = 80;
  if (text.size() <= kShown) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kShown)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

std::optional<std::vector<std::string>> Tokenize(std::string_view line, std::string& error) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A '#' starts a comment only where a word would begin: a#b stays one word.
    if (c == '#') break;
    std::string word;
    // Quotes can give an empty word, which still counts as an argument.
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        // A backslash escapes only a quote or another backslash; before other characters it stays
        // in the word.
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          word += d;
        }
      }
      if (!closed) {
        error = "unclosed quote";
        return std::nullopt;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What makes a line unreadable before its words are looked at; "" when nothing does.
std::string UnreadableBytes(std::string_view line) {
  if (line.size() > kMaxScriptLineBytes)
    return "the line is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes (" +
           std::to_string(line.size()) + " bytes)";
  if (const std::size_t mark = line.find(kByteOrderMark); mark != std::string_view::npos)
    return "a UTF-8 byte-order mark (EF BB BF) at column " + std::to_string(mark + 1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    // As a signed char, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters. A carriage return is let through, as lines with CRLF endings still carry one
    // here.
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte == 0) return "a NUL byte at column " + std::to_string(i + 1);
    if ((byte < 0x20 && byte != '\t' && byte != '\r') || byte == 0x7f) {
      static const char* const kHex = "0123456789ABCDEF";
      return std::string("the control character 0x") + kHex[byte >> 4] + kHex[byte & 0xf] + " at column " +
             std::to_string(i + 1);
    }
  }
  return "";
}
}  // namespace

ParseResult ParseScript(std::string_view text, const std::string& name) {
  ParseResult result;
  // editors may start a UTF-8 file with a byte-order mark: it is no part of the first command
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  int number = 0;
  const CommandTable& table = CommandTable::Get();
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    // Without a last newline, end is npos and end + 1 would wrap to 0, so the loop would never
    // finish.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    auto fail = [&](const std::string& reason) {
      result.errors.push_back(name + ":" + std::to_string(number) + ": " + reason);
    };
    if (const std::string unreadable = UnreadableBytes(raw); !unreadable.empty()) {
      fail(unreadable);
      continue;
    }
    std::string error;
    auto words = Tokenize(raw, error);
    if (!words) {
      fail(error);
      continue;
    }
    if (words->empty()) continue;
    ScriptLine line{number, words->front(), {words->begin() + 1, words->end()}};
    const CommandSpec* declared = table.Find(line.command);
    if (!declared) {
      fail("unknown command " + Quote(line.command));
      continue;
    }
    const std::size_t count = line.args.size();
    const std::size_t most = declared->repeatsLast ? SIZE_MAX : declared->required.size() + declared->optional.size();
    if (count < declared->required.size() || count > most) {
      fail("usage: " + line.command + " " + declared->usage);
      continue;
    }
    bool ok = true;
    for (std::size_t a = 0; a < count && ok; ++a) {
      // Past the required arguments this counts into the optional kinds and stays on the last one.
      // With 2 required and 1 optional kind, argument index 5 gives min(5 - 2, 0) = 0, which lets
      // the last kind repeat. With no optional kinds, size() - 1 wraps, but the index is then
      // unused, as each argument is a required one. A command with repeatsLast therefore needs at
      // least one optional kind.
      const std::size_t optional = std::min(a - std::min(a, declared->required.size()), declared->optional.size() - 1);
      const ArgKind kind = a < declared->required.size() ? declared->required[a] : declared->optional[optional];
      if (!Matches(kind, line.args[a])) {
        fail("argument " + std::to_string(a + 1) + " of " + line.command + " must be " + KindName(kind) + ", not " + Quote(line.args[a]) +
             " (usage: " + line.command + " " + declared->usage + ")");
        ok = false;
      }
    }
    if (!ok) continue;
    // Runs after the count and the kinds have passed, so a check can read its required arguments
    // without testing them again.
    if (declared->check) {
      if (std::string reason = declared->check(line); !reason.empty()) {
        fail(reason);
        continue;
      }
    }
    result.lines.push_back(std::move(line));
  }
  return result;
}

}  // namespace app

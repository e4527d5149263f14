#pragma once
// Scenario scripts: one command per line, '#' starts a comment, arguments separated by
// spaces, "double quotes" around an argument that has spaces (\" and \\ inside).
//
// Every command is declared with the shape of its arguments, so a script is checked
// whole before it runs: an unknown command or a bad argument names its line.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class ArgKind { Number, WholeNumber, Bool, Text };

struct ScriptLine {
  int line = 0;
  std::string command;
  std::vector<std::string> args;

  float Number(std::size_t index) const;
  int WholeNumber(std::size_t index) const;
  bool Bool(std::size_t index) const;
};

class ScriptContext;

struct CommandSpec {
  std::vector<ArgKind> required{};
  std::vector<ArgKind> optional{};
  std::string usage{};
  /// Runs the command; returns false when an expectation failed (the message is already out).
  std::function<bool(const ScriptLine&, ScriptContext&)> run{};
  /// Extra checks at parse time (e.g. that a component type exists); "" when fine.
  std::function<std::string(const ScriptLine&)> check{};
  /// The last optional argument may repeat any number of times (FIELD=VALUE ...).
  bool repeatsLast = false;
  /// Looks at the trace records so far: they are kept only while such a line is still to run.
  bool readsTrace = false;
};

/// The commands a script may use. The runner declares the basic ones; other layers add
/// theirs (the ad network, the remote configuration) before a script is parsed.
class CommandTable {
 public:
  static CommandTable& Get();
  void Add(std::string name, CommandSpec declared);
  const CommandSpec* Find(std::string_view name) const;
  const std::map<std::string, CommandSpec, std::less<>>& All() const { return commands_; }

 private:
  std::map<std::string, CommandSpec, std::less<>> commands_;
};

/// Declares commands from another file: `static const CommandRegistrar registrar{AddAdCommands};`.
/// The adders run (once) when a script is about to be parsed.
struct CommandRegistrar {
  explicit CommandRegistrar(void (*add)());
};
/// Runs every registered adder once.
void AddAllCommands();

/// A script word (or a value found at run time) in quotes for a message, cut to a readable
/// length: a hostile line may be megabytes long.
std::string Quote(std::string_view text);

/// Splits one line into words, honouring quotes; nullopt with `error` set when a quote is open.
std::optional<std::vector<std::string>> Tokenize(std::string_view line, std::string& error);

struct ParseResult {
  std::vector<ScriptLine> lines;
  std::vector<std::string> errors;  // "LINE: reason"
};

/// The longest script line read: a command with its arguments is far shorter.
inline constexpr std::size_t kMaxScriptLineBytes = 64 * 1024;

/// Parses and checks a whole script against the command table. A line that is too long or
/// holds a NUL, a control character or a byte-order mark is named as such.
ParseResult ParseScript(std::string_view text, const std::string& name);

}  // namespace app

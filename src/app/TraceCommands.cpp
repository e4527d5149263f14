// Script expectations on the trace records since the script started or since its last
// `mark`: that a record happened, how often, never, or before another.
#include <algorithm>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "app/TraceQuery.h"
#include "app/TraceWriter.h"

namespace app {

namespace {

using Records = std::vector<engine::Json>;

// This is the writer's own vector, not a copy: a new record, a mark or the end of keeping can
// invalidate references and iterators into it. Fetch it anew in each command.
const Records& Retained(ScriptContext& context) { return context.Trace().Retained(); }

// Ignoring the result of Parse relies on the command's check having accepted the same words; a new
// command that calls this needs such a check, or words that are bound to parse.
TraceCondition ConditionOf(const std::vector<std::string>& words) {
  TraceCondition condition;
  std::string unused;  // checked when the script was read
  TraceCondition::Parse(words, condition, unused);
  return condition;
}

// The range is half open: from is included, to is not, and equal bounds give an empty list, which
// Parse refuses for want of a kind.
std::vector<std::string> Words(const ScriptLine& line, std::size_t from, std::size_t to) {
  return {line.args.begin() + static_cast<long>(from), line.args.begin() + static_cast<long>(to)};
}

// An empty text means the words are valid, which is how the checks below signal success.
std::string CheckCondition(const std::vector<std::string>& words) {
  TraceCondition condition;
  std::string error;
  return TraceCondition::Parse(words, condition, error) ? "" : error;
}

// Where the records matching `condition` are, for a failure message: "3 (frames 10, 12, 40)".
std::string Found(const Records& records, const TraceCondition& condition) {
  // A record written while no world existed has no frame and is listed as -1.
  std::vector<long long> frames;
  for (const engine::Json& record : records)
    if (condition.Matches(record)) frames.push_back(record.value("frame", -1LL));
  std::string text = std::to_string(frames.size());
  constexpr std::size_t kListed = 8;
  for (std::size_t i = 0; i < frames.size() && i < kListed; ++i)
    text += (i == 0 ? " (frame" + std::string(frames.size() > 1 ? "s " : " ") : ", ") + std::to_string(frames[i]);
  // No match gives "0" and a single one "1 (frame 10)". Eight frames are listed in full; with
  // nine, the first eight are followed by ", ...)", while the number in front still counts all
  // nine.
  if (!frames.empty()) text += frames.size() > kListed ? ", ...)" : ")";
  return text;
}

long CountOf(const Records& records, const TraceCondition& condition) {
  return std::count_if(records.begin(), records.end(), [&](const engine::Json& r) { return condition.Matches(r); });
}

// Looks at what has been recorded so far and runs no frames, so the script must advance the world
// before this line.
bool ExpectTrace(const ScriptLine& line, ScriptContext& context) {
  const TraceCondition condition = ConditionOf(line.args);
  const Records& records = Retained(context);
  return std::any_of(records.begin(), records.end(), [&](const engine::Json& r) { return condition.Matches(r); }) ||
         context.Fail(line, condition.Describe(), "none");
}

// The first word is the number and the rest the condition. With "expect-count 2 sound" and three
// sound records the step fails, showing "2 x" and the condition as expected and "3" with the
// frames as found.
bool ExpectCount(const ScriptLine& line, ScriptContext& context) {
  const TraceCondition condition = ConditionOf(Words(line, 1, line.args.size()));
  const long wanted = line.WholeNumber(0);
  const long count = CountOf(Retained(context), condition);
  return count == wanted ||
         context.Fail(line, std::to_string(wanted) + " x " + condition.Describe(), Found(Retained(context), condition));
}

bool ExpectNone(const ScriptLine& line, ScriptContext& context) {
  const TraceCondition condition = ConditionOf(line.args);
  const Records& records = Retained(context);
  const auto found = std::find_if(records.begin(), records.end(), [&](const engine::Json& r) { return condition.Matches(r); });
  // The iterator is dereferenced just when a match exists, since the left side of the || ends the
  // expression otherwise.
  return found == records.end() ||
         context.Fail(line, "no " + condition.Describe().substr(2), Found(records, condition) + ", first " + DescribeRecord(*found));
}

constexpr const char* kBefore = "before";

// Gives the index of the first "before", or the number of words when there is none; CheckOrder
// rules that second case out before ExpectOrder uses the index.
std::size_t BeforeAt(const ScriptLine& line) {
  return static_cast<std::size_t>(std::find(line.args.begin(), line.args.end(), kBefore) - line.args.begin());
}

std::string CheckOrder(const ScriptLine& line) {
  const std::size_t before = BeforeAt(line);
  // The separator must occur once with words on both sides. In "sound before log" it is at 1 of 3
  // words and passes. A bare "before" cannot serve as a kind, but name=before is a different word
  // and is allowed.
  if (before == line.args.size() || before == 0 || before + 1 == line.args.size() ||
      std::count(line.args.begin(), line.args.end(), kBefore) != 1)
    return "usage: expect-order KIND [FIELD=VALUE ...] before KIND [FIELD=VALUE ...]";
  if (std::string error = CheckCondition(Words(line, 0, before)); !error.empty()) return error;
  return CheckCondition(Words(line, before + 1, line.args.size()));
}

// The first record of the one comes before the first record of the other.
bool ExpectOrder(const ScriptLine& line, ScriptContext& context) {
  const std::size_t before = BeforeAt(line);
  const TraceCondition first = ConditionOf(Words(line, 0, before));
  const TraceCondition second = ConditionOf(Words(line, before + 1, line.args.size()));
  const Records& records = Retained(context);
  auto firstOf = [&](const TraceCondition& c) {
    return std::find_if(records.begin(), records.end(), [&](const engine::Json& r) { return c.Matches(r); });
  };
  const auto a = firstOf(first);
  const auto b = firstOf(second);
  const std::string wanted = first.Describe() + " before " + second.Describe();
  // Both searches must have succeeded before the comparison, because the last message dereferences
  // both iterators.
  if (a == records.end()) return context.Fail(line, wanted, "no " + first.Describe().substr(2));
  if (b == records.end()) return context.Fail(line, wanted, "no " + second.Describe().substr(2));
  // The comparison is strict: one record that is the first match of both conditions gives a == b
  // and fails. With matches in the order second, first, second the step fails too, as later
  // repeats don't count.
  return a < b || context.Fail(line, wanted, "the second first: " + DescribeRecord(*b) + ", then " + DescribeRecord(*a));
}

bool ExpectLog(const ScriptLine& line, ScriptContext& context) {
  const Records& records = Retained(context);
  // Remembers the latest log record passed, so that a failure can quote what was logged last.
  const engine::Json* last = nullptr;
  for (const engine::Json& record : records) {
    if (record.value("kind", "") != "log") continue;
    last = &record;
    // A part of the message is enough here, with case significant, whereas expect-event compares
    // the whole name.
    if (record.value("message", "").find(line.args[0]) != std::string::npos) return true;
  }
  return context.Fail(line, "a log line containing \"" + line.args[0] + "\"",
                      last ? "last line \"" + last->value("message", "") + "\"" : "no log lines");
}

bool ExpectEvent(const ScriptLine& line, ScriptContext& context) {
  // Parse splits at the first '=', so this always parses, even when the name itself holds an '='.
  const TraceCondition condition = ConditionOf({"event", "name=" + line.args[0]});
  const Records& records = Retained(context);
  return std::any_of(records.begin(), records.end(), [&](const engine::Json& r) { return condition.Matches(r); }) ||
         context.Fail(line, "an analytics event \"" + line.args[0] + "\"", "none");
}

bool Mark(const ScriptLine&, ScriptContext& context) {
  context.Trace().Mark();
  return true;
}

// The checks go through the same Parse as the commands, which is what lets ConditionOf drop its
// error. A command that looks at the kept records must set readsTrace, or RunScript may have
// discarded them before its turn.
void AddTraceCommands() {
  using K = ArgKind;
  CommandTable& table = CommandTable::Get();
  auto checkAll = [](const ScriptLine& line) { return CheckCondition(line.args); };
  table.Add("expect-trace", {.required = {K::Text}, .optional = {K::Text}, .usage = "KIND [FIELD=VALUE ...]",
                             .run = ExpectTrace, .check = checkAll, .repeatsLast = true, .readsTrace = true});
  table.Add("expect-count",
            {.required = {K::WholeNumber, K::Text}, .optional = {K::Text}, .usage = "N KIND [FIELD=VALUE ...]",
             .run = ExpectCount,
             .check =
                 [](const ScriptLine& line) {
                   // The std::string is spelled out because both returns of the lambda must have
                   // the same type.
                   if (line.WholeNumber(0) < 0) return std::string("N must be 0 or more");
                   return CheckCondition(Words(line, 1, line.args.size()));
                 },
             .repeatsLast = true, .readsTrace = true});
  table.Add("expect-none", {.required = {K::Text}, .optional = {K::Text}, .usage = "KIND [FIELD=VALUE ...]",
                            .run = ExpectNone, .check = checkAll, .repeatsLast = true, .readsTrace = true});
  table.Add("expect-order", {.required = {K::Text, K::Text, K::Text}, .optional = {K::Text},
                             .usage = "KIND [FIELD=VALUE ...] before KIND [FIELD=VALUE ...]", .run = ExpectOrder,
                             .check = CheckOrder, .repeatsLast = true, .readsTrace = true});
  table.Add("expect-log", {.required = {K::Text}, .usage = "\"TEXT\"", .run = ExpectLog, .readsTrace = true});
  table.Add("expect-event", {.required = {K::Text}, .usage = "\"NAME\"", .run = ExpectEvent, .readsTrace = true});
  // As mark counts as a reader, records are kept at least until the last mark has run.
  table.Add("mark", {.usage = "", .run = Mark, .readsTrace = true});
}

// Nothing in this unit has external linkage, so link it as an object: from a static library a
// linker would by default leave it out, and these commands with it.
const CommandRegistrar registrar{AddTraceCommands};

}  // namespace

}  // namespace app

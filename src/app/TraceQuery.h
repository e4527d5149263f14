#pragma once
// The trace condition every trace expectation shares: `KIND [FIELD=VALUE ...]`, matched against
// one record. A text field equals VALUE, a number equals it as a number (30 and 30.0 alike),
// any other field's JSON form equals it (granted=true); FIELD may reach inside a record with
// '/' (params/0/value).
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/content/Json.h"

namespace app {

struct TraceCondition {
  std::string kind;
  std::vector<std::pair<std::string, std::string>> fields;

  /// Reads `words` (the kind first); false with `error` set for a word that is not FIELD=VALUE.
  static bool Parse(const std::vector<std::string>& words, TraceCondition& condition, std::string& error);
  bool Matches(const engine::Json& record) const;
  /// "a \"sound\" record with action=play, clip=audio/click.wav"
  std::string Describe() const;
};

/// A record in a failure message: its JSON, cut to a readable length.
std::string DescribeRecord(const engine::Json& record);

}  // namespace app

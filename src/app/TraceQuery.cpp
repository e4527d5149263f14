/*
 * Parses the condition words of a script line and tests trace records against them. Parse fills a
 * kind and a list of field and value texts; Matches then demands the kind and all the fields,
 * comparing by the JSON type found in the record. The describing functions supply the wording for
 * failure messages.
 */
#include "app/TraceQuery.h"

#include <cmath>
#include <cstdlib>

namespace app {

namespace {
const engine::Json* FieldOf(const engine::Json& record, const std::string& field) {
  if (field.find('/') == std::string::npos) {
    const auto found = record.find(field);
    return found == record.end() ? nullptr : &*found;
  }
  // The path params/0/value becomes the JSON pointer /params/0/value, where 0 indexes an array.
  const engine::Json::json_pointer pointer("/" + field);
  return record.contains(pointer) ? &record.at(pointer) : nullptr;
}

bool SameNumber(double found, const std::string& wanted) {
  char* end = nullptr;
  const double value = std::strtod(wanted.c_str(), &end);
  // An empty text must be refused separately: strtod stops at its end at once and returns 0, so
  // "volume=" would match 0. Trailing characters as in 30s are refused too.
  if (wanted.empty() || *end != '\0') return false;
  // The tolerance is relative above 1 and fixed below: 3e-8 for 30, 1e-9 for 0.5.
  return std::fabs(found - value) <= 1e-9 * std::max(1.0, std::fabs(value));
}
}  // namespace

bool TraceCondition::Parse(const std::vector<std::string>& words, TraceCondition& condition, std::string& error) {
  if (words.empty()) {
    error = "expected a record kind";
    return false;
  }
  condition.kind = words.front();
  condition.fields.clear();
  for (std::size_t i = 1; i < words.size(); ++i) {
    // Splitting at the first '=' leaves later ones in the value: name=a=b looks for a=b.
    const std::size_t equals = words[i].find('=');
    if (equals == std::string::npos || equals == 0) {
      error = "expected FIELD=VALUE, found \"" + words[i] + "\"";
      return false;
    }
    // only the field is a path: a value may hold slashes of its own (an address)
    const std::string field = words[i].substr(0, equals);
    if (field.find("//") != std::string::npos || field.front() == '/' || field.back() == '/') {
      error = "a field path has names between its slashes, not \"" + field + "\"";
      return false;
    }
    condition.fields.emplace_back(field, words[i].substr(equals + 1));
  }
  return true;
}

bool TraceCondition::Matches(const engine::Json& record) const {
  if (record.value("kind", "") != kind) return false;
  for (const auto& [name, wanted] : fields) {
    const engine::Json* field = FieldOf(record, name);
    if (!field) return false;
    // Other types compare by compact JSON, so an array is written [1,0,0] without spaces.
    if (field->is_string() ? field->get<std::string>() == wanted
                           : field->is_number() ? SameNumber(field->get<double>(), wanted) : field->dump() == wanted)
      continue;
    return false;
  }
  return true;
}

std::string TraceCondition::Describe() const {
  // Callers cut the leading "a " to form a "no ..." message, so keep this two-character start.
  std::string text = "a \"" + kind + "\" record";
  for (std::size_t i = 0; i < fields.size(); ++i)
    text += (i == 0 ? " with " : ", ") + fields[i].first + "=" + fields[i].second;
  return text;
}

std::string DescribeRecord(const engine::Json& record) {
  constexpr std::size_t kLongest = 240;
  std::string text = record.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return text;
}

}  // namespace app

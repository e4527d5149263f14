/*
 * Loads the street graph from JSON and answers questions about it: places along a path, and the
 * state of a signal at a given time. Read and Parse both end in FromDocument, which fills the
 * lists in an order that matters, because lanes refer to junctions, turns to lanes, and crossings
 * and sidewalks to corners, and those indexes are checked against what has been read so far.
 * Faults are gathered in the report instead of stopping at the first, and a single one refuses the
 * whole graph. The signals keep no state; they are computed from the time passed in.
 */
#include "game/traffic/StreetGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/content/Content.h"
#include "platform/engine/content/ContentReport.h"

namespace game {

namespace {

// The check runs the same Read as the game does and drops the graph, so only the report's entries
// matter here.
const engine::SettingsCheck kStreetsCheck{"streets.json", [](engine::ContentReport& report) { StreetGraph::Read(report); }};

// Reads one file's values, reporting each wrong one with its JSON pointer; `ok` falls once
// anything was wrong.
struct Reader {
  const std::string& file;
  engine::ContentReport& report;
  bool ok = true;

  void Fail(const std::string& pointer, const std::string& reason) {
    report.Add(file, pointer, reason);
    ok = false;
  }
  const engine::Json* Array(const engine::Json& parent, const char* key, const std::string& pointer) {
    if (parent.is_object() && parent.contains(key) && parent[key].is_array()) return &parent[key];
    Fail(pointer + "/" + key, "expected a list");
    return nullptr;
  }
  // An absent optional value gives the fallback silently, but one that is present and wrong is
  // reported even when it is optional.
  float Number(const engine::Json& parent, const char* key, const std::string& pointer, float fallback, bool required) {
    if (!parent.contains(key)) {
      if (required) Fail(pointer + "/" + key, "missing");
      return fallback;
    }
    const engine::Json& value = parent[key];
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
      Fail(pointer + "/" + key, "expected a number");
      return fallback;
    }
    return value.get<float>();
  }
  // The result -1 stands both for an absent optional index and for a wrong one; only the wrong
  // one, or a missing required one, clears `ok`.
  int Index(const engine::Json& parent, const char* key, const std::string& pointer, std::size_t count, bool required) {
    if (!parent.contains(key)) {
      if (required) Fail(pointer + "/" + key, "missing");
      return -1;
    }
    const engine::Json& value = parent[key];
    if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() >= static_cast<long long>(count)) {
      Fail(pointer + "/" + key, "expected an index below " + std::to_string(count));
      return -1;
    }
    return value.get<int>();
  }
  std::optional<engine::Vec2> Point(const engine::Json& value, const std::string& pointer) {
    if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number() &&
        std::isfinite(value[0].get<double>()) && std::isfinite(value[1].get<double>()))
      return engine::Vec2(value[0].get<float>(), value[1].get<float>());
    Fail(pointer, "expected a point [x, z]");
    return std::nullopt;
  }
  StreetPath Path(const engine::Json& parent, const std::string& pointer) {
    std::vector<engine::Vec2> points;
    const engine::Json* list = Array(parent, "points", pointer);
    if (!list) return {};
    for (std::size_t i = 0; i < list->size(); ++i)
      if (auto point = Point((*list)[i], pointer + "/points/" + std::to_string(i))) points.push_back(*point);
    StreetPath path(points);
    // Two equal points make a path of length 0, which has no direction to drive in, so counting
    // the points is not enough.
    if (points.size() < 2 || path.Length() <= 0.0f) Fail(pointer + "/points", "expected at least two distinct points");
    return path;
  }
};

}  // namespace

// distances_ holds the running length at each point: (0, 0), (3, 4), (3, 10) give 0, 5, 11.
StreetPath::StreetPath(std::vector<engine::Vec2> points) : points_(std::move(points)) {
  float length = 0.0f;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (i > 0) length += glm::length(points_[i] - points_[i - 1]);
    distances_.push_back(length);
  }
}

// Finds the last point at or before `s`, whose index is also that of the segment starting there.
// With distances 0, 5, 11, s = 5 gives segment 1, and s = 11 would give 2 but is capped at 1, the
// last segment. There must be at least two points, or the unsigned size() - 2 wraps round; At and
// DirectionAt check that first.
std::size_t StreetPath::SegmentAt(float s) const {
  const auto above = std::upper_bound(distances_.begin(), distances_.end(), s);
  const std::size_t index = above == distances_.begin() ? 0 : static_cast<std::size_t>(above - distances_.begin()) - 1;
  return std::min(index, points_.size() - 2);
}

engine::Vec2 StreetPath::At(float s) const {
  if (points_.size() < 2) return points_.empty() ? engine::Vec2(0.0f) : points_.front();
  // Places beyond either end are held at the end point. With distances 0, 5, 11, s = 8 lies in
  // segment 1 at t = (8 - 5) / 6 = 0.5, halfway along it.
  s = std::clamp(s, 0.0f, Length());
  const std::size_t i = SegmentAt(s);
  const float span = distances_[i + 1] - distances_[i];
  const float t = span > 0.0f ? (s - distances_[i]) / span : 0.0f;
  return points_[i] + (points_[i + 1] - points_[i]) * t;
}

engine::Vec2 StreetPath::DirectionAt(float s) const {
  if (points_.size() < 2) return {0.0f, 1.0f};
  const std::size_t i = SegmentAt(std::clamp(s, 0.0f, Length()));
  const engine::Vec2 step = points_[i + 1] - points_[i];
  const float length = glm::length(step);
  return length > 0.0f ? step / length : engine::Vec2(0.0f, 1.0f);
}

namespace {
// Seconds into the cycle of `phase` at `junction`: its green first, then its amber, then red
// for as long as the other phase has both.
double CycleTime(const StreetGraph& graph, int junction, int phase, double seconds) {
  // Phase 1 runs half a cycle from phase 0, so one turns green just as the other's amber ends.
  // With green 8 and amber 2 the cycle is 20 s: at time 0, junction 1 has phase 0 at 5 (green) and
  // phase 1 at 15 (red). The 5 s per junction keeps neighbouring indexes out of step. Time must
  // not be negative, since fmod would keep the sign and the result would pass for green.
  const double half = static_cast<double>(graph.green) + graph.amber;
  const double offset = 5.0 * junction + (phase == 0 ? 0.0 : half);
  return std::fmod(seconds + offset, 2.0 * half);
}
}  // namespace

SignalLight StreetGraph::SignalAt(int junction, int phase, double seconds) const {
  const double t = CycleTime(*this, junction, phase, seconds);
  // The bounds are half open: at exactly `green` seconds the light is already amber.
  return t < green ? SignalLight::Green : t < static_cast<double>(green) + amber ? SignalLight::Amber : SignalLight::Red;
}

float StreetGraph::GreenLeft(int junction, int phase, double seconds) const {
  const double t = CycleTime(*this, junction, phase, seconds);
  // Amber and red both give 0, so a caller such as Pedestrians::MayEnter needs only one comparison
  // to know whether there is time enough.
  return t < green ? static_cast<float>(green - t) : 0.0f;
}

const StreetGraph* StreetGraph::OfTheCity() {
  // Read once, on the first call, and kept until the program ends. A failure is kept too: later
  // calls return null without trying the file again, and a changed file is not picked up.
  static const std::optional<StreetGraph> graph = [] {
    engine::ContentReport report;
    auto read = Read(report);
    report.LogAll();
    return read;
  }();
  return graph ? &*graph : nullptr;
}

std::optional<StreetGraph> StreetGraph::Read(engine::ContentReport& report) {
  const auto path = engine::ContentDirectory() / "config" / "streets.json";
  engine::Json document;
  if (!engine::ReadJsonFile(path, document, report)) return std::nullopt;
  return FromDocument(document, path.string(), report);
}

// `file` only names the source in the report; nothing is opened here.
std::optional<StreetGraph> StreetGraph::Parse(const std::string& text, const std::string& file, engine::ContentReport& report) {
  engine::Json document;
  if (!engine::ParseJsonText(text, file, document, report)) return std::nullopt;
  return FromDocument(document, file, report);
}

std::optional<StreetGraph> StreetGraph::FromDocument(engine::Json& document, const std::string& file,
                                                     engine::ContentReport& report) {
  Reader read{file, report};
  StreetGraph graph;
  if (!document.is_object()) {
    read.Fail("", "expected an object with the street graph's lists");
    return std::nullopt;
  }
  // The signals may be left out, which keeps the graph's default times, but once present they must
  // give both numbers.
  if (document.contains("signals")) {
    graph.green = read.Number(document["signals"], "green", "/signals", graph.green, true);
    graph.amber = read.Number(document["signals"], "amber", "/signals", graph.amber, true);
    // A green above 0 also keeps the cycle length above 0, which CycleTime divides by.
    if (graph.green <= 0.0f || graph.amber < 0.0f) read.Fail("/signals", "expected a green above 0 and an amber of 0 or more");
  }
  if (const engine::Json* list = read.Array(document, "junctions", "")) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string at = "/junctions/" + std::to_string(i);
      const engine::Json& item = (*list)[i];
      StreetJunction junction;
      if (auto p = read.Point(item.value("position", engine::Json()), at + "/position")) junction.position = *p;
      if (auto s = read.Point(item.value("size", engine::Json()), at + "/size")) junction.size = *s;
      // Added even when a point was wrong, so that positions in the list still match the file and
      // later index checks do not report faults that are not there.
      graph.junctions.push_back(junction);
    }
  }
  if (const engine::Json* list = read.Array(document, "lanes", "")) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string at = "/lanes/" + std::to_string(i);
      const engine::Json& item = (*list)[i];
      StreetLane lane;
      lane.path = read.Path(item, at);
      lane.speed = read.Number(item, "speed", at, lane.speed, true);
      if (lane.speed <= 0.0f) read.Fail(at + "/speed", "expected a speed above 0");
      lane.rank = static_cast<int>(read.Number(item, "rank", at, 0.0f, false));
      lane.junction = read.Index(item, "junction", at, graph.junctions.size(), false);
      // A lane that names no junction keeps -1 and needs neither phase nor stop line.
      if (lane.junction >= 0) {
        lane.phase = static_cast<int>(read.Number(item, "phase", at, 0.0f, true));
        if (lane.phase != 0 && lane.phase != 1) read.Fail(at + "/phase", "expected 0 or 1");
        lane.stopLine = read.Number(item, "stopLine", at, 0.0f, true);
        if (lane.stopLine < 0.0f || lane.stopLine > lane.path.Length()) read.Fail(at + "/stopLine", "expected a place along the lane");
      }
      if (item.is_object() && item.contains("keepClear")) {
        const engine::Json& spans = item["keepClear"];
        // The loop does nothing when keepClear is not a list; that case is reported after it.
        for (std::size_t k = 0; spans.is_array() && k < spans.size(); ++k)
          if (auto span = read.Point(spans[k], at + "/keepClear/" + std::to_string(k))) lane.keepClear.push_back(*span);
        if (!spans.is_array()) read.Fail(at + "/keepClear", "expected a list of spans [from, to]");
      }
      graph.lanes.push_back(std::move(lane));
    }
  }
  if (const engine::Json* list = read.Array(document, "turns", "")) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string at = "/turns/" + std::to_string(i);
      const engine::Json& item = (*list)[i];
      StreetTurn turn;
      turn.from = read.Index(item, "from", at, graph.lanes.size(), true);
      turn.to = read.Index(item, "to", at, graph.lanes.size(), true);
      turn.path = read.Path(item, at);
      if (turn.from >= 0 && graph.lanes[static_cast<std::size_t>(turn.from)].junction < 0)
        read.Fail(at + "/from", "that lane ends at no junction");
      // The index `i` is right for graph.turns because every pass adds exactly one turn, faulty or
      // not.
      if (turn.from >= 0) graph.lanes[static_cast<std::size_t>(turn.from)].turns.push_back(static_cast<int>(i));
      graph.turns.push_back(std::move(turn));
    }
  }
  if (const engine::Json* list = read.Array(document, "corners", "")) {
    // A wrong corner is replaced by the origin to hold its place in the numbering.
    for (std::size_t i = 0; i < list->size(); ++i)
      graph.corners.push_back(read.Point((*list)[i], "/corners/" + std::to_string(i)).value_or(engine::Vec2(0.0f)));
  }
  if (const engine::Json* list = read.Array(document, "crossings", "")) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string at = "/crossings/" + std::to_string(i);
      const engine::Json& item = (*list)[i];
      StreetCrossing crossing;
      crossing.junction = read.Index(item, "junction", at, graph.junctions.size(), true);
      crossing.from = read.Index(item, "from", at, graph.corners.size(), true);
      crossing.to = read.Index(item, "to", at, graph.corners.size(), true);
      crossing.phase = static_cast<int>(read.Number(item, "phase", at, 0.0f, true));
      if (crossing.phase != 0 && crossing.phase != 1) read.Fail(at + "/phase", "expected 0 or 1");
      graph.crossings.push_back(crossing);
    }
  }
  if (const engine::Json* list = read.Array(document, "sidewalks", "")) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string at = "/sidewalks/" + std::to_string(i);
      const engine::Json& item = (*list)[i];
      const auto corner = [&](std::size_t k) {
        const bool fits = item.is_array() && item.size() == 2 && item[k].is_number_integer() && item[k].get<long long>() >= 0 &&
                          item[k].get<long long>() < static_cast<long long>(graph.corners.size());
        if (!fits) read.Fail(at, "expected two corner indexes below " + std::to_string(graph.corners.size()));
        return fits ? item[k].get<int>() : -1;
      };
      const int a = corner(0);
      // The second corner is looked at only if the first was good, so a malformed pair is reported
      // once, not twice.
      const int b = a >= 0 ? corner(1) : -1;
      graph.sidewalks.emplace_back(a, b);
    }
  }
  // The placeholders put in for faulty entries above never reach a caller, because any reported
  // fault ends here with no graph.
  if (!read.ok) return std::nullopt;
  return graph;
}

}  // namespace game

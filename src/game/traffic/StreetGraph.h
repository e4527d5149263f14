#pragma once
// The streets as traffic and passers-by see them (content/config/streets.json, written by
// scripts/make_city.py): lanes with right-hand traffic between junctions, the turning paths
// across each junction, the signal phase and stop line of every lane that ends at one, the
// crossings over its arms and the sidewalk paths between its corners.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/content/Json.h"
#include "platform/engine/math/Math.h"

namespace engine {
class ContentReport;
}

namespace game {

/// A polyline on the ground (x, z), measured along its length.
class StreetPath {
 public:
  StreetPath() = default;
  explicit StreetPath(std::vector<engine::Vec2> points);
  float Length() const { return distances_.empty() ? 0.0f : distances_.back(); }
  /// The point `s` metres along (clamped to the ends).
  engine::Vec2 At(float s) const;
  /// The unit direction of travel at `s`.
  engine::Vec2 DirectionAt(float s) const;
  const std::vector<engine::Vec2>& Points() const { return points_; }

 private:
  std::size_t SegmentAt(float s) const;
  std::vector<engine::Vec2> points_;
  std::vector<float> distances_;  // from the start to each point
};

struct StreetLane {
  StreetPath path;
  float speed = 11.0f;  // metres per second
  int rank = 0;         // 0 is the lane nearest the street's middle
  int junction = -1;    // the junction its end meets, -1 for a street's end
  int phase = 0;        // the signal phase that lets it into that junction
  float stopLine = -1.0f;  // metres along, where it waits on red; -1 without a junction
  std::vector<engine::Vec2> keepClear;  // spans along it (from, to) where no car may stop aside
  std::vector<int> turns;  // the turning paths from its end
};

struct StreetTurn {
  int from = -1;
  int to = -1;
  StreetPath path;
};

struct StreetJunction {
  engine::Vec2 position{0.0f};
  engine::Vec2 size{0.0f};
};

struct StreetCrossing {
  int junction = -1;
  int from = -1;  // corners
  int to = -1;
  int phase = 0;  // the signal phase during which people may walk over
};

enum class SignalLight { Green, Amber, Red };

struct StreetGraph {
  float green = 12.0f;  // seconds of each phase's green, then its amber
  float amber = 3.0f;
  std::vector<StreetJunction> junctions;
  std::vector<StreetLane> lanes;
  std::vector<StreetTurn> turns;
  std::vector<engine::Vec2> corners;  // sidewalk corners of the junctions
  std::vector<StreetCrossing> crossings;
  std::vector<std::pair<int, int>> sidewalks;  // corner to corner

  /// The light of `phase` at `junction`, `seconds` into the game; the junctions' cycles are
  /// staggered so that the city's signals do not all change at once.
  SignalLight SignalAt(int junction, int phase, double seconds) const;
  /// Seconds of green left for `phase` at `junction`; 0 unless it is green.
  float GreenLeft(int junction, int phase, double seconds) const;

  /// Reads and checks content/config/streets.json; nothing (with each problem reported) when
  /// anything in it is wrong.
  static std::optional<StreetGraph> Read(engine::ContentReport& report);
  /// The city's graph, read once (its problems logged then); nullptr when it could not be.
  static const StreetGraph* OfTheCity();
  /// Reads a graph from JSON text, `file` naming it in the problems.
  static std::optional<StreetGraph> Parse(const std::string& text, const std::string& file, engine::ContentReport& report);

 private:
  static std::optional<StreetGraph> FromDocument(engine::Json& document, const std::string& file,
                                                 engine::ContentReport& report);
};

}  // namespace game

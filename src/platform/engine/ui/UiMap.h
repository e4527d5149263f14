#pragma once
// A map of the ground round a point, drawn in its UiRect: street lines, dots, a goal, and an
// arrow for the one the map follows, turned so that he heads up. A plain model: whoever owns
// it fills it each frame, the windowed renderer draws it.
#include <utility>
#include <vector>

#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

/// What the map shows.
struct MapPicture {
  /// Metres of ground from the map's left edge to its right.
  float metresAcross = 160.0f;
  /// Lines on the ground (x, z), each from first to second.
  std::vector<std::pair<Vec2, Vec2>> streets;
  /// Small marks on the ground (x, z): the traffic.
  std::vector<Vec2> dots;
  /// The middle of the map on the ground, and the way (x, z) that points up on it.
  Vec2 centre{0.0f};
  Vec2 heading{0.0f, 1.0f};
  /// The goal on the ground; kept at the map's edge, in its direction, when it lies beyond.
  bool hasGoal = false;
  Vec2 goal{0.0f};
};

class UiMap : public Behaviour {
 public:
  MapPicture picture;

  static void Describe(TypeBuilder<UiMap>& t);
};

}  // namespace engine

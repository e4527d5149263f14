#pragma once
// An outline around the text or image of the same object; switched with the enabled flag.
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Outline : public Behaviour {
 public:
  Color color{0.0f, 0.0f, 0.0f, 0.5f};
  /// Offset of the outline copies in pixels.
  Vec2 distance{1.0f, -1.0f};

  static void Describe(TypeBuilder<Outline>& t);
};

}  // namespace engine

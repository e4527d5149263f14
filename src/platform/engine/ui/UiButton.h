#pragma once
// A clickable UI button: the calls bound in content and the listeners added from code run
// when it is clicked, unless it is switched off.
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneEvent.h"
#include "platform/engine/ui/UiRect.h"

namespace engine {

template <class T>
class TypeBuilder;
class World;

class Button : public Behaviour {
 public:
  bool interactable = true;
  SceneEvent onClick;

  /// Runs `onClick` when the button is interactable, enabled and on an active object;
  /// otherwise does nothing.
  void Click();

  static void Describe(TypeBuilder<Button>& t);
};

/// The topmost enabled button on an active object whose rectangle (UiRect) contains
/// `point` on a screen of `screenSize` pixels laid out in `safeArea`, or nullptr. Later siblings and children are
/// drawn over earlier ones and their parents, and later scenes over earlier ones. The button
/// found may be non-interactable: it still takes the click, which then does nothing.
Button* FindButtonAt(World& world, Vec2 point, Vec2 screenSize, const Rect& safeArea);
/// The same with the whole screen safe.
Button* FindButtonAt(World& world, Vec2 point, Vec2 screenSize);

}  // namespace engine

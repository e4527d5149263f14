/*
 * Runs a button's bound calls on a click and finds the button under a screen point. The search
 * walks the scenes and their roots in order and keeps the last hit; whether the button responds is
 * left to Click.
 */
#include "platform/engine/UiButton.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/engine/Trace.h"

namespace engine {

void Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return;
  // Emitted before the handlers run, so this record precedes any they emit.
  Trace::Emit("input", {{"op", "click"}, {"path", GetGameObject().GetTransform().Path()}});
  onClick.Invoke();
}

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable);
  t.Field("onClick", &Button::onClick);
  t.Operation("Click", &Button::Click);
}

ENGINE_REGISTER_COMPONENT(Button)

namespace {
// Depth first in drawing order, so the last hit is the one on top.
void HitTest(const GameObject& object, Vec2 point, Vec2 screenSize, const Rect& safeArea, Button*& top) {
  // An inactive object ends the search for its whole subtree.
  if (!object.IsActiveInHierarchy()) return;
  for (Button* button : object.GetComponents<Button>()) {
    const auto* rect = object.GetComponent<RectTransform>();
    if (button->IsActiveAndEnabled() && rect && rect->GetScreenRect(screenSize, safeArea).Contains(point)) top = button;
  }
  // Children are tested even when the point misses the parent, since they may extend beyond its
  // rectangle.
  for (const Transform* child : object.GetTransform().Children())
    HitTest(child->GetGameObject(), point, screenSize, safeArea, top);
}
}  // namespace

Button* FindButtonAt(World& world, Vec2 point, Vec2 screenSize, const Rect& safeArea) {
  // Shared by all the walks, so a hit in a later root or scene replaces an earlier one.
  Button* top = nullptr;
  for (const SceneRecord& scene : world.Scenes())
    for (const GameObject* root : scene.roots) HitTest(*root, point, screenSize, safeArea, top);
  return top;
}

Button* FindButtonAt(World& world, Vec2 point, Vec2 screenSize) {
  return FindButtonAt(world, point, screenSize, {{0.0f, 0.0f}, screenSize});
}

}  // namespace engine
